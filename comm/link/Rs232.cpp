/*
 * Brings the controller link up, counts its opens and turns its settings and traffic into text.
 * TryOpen opens the transport, greets the controller and reads its information and status; the
 * on-line flag and LINK_UP follow only when all of that succeeded. Each successful open raises a
 * counter under the ask lock, and AskOnOpen compares against it, so a caller can tie a request to
 * the controller it checked. The overrides of the Modbus master's hooks record the cloud login
 * result, announce a close and keep the statistics.
 */
#include "comm/link/Rs232.h"

#include "comm/InstallPoints.h"
#include "comm/link/CloudRelay.h"
#include "comm/link/CommandSet.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/LinkServices.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "comm/settings/CommSettings.h"
#include "support/host/Host.h"
#include "support/serial/ComPorts.h"
#include "support/text/SourceText.h"

#include <chrono>
#include <thread>
#include <wx/intl.h>

namespace {

std::atomic<bool> g_debugRun {false};
// Counted per thread, so a notice on one thread does not make another thread's commands fail.
thread_local int t_busySequences = 0;

uint64_t NowMs()
{
    using namespace std::chrono;
    // The steady clock keeps elapsed seconds right when the system time is changed.
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

wxString ParityLetter(uint8_t parity) { return parity == 1 ? "O" : parity == 2 ? "E" : "N"; }

// A translated text whose "COM%d" takes the port text (a number or a device path).
wxString WithPortText(const char* text)
{
    wxString format = Tr(text);
    // Replaced after the translation lookup, which needs the original text with %d. The caller
    // must then pass a string for the port.
    format.Replace("COM%d", "%s");
    return format;
}

} // namespace

CRS232& GetRS232()
{
    static CRS232 link;
    return link;
}

bool IsPlcOnLine() { return GetRS232().IsPlcOnLine(); }
void SetPlcOnLine(bool on) { GetRS232().SetPlcOnLine(on); }
bool IsPlcDebugRun() { return g_debugRun.load(); }
void SetPlcDebugRun(bool on) { g_debugRun.store(on); }
uint8_t GetLinkStationUid() { return GetRS232().Settings().nSlaveUid; }

bool LinkCommandsRefused() { return t_busySequences > 0; }

// The host may let the GUI process events while it shows or hides the notice:
// that is when a command could come in again.
LinkBusyNotice::LinkBusyNotice(const wxString& text)
{
    // Raised only around the host call, not for the notice's whole life, so the count is back to
    // its former value when the sequence behind the notice sends its own commands.
    ++t_busySequences;
    Host().Busy(true, text);
    --t_busySequences;
}

LinkBusyNotice::~LinkBusyNotice()
{
    ++t_busySequences;
    Host().Busy(false, wxString());
    --t_busySequences;
}

CRS232::CRS232()
{
    m_statText.clear();
    SetReplyCheck(ModbusReplyCheck);
    InstallReplyStore(&LinkReplyStore());
}

CRS232::~CRS232()
{
    // Set before the close, so that OnClosed posts no event while the object is going away.
    // Closing here, not in the base destructor, still reaches this class's overrides.
    m_destroying = true;
    CloseLink();
}

wxString CRS232::SerialOpenCause() const
{
    const std::string error = LastOpenError();
    if (error.empty())
        return wxString();
    wxString cause = " (" + wxString::FromUTF8(error) + ")";
    const std::string path = LastOpenPath();
    // Without a path there is no device to examine, so the cause is the error text alone.
    const ComPortRefusal refusal =
        path.empty() ? ComPortRefusal() : ComPort_Refusal(wxString::FromUTF8(path));
    switch (refusal.kind) {
    case ComPortRefusal::Kind::Group:
        cause += " " + wxString::Format(Tr("The port belongs to the group %s: add your user to the group %s and "
                                           "log in again."),
                                        refusal.group, refusal.group);
        break;
    case ComPortRefusal::Kind::OwnerOnly:
        cause += " " + wxString::Format(Tr("The port's mode %04o lets only its owner %s open it."), refusal.mode,
                                        refusal.owner);
        break;
    case ComPortRefusal::Kind::None:
        break;
    }
    return cause;
}

wxString CRS232::PortText() const
{
    const LinkSettings& s = Settings();
    // A device path takes precedence over the port number. One that maps to no positive number is
    // shown as it is.
    if (s.m_sComPath[0]) {
        const wxString path = wxString::FromUTF8(s.m_sComPath);
        const int n = ComPorts_NumberOf(path);
        return n > 0 ? wxString::Format("COM%d", n) : path;
    }
    return wxString::Format("COM%d", s.ucPort);
}

bool CRS232::TryOpen()
{
    // Tested before the open check: a call that comes in while the notice is being shown or hidden
    // gives false even on an open link.
    if (LinkCommandsRefused())
        return false;
    if (IsLinkOpen())
        return true;
    // A copy, so the open and its messages describe the same settings even if the record changes
    // meanwhile.
    const LinkSettings s = Settings();
    wxString wait;
    switch (s.eMode) {
    case MB_MODE_TCP:
        wait = wxString::Format(Tr("Remote Link: %s:%d  uid:%d"), CharFieldToWxStr(s.m_sHost), s.m_wPort,
                                s.nSlaveUid) +
               Tr("Linking PLC Now, please wait...");
        break;
    case MB_MODE_USB:
        wait = wxString::Format(Tr("Remote Link USB: %s ,%s  uid:%d"), CharFieldToWxStr(s.m_sUsbID),
                                CharFieldToWxStr(s.usbpath), s.nSlaveUid) +
               Tr("Linking PLC Now, please wait...");
        break;
    default:
        // The parity letter is the real one, not always "N".
        wxString format = WithPortText("COM%d-%d-8-N-1[PLC node:%d]");
        // The format now takes port, baud rate, parity letter and node in that order, for example
        // "COM3-19200-8-E-1[PLC node:1]".
        format.Replace("-8-N-1", "-8-%s-1");
        wait = wxString::Format(format, PortText(), static_cast<int>(s.ulBaudRate), ParityLetter(s.eParity),
                                s.nSlaveUid) +
               Tr("Connecting PLC Now, please wait...");
        break;
    }
    LinkBusyNotice busy(wait);

    const bool opened = OpenLink(s) == 0;
    // Remembered now, so that the completed mark below names this open even if the count moves on
    // during the sequence.
    const uint32_t open = m_opens.load();
    if (!opened) {
        switch (s.eMode) {
        case MB_MODE_TCP:
            Host().OutputLine(wxString::Format(
                Tr("Unable to open Controller%s:%d, detection of IP, Port cable, ect. and then try again!"),
                CharFieldToWxStr(s.m_sHost), s.m_wPort));
            break;
        case MB_MODE_USB:
            Host().OutputLine(wxString::Format(
                Tr("Unable to open Controller USB %s:%s, detection  Port cable, ect. and then try again!"),
                CharFieldToWxStr(s.m_sUsbID), CharFieldToWxStr(s.usbpath)));
            break;
        default:
            Host().OutputLine(wxString::Format(WithPortText("Unable to open the COM%d, serial port in use or does "
                                                            "not exist, change the communication settings and "
                                                            "try again."),
                                               PortText()) +
                              SerialOpenCause());
            break;
        }
        return false;
    }

    // With the cloud relay on, the link is only of use once the relay knows
    // where it leads.
    if (s.eMode == MB_MODE_TCP && m_cloudLoginFailed) {
        CloseLink();
        wxString why = Cloud_LoginProblem();
        if (why.empty())
            why = Tr("The login line could not be written.");
        Host().OutputLine(wxString::Format(Tr("Unable to log in to the cloud relay at %s:%d: %s"),
                                           CharFieldToWxStr(s.m_sHost), s.m_wPort, why));
        return false;
    }

    // The handshake comes first because the mode tested next is read after it; the information
    // block is asked only in mode 3. Once a step fails, the later ones are skipped.
    bool ok = comm_Handshake();
    if (ok && GetVirtualPlc().GetPlcMode() == 3)
        ok = comm_PlcInfoRead();
    ok = ok && comm_PlcDevInfoRead();
    ok = ok && comm_PlcStatusRead();
    if (ok) {
        // Stored before the flag and the event, so whoever reacts to them finds the completed
        // count already updated.
        m_completedOpens.store(open);
        SetPlcOnLine(true);
        MainWindowEvents().Post(CMD_LINK_EVENT, LINK_UP);
        return true;
    }
    CloseLink();
    switch (s.eMode) {
    case MB_MODE_TCP:
        Host().OutputLine(Tr("Unable to open the Controller Remote Port, check the port settings and cable, "
                             "PLC power supply is normal or not?..."));
        break;
    case MB_MODE_USB:
        Host().OutputLine(Tr("Unable to open the Controller USB Port, check the port settings and cable, "
                             "PLC power supply is normal or not?..."));
        break;
    default:
        Host().OutputLine(Tr("Unable to connect to the target PLC, check the serial port settings and serial "
                             "connection, PLC power supply is normal or not?..."));
        break;
    }
    return false;
}

// The ask lock has to be recursive here, since SetSettings calls this while holding it. A failed
// open leaves the count as it was.
int CRS232::OpenLink(const LinkSettings& settings)
{
    // Whoever holds on to a controller it checked sees that this may be
    // another; an ask pinned to the last open cannot slip onto this one.
    std::lock_guard<std::recursive_mutex> lk(AskLock());
    const int r = CModBus::OpenLink(settings);
    if (r == 0)
        ++m_opens;
    return r;
}

bool CRS232::AskOnOpen(StrModbusReq& req, int retries, uint32_t opens)
{
    // Held over both the comparison and the exchange; otherwise another thread could open the link
    // again between the two and the request would reach the wrong controller.
    std::lock_guard<std::recursive_mutex> lk(AskLock());
    if (m_opens.load() != opens) {
        req.result = MB_ERR_NOT_OPEN;
        return false;
    }
    return ModbusMasterAsk(req, retries);
}

bool CRS232::Close()
{
    CloseLink();
    return true;
}

int CRS232::SetSettings(const LinkSettings& settings)
{
    // Held for the whole trial, so an AskOnOpen from another thread waits and cannot go out on the
    // settings being tried.
    std::lock_guard<std::recursive_mutex> lk(AskLock());
    const LinkSettings old = Settings();
    Settings() = settings;
    if (OpenLink(Settings()) != 0)
        return -2;
    const int result = comm_Handshake() ? 0 : -1;
    if (result != 0)
        Settings() = old;
    Close();
    return result;
}

void CRS232::GetStatText(wxString& out)
{
    std::lock_guard<std::mutex> lk(m_statMx);
    out = m_statText;
}

void CRS232::GetLinkDescription(wxString& out, bool connected)
{
    const LinkSettings s = Settings();
    const wxString start = connected ? Tr("connect...") : Tr("break...");
    switch (s.eMode) {
    case MB_MODE_TCP:
        out = wxString::Format(Tr("%s\nTCP %s:%d "), start, CharFieldToWxStr(s.m_sHost), s.m_wPort) +
              wxString::Format(Tr(" uid:%d"), s.nSlaveUid);
        break;
    case MB_MODE_USB:
        out = wxString::Format(Tr("%s\nUSB %s "), start, CharFieldToWxStr(s.m_sUsbID)) +
              wxString::Format(Tr(" uid:%d"), s.nSlaveUid);
        break;
    default:
        // In this branch each mode other than RTU is shown as AscII.
        out = wxString::Format(WithPortText("%s\nCOM%d-%d-8-%s-1\n protocol:"), start, PortText(),
                               static_cast<int>(s.ulBaudRate), ParityLetter(s.eParity)) +
              (s.eMode != MB_MODE_RTU ? "AscII" : "RTU") + wxString::Format(Tr("Device mode:%d"), s.nSlaveUid);
        break;
    }
}

bool CRS232::OnConnected(int socketFd)
{
    // Cleared on every connect, so a failed login of an earlier TCP link does not count against a
    // later one of another mode.
    m_cloudLoginFailed = false;
    if (Settings().eMode == MB_MODE_TCP)
        m_cloudLoginFailed = !CommTcpCloudLogin(socketFd);
    return !m_cloudLoginFailed;
}

void CRS232::OnClosed()
{
    if (!m_destroying)
        MainWindowEvents().Post(CMD_LINK_EVENT, LINK_CLOSED);
}

void CRS232::OnAskDone(int retriesUsed, bool success, bool reset, uint8_t code)
{
    const uint64_t now = NowMs();
    // A reset is not counted as a transaction. The value 10000 differs from the 0 seconds computed
    // next, so the block below runs at once and starts the rate from zero.
    if (reset) {
        m_transactions = m_failures = m_retries = 0;
        m_lastCode = 0;
        m_startMs = now;
        m_lastSecond = 10000;
        m_countAtSecond = 0;
        m_rate = 0;
    } else {
        ++m_transactions;
        if (!success)
            ++m_failures;
        // A code of 0 does not overwrite the last one, so the text keeps showing the latest error
        // after later successes.
        if (code != 0)
            m_lastCode = code;
        m_retries += static_cast<uint32_t>(retriesUsed);
    }
    const uint32_t seconds = static_cast<uint32_t>((now - m_startMs) / 1000);
    // The rate changes only when an ask ends in a new second. With 45 transactions at the last
    // change and 57 now, it becomes 12; after an idle gap the figure covers the whole gap, not one
    // second.
    if (seconds != m_lastSecond) {
        m_rate = m_transactions - m_countAtSecond;
        m_countAtSecond = m_transactions;
        m_lastSecond = seconds;
    }
    const wxString text = wxString::Format("%u T:%u E:C= %u:%u avg:%u/s T:%us", m_transactions, m_retries,
                                           m_failures, static_cast<unsigned>(m_lastCode), m_rate, seconds);
    // The text is formatted before the lock is taken, so a reader waits only for the assignment.
    std::lock_guard<std::mutex> lk(m_statMx);
    m_statText = text;
}
