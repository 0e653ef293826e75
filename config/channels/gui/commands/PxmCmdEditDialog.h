// The dialog that changes the poll period of one PXM4100 poll command: its
// description read-only and a spin of 10 to 10,000 ms.
#pragma once

#include <cstdint>

#include "support/gui/DialogBase.h"

class wxSpinCtrl;
class wxTextCtrl;

namespace PxmCmdEditId {
enum { Description = 10213, ScanTime = 10214 };
}

class dlgpxmcmdedit : public DialogBase
{
public:
    dlgpxmcmdedit();
    dlgpxmcmdedit(const wxString& description, uint16_t scanTime, wxWindow* parent, wxWindowID id = 10211,
                  const wxString& caption = wxString(), const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300),
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    bool Create(const wxString& description, uint16_t scanTime, wxWindow* parent, wxWindowID id,
                const wxString& caption, const wxPoint& pos, const wxSize& size, long style);

    void CreateControls();
    uint16_t GetScanTime() const { return scanTime_; }
    void OnOkClick(wxCommandEvent& event);
    // Enter anywhere but on a button is OK.
    void OnCharHook(wxKeyEvent& event);

    wxTextCtrl* DescriptionField() const { return description_; }
    wxSpinCtrl* ScanTimeSpin() const { return spin_; }

private:
    wxString text_;
    uint16_t scanTime_ = 0;
    wxTextCtrl* description_ = nullptr;
    wxSpinCtrl* spin_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(dlgpxmcmdedit);
    wxDECLARE_EVENT_TABLE();
};
