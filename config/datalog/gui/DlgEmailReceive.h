// The dialog that edits one e-mail receiver: its address, trigger mode and
// time, and the system events and data logs reported to it. What the model
// allows (trigger modes and their times, event names, address length, number
// of data logs) is read from the loaded device model when the dialog is made.
#pragma once

#include "config/datalog/EmailBlocks.h"
#include "support/gui/DialogBase.h"

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

namespace DlgEmailReceiveId {
enum : int { Dialog = 10063, Address = 10061, Trigger = 10058, Time = 10011 };
// The boxes of eventMask bits 0-7 and 8-23, in bit order.
constexpr int SystemEvents[8] = {10064, 10065, 10018, 10017, 10019, 10020, 10021, 10022};
constexpr int DataLogs[16] = {10000, 10002, 10003, 10004, 10005, 10006, 10007, 10008,
                              10001, 10010, 10012, 10013, 10014, 10015, 10016, 10009};
} // namespace DlgEmailReceiveId

class dlg_emailrecive : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(dlg_emailrecive);

public:
    enum : int { EventBoxes = 24 };

    dlg_emailrecive() = default;
    // `receiver` is borrowed. Loading it resets a trigger mode the model does
    // not list to 0; otherwise it is written only by an OK whose address is
    // accepted. Without a receiver OK and the trigger choice do nothing.
    bool Create(_str_eMailTox1* receiver, wxWindow* parent, wxWindowID id = DlgEmailReceiveId::Dialog,
                const wxString& title = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    wxTextCtrl* AddressText() const { return m_address; }
    wxChoice* TriggerChoice() const { return m_trigger; }
    wxSpinCtrl* TimeSpin() const { return m_time; }
    wxStaticBox* DataLogBox() const { return m_dlogBox; }
    // Box i of eventMask bit i.
    wxCheckBox* EventBox(int i) const { return m_events[i]; }
    // The number label over data log k (0-based).
    wxStaticText* DataLogLabel(int k) const { return m_dlogLabels[k]; }

    void OnTriggerChoice(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

private:
    void CreateControls();
    void Load();
    void SetTimeRange(int mode);

    _str_eMailTox1* m_receiver = nullptr;
    wxTextCtrl* m_address = nullptr;
    wxChoice* m_trigger = nullptr;
    wxSpinCtrl* m_time = nullptr;
    wxStaticBox* m_dlogBox = nullptr;
    wxCheckBox* m_events[EventBoxes] = {};
    wxStaticText* m_dlogLabels[16] = {};
    int m_dlogCount = 0;

    wxDECLARE_EVENT_TABLE();
};

// Runs the dialog modally on `receiver` with `parent` as its parent; true on
// OK, when `receiver` holds the accepted receiver.
bool dlg_emailrecive_Edit(wxWindow* parent, _str_eMailTox1& receiver);
