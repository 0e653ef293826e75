// The one link to the controller: the Modbus master with the open sequence and
// its handshake, the traffic statistics, the status-bar texts, the trial of new
// settings, and the on-line and monitoring flags.
#pragma once

#include "comm/modbus/ModBus.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <wx/string.h>

class CRS232 : public CModBus
{
public:
    // Builds the master with its defaults and installs the reply check (and the
    // link's reply store).
    CRS232();
    ~CRS232() override;

    // Opens and greets the controller unless the link is open (then true at once).
    bool TryOpen();
    // Closes the link; true.
    bool Close();
    // Opens of the link so far: a new value means it was closed and opened
    // again since, perhaps to another controller. Counted under the ask lock.
    uint32_t Opens() const { return m_opens.load(); }
    // Opens() as it stood when the last open sequence (greeting, information,
    // status) ran to its end: what the virtual controller holds was read on
    // that open. It lags behind Opens() while a sequence runs or after one failed.
    uint32_t CompletedOpens() const { return m_completedOpens.load(); }
    // Asks on the open of the link that `opens` (Opens()) counts, and on no
    // other: once the link has been opened again, false with result 12 and
    // nothing sent.
    bool AskOnOpen(StrModbusReq& req, int retries, uint32_t opens);
    // Tries a settings record: 0 it works and stays, -1 the controller did not
    // answer (the old settings are back), -2 the link did not open (the new ones
    // stay). The link is left closed.
    int SetSettings(const LinkSettings& settings);
    // "%d T:%d E:C= %d:%d avg:%d/s T:%ds": transactions, retries, failures, last
    // code, rate, seconds since the open.
    void GetStatText(wxString& out);
    // The status-bar text of the link.
    void GetLinkDescription(wxString& out, bool connected);

    int OpenLink(const LinkSettings& settings) override;
    bool OnConnected(int socketFd) override;
    void OnClosed() override;
    void OnAskDone(int retriesUsed, bool success, bool reset, uint8_t code) override;

    // The port as the texts show it: "COM<n>", or the device path when the link
    // was set by a path the port list does not hold.
    wxString PortText() const;
    // Why the last serial open failed, for the end of its message: the error, and
    // for a permission refusal the group that owns the device and what to do.
    wxString SerialOpenCause() const;

private:
    // The text has a lock of its own: the GUI reads it while an exchange holds the link.
    std::mutex m_statMx;
    wxString m_statText;
    uint32_t m_transactions = 0;
    uint32_t m_failures = 0;
    uint32_t m_retries = 0;
    uint8_t m_lastCode = 0;
    uint64_t m_startMs = 0;
    uint32_t m_lastSecond = 10000;
    uint32_t m_countAtSecond = 0;
    uint32_t m_rate = 0;
    std::atomic<bool> m_destroying {false};
    std::atomic<uint32_t> m_opens {0};
    std::atomic<uint32_t> m_completedOpens {0};
    bool m_cloudLoginFailed = false;  // the last TCP connect's login was not sent
};

// The one link object.
CRS232& GetRS232();

bool IsPlcOnLine();
void SetPlcOnLine(bool on);
bool IsPlcDebugRun();
void SetPlcDebugRun(bool on);
uint8_t GetLinkStationUid();

// While the open sequence or a mode switch shows or hides its busy notice (the
// host may let the GUI process events then), commands on that thread that use
// the link are refused: no open within an open.
bool LinkCommandsRefused();

// The busy notice of a link sequence, shown for the object's life.
class LinkBusyNotice
{
public:
    explicit LinkBusyNotice(const wxString& text);
    ~LinkBusyNotice();
    LinkBusyNotice(const LinkBusyNotice&) = delete;
    LinkBusyNotice& operator=(const LinkBusyNotice&) = delete;
};
