// The serial auto-detection dialog: tries baud rates, framings and stations on
// the chosen port, one trial at a time on its worker thread, until a
// controller answers the handshake; then leaves the link set to what answered
// and makes the serial panel that opened it show those settings.
#pragma once

#include "comm/link/AutoDetect.h"
#include "support/gui/DialogBase.h"

#include <atomic>
#include <memory>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxStaticText;
class wxUpdateUIEvent;

class CRS232AutoTestDlg : public DialogBase
{
    wxDECLARE_EVENT_TABLE();

public:
    CRS232AutoTestDlg(wxWindow* parent, int port, const wxString& title, wxWindowID id = wxID_ANY,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~CRS232AutoTestDlg() override;

    // Creates and starts the worker thread; says so when it cannot.
    void CreatLinkThread();
    // The response time-out of each trial (100 ms unless a test shortens it).
    void SetTrialTimeout(uint16_t ms) { m_trial.TimerOutRec = ms; }

    void OnStart(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnLinkResult(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    bool IsScanning() const { return m_scanning; }
    bool TrialInProgress() const { return m_trialInProgress; }
    const AutoDetectScan& Scan() const { return m_scan; }

private:
    // Builds the controls (RS232AutoTestDlgControls.cpp).
    void CreateControls();
    // Shows the combination to try and hands it to the thread.
    void NextAttempt();
    void EndScan();

    LinkSettings m_trial;
    uint16_t m_savedTimeout = 300;
    bool m_scanning = false;
    std::atomic<int> m_mode {0};
    bool m_trialInProgress = false;
    std::atomic<bool> m_stop {false};
    AutoDetectScan m_scan;
    std::unique_ptr<CRs232AutoLinkThread> m_thread;
    int m_openerPort = 1;

    wxChoice* m_port = nullptr;
    wxCheckBox* m_portSearch = nullptr;
    wxChoice* m_framing = nullptr;
    wxCheckBox* m_framingSearch = nullptr;
    wxSpinCtrl* m_station = nullptr;
    wxCheckBox* m_stationSearch = nullptr;
    wxStaticText* m_baudText = nullptr;
    wxCheckBox* m_closeWhenFound = nullptr;
    wxStaticText* m_progress = nullptr;
    wxButton* m_start = nullptr;
    wxStaticText* m_status = nullptr;
    wxButton* m_cancel = nullptr;
};
