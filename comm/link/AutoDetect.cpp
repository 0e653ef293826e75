/*
 * The scan is a plain state machine that decides what to try next, and the thread runs the trial
 * it is given and reports an outcome to feed back into OnOutcome. Per station it walks the 8 rates
 * downwards in RTU, then again in ASCII, making 16 trials. A full search of 31 stations therefore
 * takes up to 496.
 */
#include "comm/link/AutoDetect.h"

#include "comm/link/Rs232.h"

const uint32_t AutoDetectScan::kBauds[kBaudCount] = {4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200};

void AutoDetectScan::Start(uint8_t station, bool stationSearch)
{
    m_stationSearch = stationSearch;
    m_station = stationSearch ? 1 : station;
    m_ascii = false;
    m_bothFramings = false;
    m_baudIndex = kBaudCount - 1;
    m_trials = 1;
}

AutoDetectScan::Next AutoDetectScan::OnOutcome(int outcome)
{
    if (outcome == AUTODETECT_FOUND)
        return Next::Found;
    if (outcome == AUTODETECT_NO_PORT)
        return Next::PortUnavailable;
    // An outcome other than found or no port counts as no answer and moves on.
    if (m_baudIndex > 0) {
        --m_baudIndex;
        ++m_trials;
        return Next::Trial;
    }
    m_baudIndex = kBaudCount - 1;
    if (m_ascii) {
        m_ascii = false;
        m_bothFramings = true;
    } else {
        m_ascii = true;
    }
    if (!m_bothFramings) {
        ++m_trials;
        return Next::Trial;
    }
    if (m_stationSearch && m_station < kLastSearchedStation) {
        ++m_station;
        // The next station starts over with both framings.
        m_bothFramings = false;
        ++m_trials;
        return Next::Trial;
    }
    return Next::Exhausted;
}

CRs232AutoLinkThread::CRs232AutoLinkThread(CRS232& link, PostOutcome post) : m_link(link), m_post(std::move(post)) {}

CRs232AutoLinkThread::~CRs232AutoLinkThread()
{
    // The worker must have ended before the link it uses is closed.
    Stop();
    m_link.Close();
}

bool CRs232AutoLinkThread::Create()
{
    if (m_thread.joinable())
        return true;
    {
        std::lock_guard<std::mutex> lk(m_mx);
        m_stop = false;
        m_go = false;
    }
    try {
        m_thread = std::thread(&CRs232AutoLinkThread::Entry, this);
    } catch (...) {
        return false;
    }
    return true;
}

void CRs232AutoLinkThread::Go(const LinkSettings& trial, int mode)
{
    {
        std::lock_guard<std::mutex> lk(m_mx);
        // There is a single slot: a request made during a trial waits for it, and a second one
        // replaces the first.
        m_trial = trial;
        m_mode = mode;
        m_go = true;
    }
    m_cv.notify_all();
}

void CRs232AutoLinkThread::Stop()
{
    {
        std::lock_guard<std::mutex> lk(m_mx);
        m_stop = true;
    }
    m_cv.notify_all();
    // A thread cannot join itself, so a call from the worker just sets the flag.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void CRs232AutoLinkThread::Entry()
{
    for (;;) {
        LinkSettings trial;
        int mode;
        {
            std::unique_lock<std::mutex> lk(m_mx);
            m_cv.wait(lk, [this] { return m_go || m_stop; });
            // Stop wins over a waiting request.
            if (m_stop)
                return;
            m_go = false;
            trial = m_trial;
            mode = m_mode;
        }
        const int outcome = mode == 2 ? m_link.SetSettings(trial) : AUTODETECT_NO_ANSWER;
        if (m_post)
            m_post(outcome);
    }
}
