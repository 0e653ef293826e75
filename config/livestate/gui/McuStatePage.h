// The MCU live state page: scan times, supply voltage and the controller's
// clock beside the PC's, refreshed every second, and the two clock actions.
#pragma once

#include "config/gui/WidgetsPage.h"
#include "config/livestate/McuStateSource.h"

#include <memory>
#include <wx/timer.h>

class wxButton;
class wxCheckBox;
class wxTextCtrl;

namespace McuStateId {
enum : int {
    Voltage = 10000,
    ReadVoltage = 10002,
    VoltageAuto = 10003,
    ControllerClock = 10170,
    PcClock = 10171,
    NtpSync = 10172,
    PcSync = 10173,
    ClockAuto = 10181,
    MinScan = 10182,
    MaxScan = 10183,
    ScanAuto = 10184,
    ReadScan = 10185,
};
}

class McuState : public _WidgetsPage
{
public:
    McuState(wxWindow* parent, int id, int32_t blockId, int32_t param);
    ~McuState() override;
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);
    // The link is the one installed with InstallMcuLink (config/InstallPoints.h) when
    // the page is made.

    // Builds the controls once and starts the timer.
    void CreateControls() override;
    void LoadFromDoc() override {}

    void ReadScanTime();
    void ReadVoltage();
    void OnReadScanTimeClick(wxCommandEvent& event);
    void OnReadVoltageClick(wxCommandEvent& event);
    void OnNtpSyncClick(wxCommandEvent& event);
    void OnPcSyncClick(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxTimer& Timer() { return m_timer; }

private:
    void Show(const McuTexts& t);

    std::unique_ptr<McuStateSource> m_source;
    wxTimer m_timer;
    wxTextCtrl* m_minScan = nullptr;
    wxTextCtrl* m_maxScan = nullptr;
    wxButton* m_readScan = nullptr;
    wxCheckBox* m_scanAuto = nullptr;
    wxTextCtrl* m_voltage = nullptr;
    wxButton* m_readVoltage = nullptr;
    wxCheckBox* m_voltageAuto = nullptr;
    wxTextCtrl* m_controllerClock = nullptr;
    wxTextCtrl* m_pcClock = nullptr;
    wxCheckBox* m_clockAuto = nullptr;
    wxButton* m_ntpSync = nullptr;
    wxButton* m_pcSync = nullptr;

    wxDECLARE_EVENT_TABLE();
};
