/*
 * Passes button clicks and a one-second timer on to an McuStateSource and writes the texts it
 * returns into read-only fields. The source is bound to a link when the page is constructed: the
 * installed one, or the communication core's when none is installed. A link installed later
 * therefore reaches only pages made after it. The timer runs from CreateControls until the
 * destructor, and what is read goes through Show, which changes just the fields that have a new
 * text.
 */
#include "config/livestate/gui/McuStatePage.h"

#include <atomic>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/InstallPoints.h"

namespace {
// Does not own the link. An installed link has to outlive the pages made with it, because their
// source keeps a reference to it.
std::atomic<IMcuLink*> g_mcuLink {nullptr};
constexpr int kTickMs = 1000;
} // namespace

// A wxTimer made with wxID_ANY picks an id of its own, so the timer entry has to match any id.
wxBEGIN_EVENT_TABLE(McuState, _WidgetsPage)
    EVT_BUTTON(McuStateId::ReadScan, McuState::OnReadScanTimeClick)
    EVT_BUTTON(McuStateId::ReadVoltage, McuState::OnReadVoltageClick)
    EVT_BUTTON(McuStateId::NtpSync, McuState::OnNtpSyncClick)
    EVT_BUTTON(McuStateId::PcSync, McuState::OnPcSyncClick)
    EVT_TIMER(wxID_ANY, McuState::OnTimer)
wxEND_EVENT_TABLE()

IMcuLink* InstallMcuLink(IMcuLink* link)
{
    // Returns the link installed before, or null, so that the caller can put it back afterwards.
    return g_mcuLink.exchange(link);
}

namespace {
IMcuLink& InstalledLink()
{
    IMcuLink* link = g_mcuLink.load();
    return link ? *link : McuLinkOnComm();
}
} // namespace

McuState::McuState(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : _WidgetsPage(parent, id, nullptr),
      m_source(std::make_unique<McuStateSource>(InstalledLink())),
      m_timer(this, wxID_ANY)
{
    InitPage(blockId, param, wxTRANSLATE("McuState"));
}

// Stops the ticks before the members that OnTimer uses are destroyed.
McuState::~McuState() { m_timer.Stop(); }

_WidgetsPage* McuState::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new McuState(parent, id, blockId, param);
}

void McuState::CreateControls()
{
    // m_pcSync is the last control to be made, so when it is set all the fields are there too. The
    // other methods test it for the same reason; a control added after it would not be covered by
    // that test.
    if (m_pcSync)
        return;
    namespace Id = McuStateId;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // A width of -1 leaves the size to the control, and FromDIP does not scale it. The two clock
    // fields ask for 200, as a date with time takes 19 characters.
    auto readOnly = [](wxWindow* parent, int id, int width = -1) {
        return new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, parent->FromDIP(wxSize(width, -1)), wxTE_READONLY);
    };

    auto* scanBox = new wxStaticBox(this, wxID_ANY, _("Scan time, Power Voltage..."));
    auto* scan = new wxStaticBoxSizer(scanBox, wxHORIZONTAL);
    top->Add(scan, 0, wxGROW | wxALL, 5);
    scan->Add(new wxStaticText(scanBox, wxID_STATIC, _("plc scan(ms)")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    scan->Add(new wxStaticText(scanBox, wxID_STATIC, _("Min:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_minScan = readOnly(scanBox, Id::MinScan);
    scan->Add(m_minScan, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    scan->Add(new wxStaticText(scanBox, wxID_STATIC, _("Max:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_maxScan = readOnly(scanBox, Id::MaxScan);
    scan->Add(m_maxScan, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_readScan = new wxButton(scanBox, Id::ReadScan, _("Read Scan time"));
    scan->Add(m_readScan, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_scanAuto = new wxCheckBox(scanBox, Id::ScanAuto, _("Atuo Updata"));
    scan->Add(m_scanAuto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* voltBox = new wxStaticBox(this, wxID_ANY, _("Power Voltage..."));
    auto* volt = new wxStaticBoxSizer(voltBox, wxHORIZONTAL);
    top->Add(volt, 0, wxGROW | wxALL, 5);
    volt->Add(new wxStaticText(voltBox, wxID_STATIC, _("Voltage(V)")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_voltage = readOnly(voltBox, Id::Voltage);
    volt->Add(m_voltage, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_readVoltage = new wxButton(voltBox, Id::ReadVoltage, _("Read Voltage"));
    volt->Add(m_readVoltage, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_voltageAuto = new wxCheckBox(voltBox, Id::VoltageAuto, _("Atuo Updata"));
    volt->Add(m_voltageAuto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* timeBox = new wxStaticBox(this, wxID_ANY, _("Time Synchronization"));
    auto* time = new wxStaticBoxSizer(timeBox, wxVERTICAL);
    top->Add(time, 0, wxGROW | wxALL, 5);
    auto* clocks = new wxBoxSizer(wxHORIZONTAL);
    time->Add(clocks, 0, wxALL, 0);
    clocks->Add(new wxStaticText(timeBox, wxID_STATIC, _("controller time")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_controllerClock = readOnly(timeBox, Id::ControllerClock, 200);
    clocks->Add(m_controllerClock, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    clocks->Add(new wxStaticText(timeBox, wxID_STATIC, _("PC time")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_pcClock = readOnly(timeBox, Id::PcClock, 200);
    clocks->Add(m_pcClock, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    time->Add(actions, 0, wxALL, 0);
    m_clockAuto = new wxCheckBox(timeBox, Id::ClockAuto, _("Atuo Updata"));
    actions->Add(m_clockAuto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_ntpSync = new wxButton(timeBox, Id::NtpSync, _("NTP Synchronization"));
    actions->Add(m_ntpSync, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_pcSync = new wxButton(timeBox, Id::PcSync, _("PC Synchronization"));
    actions->Add(m_pcSync, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Shows the PC time at once, since the first tick comes only a second later.
    m_pcClock->SetValue(m_source->PcClockText());
    m_timer.Start(kTickMs);
}

// An unset text leaves its field alone: a result with only the voltage set rewrites only
// m_voltage. The PC clock is not handled here, as it is a plain string with no unset state;
// OnTimer writes it itself.
void McuState::Show(const McuTexts& t)
{
    if (t.minScan)
        m_minScan->SetValue(*t.minScan);
    if (t.maxScan)
        m_maxScan->SetValue(*t.maxScan);
    if (t.voltage)
        m_voltage->SetValue(*t.voltage);
    if (t.clock)
        m_controllerClock->SetValue(*t.clock);
}

// Can be called from outside before the controls exist; in that case the device is not asked
// either.
void McuState::ReadScanTime()
{
    if (m_pcSync)
        Show(m_source->ReadScanTimes());
}

// Keeps to the same guard as ReadScanTime, so without controls there is neither a read nor an
// output.
void McuState::ReadVoltage()
{
    if (m_pcSync)
        Show(m_source->ReadVoltage());
}

void McuState::OnReadScanTimeClick(wxCommandEvent&) { ReadScanTime(); }
void McuState::OnReadVoltageClick(wxCommandEvent&) { ReadVoltage(); }
// The two clock actions need no guard, because the source exists from the constructor on and they
// write to no field.
void McuState::OnNtpSyncClick(wxCommandEvent&) { m_source->NtpSync(); }
void McuState::OnPcSyncClick(wxCommandEvent&) { m_source->PcSync(); }

void McuState::OnTimer(wxTimerEvent&)
{
    if (!m_pcSync)
        return;
    // The boxes are looked at anew on each tick, so ticking or clearing one takes effect within a
    // second.
    const McuTexts t = m_source->Tick(m_scanAuto->IsChecked(), m_voltageAuto->IsChecked(), m_clockAuto->IsChecked());
    m_pcClock->SetValue(t.pcClock);
    Show(t);
}
