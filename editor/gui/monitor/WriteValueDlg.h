// The small modal dialog in which the user types a new value for one operand
// of the running controller: the operand, its data type, the radix, and the
// hint line that blinks when the value is refused.
#pragma once

#include <cstdint>

#include <wx/textctrl.h>
#include <wx/timer.h>

#include "editor/monitor/WriteValue.h"
#include "support/gui/DialogBase.h"

class CElementParam;
class CWriteValueDlg;
class wxComboBox;
class wxRadioButton;
class wxStaticText;

// Control ids of the dialog.
namespace WriteValueId {
enum : int {
    Bin = 10000,
    Octal = 10001,
    Dec = 10002,
    Hex = 10003,
    Address = 10004,
    Value = 10005,
    Type = 10006,
    BlinkTimer = 9999,
};
}

// The value field: hands Enter and Escape to its dialog.
class CWriteValueText : public wxTextCtrl
{
public:
    CWriteValueText(CWriteValueDlg* dialog, wxWindow* parent, wxWindowID id, const wxSize& size);

private:
    void OnChar(wxKeyEvent& event);

    CWriteValueDlg* dialog_;
    wxDECLARE_EVENT_TABLE();
};

class CWriteValueDlg : public DialogBase
{
public:
    CWriteValueDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~CWriteValueDlg() override;

    // The operand to write; before the dialog is shown.
    void SetOperand(CElementParam* operand);
    // The value word, valid after the dialog ended with OK.
    uint32_t GetValue() const { return value_; }

    // The handlers (tests drive them).
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxTextCtrl* GetValueField() const { return valueField_; }
    wxTextCtrl* GetAddressField() const { return addressField_; }
    wxComboBox* GetTypeList() const { return typeList_; }
    wxStaticText* GetHintLine() const { return hintLine_; }
    wxRadioButton* GetRadio(int id) const;
    wxTimer& GetTimer() { return timer_; }
    int GetBlinkCounter() const { return blink_.Counter(); }
    const wxColour& GetHighlightColour() const { return highlight_; }

private:
    void CreateControls();
    // Ends the modal loop, or only hides a dialog shown without one.
    void Finish(int code);
    int DataTypeOfOperand() const;
    void ShowHint(const wxString& text);

    wxTimer timer_;
    CWriteValueBlink blink_;
    wxColour highlight_ {255, 0, 0};
    wxColour defaultColour_;
    wxTextCtrl* addressField_ = nullptr;
    wxComboBox* typeList_ = nullptr;
    CWriteValueText* valueField_ = nullptr;
    wxRadioButton* hex_ = nullptr;
    wxRadioButton* bin_ = nullptr;
    wxRadioButton* noRadix_ = nullptr;
    wxRadioButton* dec_ = nullptr;
    wxRadioButton* octal_ = nullptr;
    wxStaticText* hintLine_ = nullptr;
    uint32_t value_ = 0;
    CElementParam* operand_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
