// Serial auto-detection: the order in which baud rates, framings and stations
// are tried (AutoDetectScan), and the worker thread that runs one trial at a
// time on the link (CRs232AutoLinkThread).
#pragma once

#include "comm/modbus/ModbusTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class CRS232;

// Outcomes of one trial (CRS232::SetSettings).
enum : int {
    AUTODETECT_FOUND = 0,
    AUTODETECT_NO_ANSWER = -1,
    AUTODETECT_NO_PORT = -2,
};

class AutoDetectScan
{
public:
    // The rates tried, from the last down to the first.
    static constexpr int kBaudCount = 8;
    static const uint32_t kBauds[kBaudCount];
    // The automatic station search covers stations 1 to this.
    static constexpr uint8_t kLastSearchedStation = 31;

    enum class Next {
        Trial,            // try the current combination
        Found,            // the trial found the controller
        PortUnavailable,  // the port did not open
        Exhausted,        // every combination was tried
    };

    // A scan from 115200 baud, RTU, at `station`.
    void Start(uint8_t station, bool stationSearch);
    // What follows the outcome of the trial in flight.
    Next OnOutcome(int outcome);

    uint32_t Baud() const { return kBauds[m_baudIndex]; }
    uint8_t Station() const { return m_station; }
    bool Ascii() const { return m_ascii; }
    bool StationSearch() const { return m_stationSearch; }
    // Trials so far (the one in flight included).
    int Trials() const { return m_trials; }

private:
    int m_baudIndex = kBaudCount - 1;
    uint8_t m_station = 1;
    bool m_ascii = false;
    bool m_bothFramings = false;
    bool m_stationSearch = false;
    int m_trials = 0;
};

// Runs the trials the detection dialog asks for, one at a time, on the link,
// and hands each outcome to `post` (which must only post: it runs on the
// thread). Never killed: Stop() sets the stop flag and joins; a trial in
// flight finishes first (the open plus one response time-out).
class CRs232AutoLinkThread
{
public:
    using PostOutcome = std::function<void(int outcome)>;
    CRs232AutoLinkThread(CRS232& link, PostOutcome post);
    // Stops and joins the thread, then closes the link.
    ~CRs232AutoLinkThread();
    CRs232AutoLinkThread(const CRs232AutoLinkThread&) = delete;
    CRs232AutoLinkThread& operator=(const CRs232AutoLinkThread&) = delete;

    // Creates and starts the thread; false when it cannot be created.
    bool Create();
    bool IsRunning() const { return m_thread.joinable(); }
    // Requests one trial: with mode 2 the settings are tried on the link,
    // otherwise the outcome is "no answer" at once.
    void Go(const LinkSettings& trial, int mode);
    void Stop();

private:
    void Entry();

    CRS232& m_link;
    PostOutcome m_post;
    std::thread m_thread;
    std::mutex m_mx;
    std::condition_variable m_cv;
    bool m_go = false;
    bool m_stop = false;
    LinkSettings m_trial;
    int m_mode = 0;
};
