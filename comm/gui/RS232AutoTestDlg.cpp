/*
 * Runs a serial scan as a chain of single trials. OnStart prepares m_trial and m_scan, NextAttempt
 * hands one combination to the worker thread, and the thread's callback queues the outcome back as
 * a menu event. OnLinkResult passes that outcome to m_scan, which decides whether another trial
 * follows or the scan ends. The controls are updated from the dialog's own event handlers, not
 * from the callback. Once m_stop is set by cancel, close or destruction, the callback drops
 * further outcomes.
 */
#include "comm/gui/RS232AutoTestDlg.h"

#include "comm/gui/ComRS232Panel.h"
#include "comm/gui/LinkDialogIds.h"
#include "comm/link/Rs232.h"
#include "support/gui/ComPortChoice.h"
#include "support/gui/FitToSizer.h"
#include "support/host/Host.h"

#include <cstring>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

wxBEGIN_EVENT_TABLE(CRS232AutoTestDlg, DialogBase)
    EVT_BUTTON(AutoTestId::Start, CRS232AutoTestDlg::OnStart)
    EVT_BUTTON(wxID_CANCEL, CRS232AutoTestDlg::OnCancel)
    EVT_CLOSE(CRS232AutoTestDlg::OnClose)
    EVT_MENU(AutoTestId::LinkResultEvent, CRS232AutoTestDlg::OnLinkResult)
    EVT_UPDATE_UI(wxID_CANCEL, CRS232AutoTestDlg::OnUpdateUI)
    EVT_UPDATE_UI(wxID_EXIT, CRS232AutoTestDlg::OnUpdateUI)
wxEND_EVENT_TABLE()

namespace {

// The scan mode word while a scan runs.
constexpr int kScanMode = 2;

const char* FramingName(bool ascii) { return ascii ? "AscII" : "RTU"; }

} // namespace

CRS232AutoTestDlg::CRS232AutoTestDlg(wxWindow* parent, int port, const wxString& title, wxWindowID id,
                                     const wxPoint& pos, const wxSize& size, long style)
    : DialogBase(parent, id, title, pos, size, style), m_openerPort(port)
{
    CRS232& link = GetRS232();
    // A copy of the link's settings, so the values that the scan does not vary are carried into
    // each trial.
    m_trial = link.Settings();
    // Kept aside because trials use a short time-out; OnLinkResult puts it back on the link when a
    // controller is found.
    m_savedTimeout = link.Settings().TimerOutRec;
    m_trial.ucPort = 1;
    m_trial.TimerOutRec = 100;
    m_mode = 0;
    CreateControls();
    // Needs the port list that CreateControls has just made; the count tested below depends on
    // this filling.
    EnumComPorts(m_port);
    SelectComPort(m_port, port);
    CreatLinkThread();
    if (m_port->GetCount() > 0) {
        m_status->SetLabel(_("Serial ports available in the list."));
        m_progress->SetLabel(wxString::Format(_("Pc has %d serial ports, click the \"Start\" button to start scanning."),
                                              static_cast<int>(m_port->GetCount())));
    } else {
        m_start->Disable();
        m_status->SetLabel(_("It is not detected that this computer has a serial port."));
    }
    FitToSizerAndCentre(this);
}

CRS232AutoTestDlg::~CRS232AutoTestDlg()
{
    // Set before the thread is released, so a trial that ends during the wait queues nothing on a
    // dialog being destroyed.
    m_stop = true;
    // The thread is never killed: a trial in flight ends within its time-out.
    m_thread.reset();
}

void CRS232AutoTestDlg::CreatLinkThread()
{
    m_thread = std::make_unique<CRs232AutoLinkThread>(GetRS232(), [this](int outcome) {
        if (m_stop)
            return;
        wxCommandEvent* event = new wxCommandEvent(wxEVT_MENU, AutoTestId::LinkResultEvent);
        event->SetInt(outcome);
        // wxQueueEvent may be called from a thread other than the GUI one and takes ownership of
        // the event, so it is not deleted here.
        wxQueueEvent(this, event);
    });
    if (!m_thread->Create()) {
        // A null m_thread is how NextAttempt knows that there is no worker to hand a trial to.
        m_thread.reset();
        Host().OutputLine("Can't create CRs232AutoLinkThread!");
    }
}

void CRS232AutoTestDlg::OnStart(wxCommandEvent&)
{
    // The same button starts and stops. Stopping does not interrupt a trial in flight; it just
    // ends the chain, and OnLinkResult ignores the late outcome.
    if (m_scanning) {
        EndScan();
        m_status->SetLabel(_("Scanning task was terminated!"));
        m_progress->SetLabel(_("click the \"Start\" button to restart scanning."));
        return;
    }
    if (m_port->GetCount() == 0)
        return;
    m_scanning = true;
    m_start->SetLabel(_("Stop"));
    const int port = GetSelComPort(m_port);
    m_trial.ucPort = static_cast<uint8_t>(port);
    // The trial opens the device the list shows, also one given by its path.
    const std::string path = GetSelComPortPath(m_port).utf8_string();
    // Clears the whole array first, so no tail of an earlier, longer path remains and the copied
    // bytes are followed by a zero.
    std::memset(m_trial.m_sComPath, 0, sizeof m_trial.m_sComPath);
    // The strict comparison leaves room for the terminating zero: an array of n bytes takes a path
    // of at most n - 1. A longer path leaves the field empty.
    if (path.size() < sizeof m_trial.m_sComPath)
        std::memcpy(m_trial.m_sComPath, path.data(), path.size());
    m_framing->SetSelection(0);
    const bool search = m_stationSearch->GetValue();
    // Must come before m_scan.Start, which takes its first station from this control; a station
    // search therefore begins at 1.
    if (search)
        m_station->SetValue(1);
    m_scan.Start(static_cast<uint8_t>(m_station->GetValue()), search);
    m_mode = kScanMode;
    NextAttempt();
}

// Copies the scan's current combination into m_trial and the controls, then passes it on. It does
// not advance the scan; that happens in OnOutcome, so the first call from OnStart tries the
// starting combination.
void CRS232AutoTestDlg::NextAttempt()
{
    m_trial.eMode = m_scan.Ascii() ? MB_MODE_ASCII : MB_MODE_RTU;
    m_trial.nSlaveUid = m_scan.Station();
    m_trial.ulBaudRate = m_scan.Baud();
    // The indexes follow the order of the list built in CreateControls: 0 is RTU, 1 is AscII.
    m_framing->SetSelection(m_scan.Ascii() ? 1 : 0);
    m_station->SetValue(m_scan.Station());
    const int port = m_trial.ucPort;
    const int baud = static_cast<int>(m_trial.ulBaudRate);
    m_baudText->SetLabel(wxString::Format("%dbps", baud));
    // Port 3 at 9600 baud and station 1 shows as "3-9600bps-8-N-1:1"; the 8-N-1 part is fixed
    // text.
    m_progress->SetLabel(_("Linking port") + wxString::Format("%d-%dbps-8-N-1:%d", port, baud, m_scan.Station()));
    m_status->SetLabel(wxString::Format(_("Open COM%d, mode:%s, uid:%d, scanning..."), port,
                                        FramingName(m_scan.Ascii()), m_scan.Station()));
    if (m_thread) {
        // Disables the Cancel button through OnUpdateUI until OnLinkResult clears the flag.
        m_trialInProgress = true;
        m_thread->Go(m_trial, m_mode.load());
    }
}

void CRS232AutoTestDlg::EndScan()
{
    m_scanning = false;
    m_start->SetLabel(_("Start"));
}

void CRS232AutoTestDlg::OnLinkResult(wxCommandEvent& event)
{
    // Cleared before the scanning test, so Cancel is enabled again even when the outcome belongs
    // to a scan the user has stopped.
    m_trialInProgress = false;
    if (!m_scanning)
        return;
    const int port = m_trial.ucPort;
    switch (m_scan.OnOutcome(event.GetInt())) {
    case AutoDetectScan::Next::Trial:
        NextAttempt();
        return;
    case AutoDetectScan::Next::Found: {
        m_mode = 0;
        CRS232& link = GetRS232();
        link.Close();
        wxMilliSleep(100);
        // Restored before the panel reloads from the link, so the panel does not pick up the short
        // trial time-out.
        link.Settings().TimerOutRec = m_savedTimeout;
        m_station->SetValue(m_scan.Station());
        m_status->SetLabel(_("pc connection") + wxString::Format("%d-%dbps-8-N-1:%d", port,
                                                                  static_cast<int>(m_scan.Baud()), m_scan.Station()));
        m_progress->SetLabel(_("The pc serial port is automatically set to the detected parameter."));
        // The cast yields null when the parent is some other window, and then there is no panel to
        // refresh.
        if (auto* panel = dynamic_cast<CComRS232Panel*>(GetParent()))
            panel->ReloadFromLink();
        EndScan();
        // Closes by simulating a click on Cancel, so OnCancel sets m_stop and the base dialog's
        // handling then ends the dialog, as for a real click.
        if (m_closeWhenFound->GetValue()) {
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(m_cancel);
            ProcessWindowEvent(cancel);
        }
        return;
    }
    case AutoDetectScan::Next::PortUnavailable:
        m_mode = 0;
        m_status->SetLabel(_("Failed to open the serial port, serial port is not available."));
        EndScan();
        return;
    case AutoDetectScan::Next::Exhausted:
        m_mode = 0;
        if (m_scan.StationSearch())
            m_status->SetLabel(wxString::Format(_("COM%d, uid:%d ~%d, RTU and AscII mode scan completed, device not "
                                                  "detected."),
                                                port, m_station->GetValue(),
                                                static_cast<int>(AutoDetectScan::kLastSearchedStation)));
        else
            m_status->SetLabel(wxString::Format(_("COM%d off, uid:%d RTU and Ascii mode scan completed, device not "
                                                  "detected."),
                                                port, m_scan.Station()));
        m_progress->SetLabel(_("Try another port or check the communication cable and power."));
        EndScan();
        return;
    }
}

void CRS232AutoTestDlg::OnCancel(wxCommandEvent& event)
{
    m_stop = true;
    // Lets the base class handle the button too; without Skip, Cancel would set the flag but leave
    // the dialog open.
    event.Skip();
}

void CRS232AutoTestDlg::OnClose(wxCloseEvent& event)
{
    m_stop = true;
    event.Skip();
}

// wxWidgets sends these update events by itself, mostly in idle time, so changing
// m_trialInProgress is enough and no handler has to enable or disable the button directly.
void CRS232AutoTestDlg::OnUpdateUI(wxUpdateUIEvent& event) { event.Enable(!m_trialInProgress); }
