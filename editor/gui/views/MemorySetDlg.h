// The memory view settings dialog "内存设定": area, start and end address,
// number format and data length of a memory table.
#pragma once

#include "support/gui/DialogBase.h"

class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxRadioBox;
class wxSpinCtrl;
class wxTextCtrl;

struct MemAreaRange {
    int area = 9;
    int start = 0;
    int count = 1;
};

class dlg_MemorySet : public DialogBase
{
public:
    dlg_MemorySet(wxWindow* parent, int plcType, const MemAreaRange* range = nullptr);

    // Shows the area's entry and range; the format controls stay as they are.
    void SetArea(int area, int start, int count);

    int m_nPlcType;
    int m_nArea = 9;
    int m_nStart = 0;
    int m_nCount = 0;
    int m_nDataLen = 1;
    int m_nDisplay = 1;
    bool m_bHideAddr = false;

    wxChoice* AreaChoice() const { return area_; }
    wxSpinCtrl* StartSpin() const { return start_; }
    wxSpinCtrl* EndSpin() const { return end_; }
    wxCheckBox* HideAddress() const { return hide_; }
    wxRadioBox* DisplayRadio() const { return display_; }
    wxRadioBox* LengthRadio() const { return length_; }
    wxTextCtrl* RangeText() const { return rangeText_; }

    void OnAreaChoice(wxCommandEvent& event);
    void OnDisplayRadio(wxCommandEvent& event);
    void OnDataLenRadio(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

private:
    void FillAreaChoice();
    void ApplyFormat();
    void ShowRange(int size, const wxString& name);
    void RestrictLengths();

    wxChoice* area_;
    wxSpinCtrl* start_;
    wxSpinCtrl* end_;
    wxCheckBox* hide_;
    wxCheckBox* alias_;
    wxTextCtrl* rangeText_;
    wxRadioBox* display_;
    wxRadioBox* length_;
};

struct MemoryRange;

// Shows the dialog modally for the model, preset with `preset` when given, and
// on OK fills the five values and the hide-address option of `range`; false
// when cancelled.
bool MemorySet_Ask(wxWindow* parent, int plcType, const MemAreaRange* preset, MemoryRange& range);
