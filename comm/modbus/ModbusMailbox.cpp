/*
 * Carries one pending event code and the outcome of one transaction between an asking thread and a
 * worker. m_mx guards the event slot, while the result, error and busy fields are atomics that can
 * be read without it. An asker sleeps on the condition variable in WaitDone until Finish clears
 * busy; the worker sleeps in poll() in WaitEvents, which a write to the eventfd ends. Post only
 * fills the slot: waking a sleeping worker takes a Wake or WakeIfSleeping after it.
 */
#include "comm/modbus/ModbusMailbox.h"

#include "comm/modbus/ModbusTypes.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

ModbusMailbox::ModbusMailbox()
{
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

ModbusMailbox::~ModbusMailbox()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void ModbusMailbox::Post(uint32_t code)
{
    std::lock_guard<std::mutex> lk(m_mx);
    if (m_pending && m_code == MB_EV_SEND && code != MB_EV_SEND)
        return;
    m_code = code;
    m_pending = true;
}

bool ModbusMailbox::Take(uint32_t& code)
{
    std::lock_guard<std::mutex> lk(m_mx);
    if (!m_pending)
        return false;
    m_pending = false;
    code = m_code;
    return true;
}

void ModbusMailbox::Clear()
{
    std::lock_guard<std::mutex> lk(m_mx);
    m_pending = false;
}

bool ModbusMailbox::HasPending()
{
    std::lock_guard<std::mutex> lk(m_mx);
    return m_pending;
}

void ModbusMailbox::Finish(int code)
{
    // The result goes in before busy is cleared, so an asker that sees busy false reads this
    // transaction's code and not the previous one.
    m_result.store(code, std::memory_order_release);
    m_error.store(code != 0, std::memory_order_release);
    ClearBusy();
}

void ModbusMailbox::ClearBusy()
{
    {
        // Clearing busy under the mutex keeps the change from falling between a waiter's check and
        // its sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lk(m_mx);
        m_busy.store(false, std::memory_order_release);
    }
    m_cv.notify_all();
}

int ModbusMailbox::TakeResult()
{
    const int r = m_result.exchange(0);
    m_error.store(false);
    return r;
}

bool ModbusMailbox::WaitDone(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* open)
{
    std::unique_lock<std::mutex> lk(m_mx);
    m_cv.wait_until(lk, deadline, [&] { return !IsBusy() || (open && !open->load()); });
    return !IsBusy();
}

void ModbusMailbox::NotifyAll()
{
    {
        // The flag behind WaitDone's `open` can change without this mutex. Passing through it once
        // means that a waiter has either seen a change made before this call or is already asleep
        // and gets the notification.
        std::lock_guard<std::mutex> lk(m_mx);
    }
    m_cv.notify_all();
    Wake();
}

void ModbusMailbox::Wake()
{
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(m_wakeFd, &one, sizeof one);
    }
}

void ModbusMailbox::WakeIfSleeping()
{
    if (m_sleeping.load())
        Wake();
}

int ModbusMailbox::WaitIo(int fd, int timeoutMs, bool input)
{
    return WaitEvents(fd, timeoutMs, input ? POLLIN : 0);
}

int ModbusMailbox::WaitIdleLine(int fd)
{
    m_line.unlock();
    const int r = WaitEvents(fd, -1, POLLRDHUP);
    m_line.lock();
    return r;
}

int ModbusMailbox::WaitEvents(int fd, int timeoutMs, short events)
{
    pollfd p[2];
    nfds_t n = 0;
    if (m_wakeFd >= 0)
        p[n++] = {m_wakeFd, POLLIN, 0};
    const nfds_t ioIndex = n;
    if (fd >= 0)
        p[n++] = {fd, events, 0};
    // A post made after this flag is set is followed by a wake-up, and one made
    // before it is seen here: no request waits unnoticed while we sleep.
    m_sleeping.store(true);
    bool pending;
    {
        std::lock_guard<std::mutex> lk(m_mx);
        pending = m_pending;
    }
    int r = 0;
    if (!pending && !Interrupted()) {
        do
            r = poll(p, n, timeoutMs);
        while (r < 0 && errno == EINTR);
    }
    m_sleeping.store(false);
    if (r < 0)
        return WAIT_FAIL;
    int res = pending ? WAIT_WAKE : WAIT_TIMEOUT;
    if (r > 0 && m_wakeFd >= 0 && (p[0].revents & POLLIN)) {
        uint64_t v;
        [[maybe_unused]] ssize_t rr = ::read(m_wakeFd, &v, sizeof v);
        res |= WAIT_WAKE;
    }
    if (r > 0 && fd >= 0) {
        // Queued input wins over a hang-up, so the last bytes can be read before the failure is
        // reported.
        if (p[ioIndex].revents & POLLIN)
            res |= WAIT_INPUT;
        else if (p[ioIndex].revents & (POLLERR | POLLHUP | POLLNVAL | POLLRDHUP))
            res |= WAIT_FAIL;
    }
    return res;
}
