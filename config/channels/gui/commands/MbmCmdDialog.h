// The dialog that edits one Modbus master command; its field grid follows
// the chosen function.
#pragma once

#include "config/channels/MbmCmd.h"
#include "config/channels/MbmCmdForm.h"
#include "support/gui/DialogBase.h"

class wxButton;
class wxChoice;
class wxFlexGridSizer;
class wxStaticText;
class wxTextCtrl;

namespace MbmCmdId {
enum {
    Slave = 10002, Function = 10004, Address = 10007, Quantity = 10012, FirstArea = 10013, FirstValue = 10014,
    SecondArea = 10017, SecondValue = 10018, Scan = 10019, Trigger = wxID_APPLY,
};
}

class dlg_mbmcmd : public DialogBase
{
public:
    dlg_mbmcmd();
    // `vbBase` is the holding register of VW0 (the document's when negative).
    bool Create(_mbmcmdShortStd* record, wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos, const wxSize& size, long style, int32_t vbBase = -1);

    void CreateControls();
    void UpdateLayout();
    void ShowRecord();
    void OnFunctionSelected(wxCommandEvent& event);
    void OnSourceSelected(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnTriggerClick(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The record from the controls; false (the field named) when one fails.
    bool BuildRecord();

    MbmCmdField FailedField() const { return failed_; }
    MbmCmdTexts Texts() const;
    wxTextCtrl* Field(int id) const;
    wxChoice* FunctionChoice() const { return function_; }
    wxChoice* FirstAreaChoice() const { return area1_; }
    wxChoice* SecondAreaChoice() const { return area2_; }
    wxStaticText* ScanLabel() const { return scanLabel_; }
    wxStaticText* FirstValueLabel() const { return value1Label_; }
    wxStaticText* FirstAreaLabel() const { return area1Label_; }
    bool GridShown() const { return grid_ != nullptr; }

private:
    void SetScan(uint16_t word);

    _mbmcmdShortStd* record_ = nullptr;
    int32_t vbBase_ = 0;
    MbmCmdField failed_ = MbmCmdField::None;
    wxTextCtrl *slave_ = nullptr, *address_ = nullptr, *quantity_ = nullptr, *value1_ = nullptr,
               *value2_ = nullptr, *scan_ = nullptr;
    wxChoice *function_ = nullptr, *area1_ = nullptr, *area2_ = nullptr;
    wxStaticText *addressLabel_ = nullptr, *quantityLabel_ = nullptr, *area1Label_ = nullptr,
                 *value1Label_ = nullptr, *area2Label_ = nullptr, *value2Label_ = nullptr, *scanLabel_ = nullptr;
    wxButton* trigger_ = nullptr;
    wxFlexGridSizer* grid_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(dlg_mbmcmd);
    wxDECLARE_EVENT_TABLE();
};

// Edits `record` in the dialog over `parent`: true on OK with the record edited.
// The master command lists edit through it.
bool MbmCmdDialog_Edit(wxWindow* parent, _mbmcmdShortStd& record);
