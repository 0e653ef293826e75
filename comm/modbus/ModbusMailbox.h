// The one-slot mailbox between the master and the worker of one transport, the
// transaction's result fields, the lock of the line, and the waits on both
// sides: the asking thread sleeps until the transaction ends; the worker sleeps
// in poll() on its port or socket and on the mailbox's wake-up descriptor.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class ModbusMailbox
{
public:
    ModbusMailbox();
    ~ModbusMailbox();
    ModbusMailbox(const ModbusMailbox&) = delete;
    ModbusMailbox& operator=(const ModbusMailbox&) = delete;

    // Posts an event; a newer one replaces an unread one, except that a pending
    // send (a request waiting to go out) is never replaced.
    void Post(uint32_t code);
    // Hands out the pending event, if any.
    bool Take(uint32_t& code);
    void Clear();
    bool HasPending();

    // Whoever touches the port or socket holds this: the worker while it runs a
    // transaction or looks at the idle line, or an asker that runs its
    // transaction on its own thread.
    std::mutex& LineLock() { return m_line; }

    // The transaction's result fields (written by the worker, polled by the asker).
    void SetBusy() { m_busy.store(true, std::memory_order_release); }
    // Stores the result code, sets the error flag when it is not 0, clears busy
    // and wakes the asker.
    void Finish(int code);
    void ClearBusy();
    // Takes the last result code and clears it and the error flag.
    int TakeResult();
    bool IsBusy() const { return m_busy.load(std::memory_order_acquire); }
    bool HasError() const { return m_error.load(std::memory_order_acquire); }
    int PeekResult() const { return m_result.load(std::memory_order_acquire); }

    // Asking thread: sleeps until the transaction is no longer busy, the link
    // closed (*open false) or the deadline passed. True when no longer busy.
    bool WaitDone(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* open);
    // Wakes the asking thread and the worker.
    void NotifyAll();
    // Wakes the worker out of its poll().
    void Wake();
    // Wakes the worker only when it sleeps (or is about to).
    void WakeIfSleeping();

    // Worker: what ended a wait.
    enum { WAIT_TIMEOUT = 0, WAIT_INPUT = 1, WAIT_WAKE = 2, WAIT_FAIL = 4 };
    // Sleeps in poll() on fd (-1: none) and the wake-up descriptor, at most
    // timeoutMs (-1: until something happens). With `input` false only a
    // failure of fd (hang-up, error) ends the wait early.
    int WaitIo(int fd, int timeoutMs, bool input = true);
    // Worker, holding the line lock: lets go of the line and sleeps until a
    // wake-up or until the peer of fd hangs up or fails (input alone does not
    // end the wait: an asker may be reading it), then takes the line back.
    int WaitIdleLine(int fd);

    // Requests from other threads: give up the pending transaction; stop.
    std::atomic<bool> abandon {false};
    std::atomic<bool> stopping {false};
    bool Interrupted() const { return abandon.load() || stopping.load(); }

private:
    int WaitEvents(int fd, int timeoutMs, short events);

    std::mutex m_line;
    std::mutex m_mx;
    std::condition_variable m_cv;
    uint32_t m_code = 0;
    bool m_pending = false;
    std::atomic<int> m_result {0};
    std::atomic<bool> m_error {false};
    std::atomic<bool> m_busy {false};
    std::atomic<bool> m_sleeping {false};
    int m_wakeFd = -1;
};
