// The dialog that decides when a master command is sent: a poll period, or
// a trigger by a V word whose holding register it shows.
#pragma once

#include <cstdint>

#include "support/gui/DialogBase.h"

// Takes a scan word in through the constructor, lets the user edit it as a period or a trigger
// address, and gives it back through ScanWord. The constructor also builds the window, so the
// caller only has to show it. The control accessors return null until CreateControls has run.
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

namespace ScanTriggerId {
// The event table and OnModeRadio match on these ids, so each must stay unique within the dialog.
enum { ScanMode = 10258, TriggerMode = 10259, ScanTime = 10263, Area = 10267, Address = 10271 };
constexpr int WindowId = 10256;
}

class dlg_mbmcmdtrig : public DialogBase
{
public:
    // Needed for creation by class name; it makes no window and leaves vbBase_ at 0.
    dlg_mbmcmdtrig();
    // `vbBase` is the holding register of VW0 (the document's when negative).
    dlg_mbmcmdtrig(wxWindow* parent, uint16_t scanWord, wxWindowID id = ScanTriggerId::WindowId,
                   const wxString& caption = "dlg_mbmcmdtrig", const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300),
                   long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL, int32_t vbBase = -1);

    void CreateControls();
    void OnModeRadio(wxCommandEvent& event);
    void OnAddressText(wxCommandEvent& event);
    void OnOkUpdateUI(wxUpdateUIEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    // Meaningful as a result once the dialog has ended with OK, since only OnOkClick hands the
    // member out for change.
    uint16_t ScanWord() const { return word_; }
    bool TriggerMode() const;
    wxRadioButton* ScanRadio() const { return scanRadio_; }
    wxRadioButton* TriggerRadio() const { return triggerRadio_; }
    wxTextCtrl* ScanField() const { return scanField_; }
    wxTextCtrl* AddressField() const { return addressField_; }
    wxChoice* AreaChoice() const { return area_; }
    wxStaticText* AddressLabel() const { return label_; }

private:
    const wxString& ReadField() const;

    uint16_t word_ = 1000;
    int32_t vbBase_ = 0;
    wxRadioButton* scanRadio_ = nullptr;
    wxRadioButton* triggerRadio_ = nullptr;
    wxTextCtrl* scanField_ = nullptr;
    wxTextCtrl* addressField_ = nullptr;
    wxChoice* area_ = nullptr;
    wxStaticText* label_ = nullptr;
    // Backs the reference returned by ReadField, and is mutable because that method is const.
    mutable wxString read_;

    wxDECLARE_DYNAMIC_CLASS(dlg_mbmcmdtrig);
    wxDECLARE_EVENT_TABLE();
};
