/*
 * Carries Modbus requests over a serial, TCP or USB transport, one transaction at a time. OpenLink
 * prepares the transport and starts a worker thread; ModbusMasterAsk then either runs the exchange
 * on the caller's thread or posts it to the worker and waits. In both cases OnTransactionEvent
 * leads from the sent request over the received frame to the reply check, and Finish ends the
 * transaction with a result code. The ask lock keeps asks, opening and closing apart, while the
 * mailbox's line lock keeps worker and asker from using the transport together.
 */
#include "comm/modbus/ModBus.h"

#include "support/digest/SecureZero.h"
#include "support/host/Host.h"
#include "support/serial/ComPorts.h"

#include <chrono>
#include <cstring>
#include <pthread.h>
#include <sched.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long an asker waits for one attempt, and the open for the worker to start.
constexpr auto kAttemptWait = std::chrono::milliseconds(4000);
constexpr auto kStartWait = std::chrono::milliseconds(3000);
// How long GiveUp waits for the worker to drop a transaction.
constexpr auto kGiveUpWait = std::chrono::milliseconds(1000);

// One value for the whole process: with several link objects it holds the code of whichever
// checked a reply last.
std::atomic<uint8_t> g_lastCheckResult {0};

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

uint8_t CModBus::LastCheckResult() { return g_lastCheckResult.load(); }

CModBus::CModBus() = default;

CModBus::~CModBus()
{
    // CloseLink waits about 2 s. If the worker is still running then, it gets a longer wait and
    // finally a join without limit, because destroying a joinable std::thread ends the program.
    CloseLink();
    if (m_worker.joinable()) {
        StopWorker(60000);
        if (m_worker.joinable())
            m_worker.join();
    }
}

bool CModBus::OnConnected(int) { return true; }
void CModBus::OnClosed() {}
void CModBus::OnAskDone(int, bool, bool, uint8_t) {}

void CModBus::SetReplyCheck(ModbusReplyCheckFn check)
{
    // Taking the ask lock means the check cannot change in the middle of another thread's
    // transaction.
    std::lock_guard<std::recursive_mutex> lk(m_askLock);
    m_check.store(check);
}

void CModBus::SetSerialFactory(SerialFactory factory)
{
    std::lock_guard<std::recursive_mutex> lk(m_askLock);
    m_rtu.SetSerialFactory(factory);
    m_ascii.SetSerialFactory(factory);
}

void CModBus::SetComPortResolver(ComPortResolver resolver)
{
    std::lock_guard<std::recursive_mutex> lk(m_askLock);
    m_resolver = std::move(resolver);
}

std::string CModBus::LastOpenError() const { return m_openError; }
std::string CModBus::LastOpenPath() const { return m_openPath; }

bool CModBus::IsLinkOpen()
{
    // An ask on another thread holds this lock, so the answer may come only after that ask has
    // ended.
    std::lock_guard<std::recursive_mutex> lk(m_askLock);
    return m_open.load();
}

int CModBus::GetLastError()
{
    CModBusBase* t = m_transport.load();
    return t ? t->TakeResult() : MB_ERR_NOT_OPEN;
}

bool CModBus::SetResponseTimeout(uint32_t ms)
{
    std::lock_guard<std::recursive_mutex> lk(m_askLock);
    CModBusBase* t = m_transport.load();
    // Without a transport there is nothing to set; each open brings its own timeout in its
    // settings.
    return t ? t->SetTimeout(ms) : true;
}

uint32_t CModBus::ResponseTimeout()
{
    std::lock_guard<std::recursive_mutex> lk(m_askLock);
    CModBusBase* t = m_transport.load();
    return t ? t->GetTimeout() : 0;
}

void CModBus::ForgetRequest()
{
    std::lock_guard<std::recursive_mutex> lk(m_askLock);
    // The buffer holds the request at its start and the last reply at its end, so both are wiped.
    SecureZero(m_txReq.pdu, sizeof m_txReq.pdu);
}

WorkerState CModBus::GetWorkerState()
{
    std::lock_guard<std::mutex> lk(m_stateLock);
    return m_state;
}

void CModBus::SetWorkerState(WorkerState s)
{
    std::lock_guard<std::mutex> lk(m_stateLock);
    m_state = s;
}

void CModBus::JoinEndedWorker()
{
    // Joins only after the worker has reported None, so the wait covers no more than its last
    // steps.
    if (m_worker.joinable() && GetWorkerState() == WorkerState::None)
        m_worker.join();
}

CModbusSerial* CModBus::SerialTransport(uint32_t type)
{
    if (type == MB_MODE_RTU)
        return &m_rtu;
    if (type == MB_MODE_ASCII)
        return &m_ascii;
    return nullptr;
}

// ---- asking ----

void CModBus::LoadRequest(const StrModbusReq& req, CModBusBase* t)
{
    // Remembered for FollowAsker, which moves the worker to this processor before it sends.
    m_askerCpu.store(sched_getcpu(), std::memory_order_relaxed);
    PrepareRequest(req, t);
    ModbusMailbox& mb = t->Mailbox();
    mb.Post(MB_EV_SEND);
    mb.WakeIfSleeping();
}

void CModBus::PrepareRequest(const StrModbusReq& req, CModBusBase* t)
{
    // Works on a copy, so every retry sends the caller's request unchanged even though replies are
    // written into the copy's buffer.
    m_txReq = req;
    m_txReq.replyLen = 0;
    m_txReq.replyStation = 0;
    m_txReq.replyPdu = nullptr;
    m_txReq.replyCopy = nullptr;
    m_txReq.result = 0;
    m_station = req.station;
    m_func = req.pdu[0];
    m_reqLen = req.reqLen;
    t->SetExpectedLength(req.expLen);
    ModbusMailbox& mb = t->Mailbox();
    // Must come before MB_EV_SEND is posted: Poll ignores that event when no transaction is marked
    // busy.
    mb.SetBusy();
    // Removes a result left by an earlier attempt, so that HasError speaks of this attempt only.
    mb.TakeResult();
}

CModBus::Attempt CModBus::AskOnThisThread(const StrModbusReq& req, CModBusBase* t)
{
    ModbusMailbox& mb = t->Mailbox();
    // The worker holds the line only while it looks at the idle socket or
    // closes it: this waits a moment at most.
    std::lock_guard<std::mutex> line(mb.LineLock());
    // Checked again under the line lock, because the worker may have closed the transport since
    // the caller looked. WorkerMain closes it under the same lock.
    if (!m_open.load() || m_transport.load() != t)
        return Attempt::Closed;
    // Something is still under way on the worker: it takes this request too.
    if (mb.IsBusy() || mb.abandon.load() || mb.HasPending())
        return Attempt::Handed;
    PrepareRequest(req, t);
    const auto deadline = SteadyClock::now() + kAttemptWait;
    t->SetOnAsker(true, static_cast<uint32_t>(kAttemptWait.count()));
    t->DiscardStaleInput();
    if (t->Send(m_station, m_txReq.pdu, m_reqLen) != 0)
        t->Finish(MB_ERR_NO_REPLY);
    uint32_t ev;
    // Handling one event may post the next, such as the execute event after a frame, so this runs
    // until the transaction is finished or no event is left.
    while (t->IsBusy() && mb.Take(ev))
        OnTransactionEvent(t, ev);
    // Nothing else can come: the exchange ran inside Send.
    if (t->IsBusy())
        t->Finish(MB_ERR_NO_REPLY);
    t->SetOnAsker(false);
    // Counts as timed out only when the time is used up and the attempt failed: a good reply after
    // 4100 ms is still Done.
    return SteadyClock::now() >= deadline && mb.HasError() ? Attempt::TimedOut : Attempt::Done;
}

bool CModBus::GiveUp(CModBusBase* t)
{
    // Only a running worker clears the abandon flag; without one the wait below could not succeed.
    if (!m_open.load() || GetWorkerState() != WorkerState::Running)
        return false;
    ModbusMailbox& mb = t->Mailbox();
    mb.abandon.store(true);
    mb.Wake();
    // The worker drops the transaction and clears the flag; it may be busy for
    // a moment in a write, so look again every millisecond.
    const auto until = SteadyClock::now() + kGiveUpWait;
    while (mb.abandon.load() && SteadyClock::now() < until && m_open.load())
        SleepMs(1);
    // True means the worker has let go of the transaction, so the caller may read the reply fields
    // of m_txReq.
    return !mb.abandon.load();
}

// Makes one attempt plus up to `retries` more, so a value of 2 allows three. Only attempts that
// finish with an error are repeated; a timeout or a closed link ends the ask at once. The ask lock
// is held throughout, so other askers queue behind all the retries.
bool CModBus::ModbusMasterAsk(StrModbusReq& req, int retries)
{
    std::lock_guard<std::recursive_mutex> lk(m_askLock);
    if (!m_open.load()) {
        Host().OutputLine(wxString::FromUTF8("通讯未打开"));
        req.result = MB_ERR_NOT_OPEN;
        return false;
    }
    req.result = 0;
    CModBusBase* t = m_transport.load();
    if (!t) {
        req.result = MB_ERR_NOT_OPEN;
        return false;
    }
    // An empty request is refused because PrepareRequest takes the function code from pdu[0]; the
    // upper limits keep the lengths within the PDU buffer.
    if (req.reqLen == 0 || req.reqLen > MB_MAX_PDU || req.expLen > MB_PDU_AREA) {
        req.result = MB_ERR_NO_REPLY;
        return false;
    }
    ModbusMailbox& mb = t->Mailbox();
    // An earlier transaction that was given up may still be winding down.
    if (mb.IsBusy() || mb.abandon.load()) {
        const auto until = SteadyClock::now() + kAttemptWait;
        // Waits in slices of at most 10 ms, so the abandon flag and the link state are looked at
        // again as well as the busy state.
        while ((mb.IsBusy() || mb.abandon.load()) && m_open.load() && SteadyClock::now() < until)
            mb.WaitDone(std::min(until, SteadyClock::now() + std::chrono::milliseconds(10)), &m_open);
        if (mb.IsBusy() || mb.abandon.load()) {
            req.result = MB_ERR_STATE;
            return false;
        }
    }

    int used = 0;
    int code = 0;
    int lastFailed = 0;
    bool ok = false;
    bool replyValid = true;
    for (;;) {
        if (!m_open.load()) {
            code = MB_ERR_NO_REPLY;
            replyValid = false;
            break;
        }
        // A transport that exchanges inside Send runs the transaction on this
        // thread: no hand-over to the worker and back.
        const Attempt here = t->ExchangesInSend() ? AskOnThisThread(req, t) : Attempt::Handed;
        // Not retried: the attempt has already used its full 4000 ms.
        if (here == Attempt::TimedOut) {
            mb.TakeResult();
            code = MB_ERR_TIMEOUT;
            break;
        }
        if (here == Attempt::Closed) {
            code = MB_ERR_NO_REPLY;
            replyValid = false;
            break;
        }
        if (here == Attempt::Handed) {
            LoadRequest(req, t);
            if (!mb.WaitDone(SteadyClock::now() + kAttemptWait, &m_open)) {
                code = MB_ERR_TIMEOUT;
                // If the worker does not let go in time it may still write to m_txReq, so the
                // reply fields are then left alone.
                replyValid = GiveUp(t);
                break;
            }
        }
        if (!mb.HasError()) {
            ok = true;
            break;
        }
        code = mb.TakeResult();
        // The attempt failed, and 0 would read as success.
        if (code == 0)
            code = MB_ERR_NO_REPLY;
        // Kept so that a success after a retry still reports what went wrong. If the first attempt
        // fails with MB_ERR_CHECKSUM and the second works, OnAskDone gets 1 retry, ok and
        // MB_ERR_CHECKSUM, while req.result is 0.
        lastFailed = code;
        if (used < retries) {
            ++used;
            continue;
        }
        break;
    }

    OnAskDone(used, ok, false, static_cast<uint8_t>(ok ? lastFailed : code));

    req.result = ok ? 0 : code;
    req.replyLen = 0;
    req.replyStation = 0;
    req.replyPdu = nullptr;
    req.replyCopy = nullptr;
    // A reply is handed over even when the ask failed, for example an exception answer.
    if (replyValid && m_txReq.replyLen > 0 && m_txReq.replyLen <= MB_PDU_AREA) {
        const int n = m_txReq.replyLen;
        req.replyLen = m_txReq.replyLen;
        req.replyStation = m_txReq.replyStation;
        req.replyPdu = m_txReq.replyPdu;
        // The reply sits at the end of the buffer: 5 bytes occupy the last 5 of MB_PDU_AREA.
        // replyCopy points into the caller's own request, while replyPdu points to where the
        // transport received it.
        std::memcpy(req.pdu + MB_PDU_AREA - n, m_txReq.pdu + MB_PDU_AREA - n, static_cast<size_t>(n));
        req.replyCopy = req.pdu + MB_PDU_AREA - n;
    }
    // The pause is taken with the ask lock held, so it also delays requests from other threads.
    if (m_linkSettings.Timer2Frame)
        SleepMs(m_linkSettings.Timer2Frame);
    return ok;
}

// ---- opening and closing ----

int CModBus::OpenLink(const LinkSettings& settings)
{
    std::lock_guard<std::recursive_mutex> lk(m_askLock);
    // The third argument tells an open from a finished ask.
    OnAskDone(0, true, true, 0);
    if (GetWorkerState() != WorkerState::None)
        return MB_ERR_WORKER_BUSY;
    // An ended worker must be joined first, because assigning a new thread to a joinable
    // std::thread ends the program.
    if (m_worker.joinable())
        m_worker.join();
    m_openError.clear();
    m_openPath.clear();
    m_linkSettings = settings;

    int r;
    switch (settings.eMode) {
    case MB_MODE_TCP:
        r = OpenTcp(settings.m_sHost, settings.m_wPort, settings.m_dwTimeOut, settings.TimerOutRec);
        break;
    case MB_MODE_USB:
        r = OpenUsb(settings.usbpath, settings.TimerOutRec, settings.m_UsbdwTimeOut);
        break;
    default: {
        std::string path = settings.m_sComPath;
        // A path in the settings wins; then the resolver is asked, if one is set, and otherwise
        // the port list.
        if (path.empty())
            path = m_resolver ? m_resolver(settings.ucPort)
                              : ComPorts_PathOf(settings.ucPort).utf8_string();
        m_openPath = path;
        r = OpenSerial(settings.eMode, settings.nSlaveUid, settings.ucPort, path, settings.ulBaudRate,
                       settings.eParity, settings.TimerOutRec);
        break;
    }
    }
    if (r != 0)
        return r;

    CModBusBase* t = m_transport.load();
    if (!CreateWorker()) {
        // WorkerMain normally closes the transport. As it never ran, the port is closed here.
        StopTransport(t);
        if (m_tstate.load() == TransportState::Prepared)
            t->Stop();
        t->PortClose();
        SetWorkerState(WorkerState::None);
        m_transport.store(nullptr);
        m_openError = "the link's worker thread could not be started";
        return MB_ERR_NO_WORKER;
    }
    t->PostEvent(MB_EV_READY);
    t->Mailbox().Wake();
    // The Open functions marked the transport busy, and Poll clears that on the ready event, so
    // this waits until the worker is really running. m_open is still false at this point, so null
    // is passed instead of it.
    if (!t->Mailbox().WaitDone(SteadyClock::now() + kStartWait, nullptr)) {
        // The worker never took the ready event: give up on this open.
        StopWorker(2000);
        m_openError = "the link's worker thread did not start";
        return MB_ERR_NO_WORKER;
    }
    // Set last, so asks are refused until the worker has answered.
    m_open.store(true);
    return 0;
}

int CModBus::OpenSerial(uint32_t type, uint8_t station, int port, const std::string& path, uint32_t baud,
                        uint8_t parity, uint32_t timeoutMs)
{
    // Address 0 is the Modbus broadcast, which no station answers, so it cannot be the link's
    // partner.
    if (station == 0)
        return MB_ERR_SETTINGS;
    CModbusSerial* t = SerialTransport(type);
    if (!t) {
        m_transport.store(nullptr);
        return MB_ERR_SETTINGS;
    }
    // The transport objects are reused, and StopWorker leaves the stopping flag set on the
    // mailbox.
    t->Mailbox().abandon.store(false);
    t->Mailbox().stopping.store(false);
    t->SetTimeout(timeoutMs);
    if (path.empty()) {
        m_openError = "no serial device for port " + std::to_string(port);
        m_transport.store(nullptr);
        return MB_ERR_PORT;
    }
    const int r = t->PortOpen(0, path, baud, parity);
    if (r != 0) {
        m_openError = t->OpenError();
        m_transport.store(nullptr);
        return r;
    }
    t->TakeResult();
    // Stays busy until the worker has handled the ready event that OpenLink posts.
    t->Mailbox().SetBusy();
    t->Mailbox().Clear();
    m_linkType = type;
    m_transport.store(t);
    m_tstate.store(TransportState::Prepared);
    return 0;
}

int CModBus::OpenTcp(const std::string& host, uint16_t port, uint32_t connectMs, uint32_t responseMs)
{
    CModbusTCP* t = &m_tcp;
    t->Mailbox().abandon.store(false);
    t->Mailbox().stopping.store(false);
    const int r = t->Connect(host, port, connectMs, responseMs);
    if (r != 0) {
        m_openError = host + ":" + std::to_string(port) + ": " + t->OpenError();
        m_transport.store(nullptr);
        m_tstate.store(TransportState::Prepared);
        return r;
    }
    OnConnected(t->Socket());
    t->Mailbox().SetBusy();
    t->TakeResult();
    t->Mailbox().Clear();
    m_linkType = MB_MODE_TCP;
    m_transport.store(t);
    m_tstate.store(TransportState::Prepared);
    return 0;
}

int CModBus::OpenUsb(const std::string& path, uint32_t responseMs, uint32_t usbMs)
{
    CModbusUSB* t = &m_usb;
    t->Mailbox().abandon.store(false);
    t->Mailbox().stopping.store(false);
    const int r = t->Connect(path, responseMs, usbMs);
    if (r != 0) {
        m_openError = "USB device " + path + " not opened";
        m_transport.store(nullptr);
        m_tstate.store(TransportState::Prepared);
        return r;
    }
    t->Mailbox().SetBusy();
    t->TakeResult();
    t->Mailbox().Clear();
    m_linkType = MB_MODE_USB;
    m_transport.store(t);
    m_tstate.store(TransportState::Prepared);
    return 0;
}

bool CModBus::StopWorker(int maxMs)
{
    CModBusBase* t = m_transport.load();
    bool ended;
    {
        // Test and change share one lock. Otherwise a worker ending in between would have its None
        // overwritten by StopRequested, and OpenLink would refuse every later open.
        std::lock_guard<std::mutex> sl(m_stateLock);
        ended = m_state == WorkerState::None;
        if (!ended)
            m_state = WorkerState::StopRequested;
    }
    if (ended) {
        JoinEndedWorker();
        return true;
    }
    if (t) {
        t->Mailbox().stopping.store(true);
        t->Mailbox().NotifyAll();
    }
    // Short steps first: a worker that is idle ends within a millisecond or two.
    for (int waited = 0; waited < maxMs;) {
        if (GetWorkerState() == WorkerState::None)
            break;
        // With maxMs at 2000 this makes 40 steps of 1 ms and then 98 of 20 ms.
        const int step = waited < 40 ? 1 : 20;
        SleepMs(step);
        waited += step;
    }
    // The worker goes on ending by itself; until it has, OpenLink answers MB_ERR_WORKER_BUSY.
    if (GetWorkerState() != WorkerState::None)
        return false;
    if (m_worker.joinable())
        m_worker.join();
    return true;
}

void CModBus::CloseLink()
{
    // An ask on another thread keeps this lock until it returns, so the close waits for it.
    std::lock_guard<std::recursive_mutex> lk(m_askLock);
    m_open.store(false);
    if (CModBusBase* t = m_transport.load())
        t->Mailbox().NotifyAll();
    StopWorker(100 * 20);
    // WorkerMain calls OnClosed as well, so one close can run it twice and on two threads.
    OnClosed();
}

// ---- the worker ----

bool CModBus::CreateWorker()
{
    // Set before the thread starts; set afterwards, it could overwrite the None of a worker that
    // ended at once.
    SetWorkerState(WorkerState::Running);
    // Matches no processor, so the first request handed to the new worker tries to move it.
    m_workerCpu = -1;
    try {
        m_worker = std::thread(&CModBus::WorkerMain, this);
    } catch (...) {
        SetWorkerState(WorkerState::None);
        return false;
    }
    return true;
}

bool CModBus::StartTransport(CModBusBase* t)
{
    if (m_tstate.load() != TransportState::Prepared)
        return false;
    t->Start();
    m_tstate.store(TransportState::Started);
    return true;
}

void CModBus::StopTransport(CModBusBase* t)
{
    if (m_tstate.load() == TransportState::Started) {
        t->Stop();
        m_tstate.store(TransportState::Prepared);
    }
}

void CModBus::WorkerMain()
{
    CModBusBase* t = m_transport.load();
    if (t && StartTransport(t)) {
        for (;;) {
            // Any value but 0 from Poll ends the link, as a stop request does.
            if (Poll() != 0 || GetWorkerState() == WorkerState::StopRequested)
                break;
        }
    }
    // Cleared before the line lock is taken, so no new ask starts while the transport closes.
    m_open.store(false);
    if (t) {
        // An asker running its own transaction ends it before the line closes.
        std::lock_guard<std::mutex> line(t->Mailbox().LineLock());
        StopTransport(t);
        if (m_tstate.load() == TransportState::Prepared)
            t->Stop();
        t->PortClose();
        // An unfinished transaction ends with the link.
        if (t->IsBusy())
            t->Finish(MB_ERR_NO_REPLY);
        t->Mailbox().abandon.store(false);
        // Cleared under the line lock, so an asker waiting for that lock finds the transport gone
        // and reports Closed.
        m_transport.store(nullptr);
    }
    m_transport.store(nullptr);
    if (t)
        t->Mailbox().NotifyAll();
    SetWorkerState(WorkerState::None);
    // OpenLink and CloseLink may join this thread while they hold the ask lock, so OnClosed must
    // not wait for that lock here.
    OnClosed();
}

void CModBus::FollowAsker()
{
    // The hand-over to the worker and back costs least when both threads share
    // a processor: the worker moves to the asker's (best effort).
    const int cpu = m_askerCpu.load(std::memory_order_relaxed);
    // Nothing to do when the processor is unknown (-1) or already the worker's, which saves a
    // system call per request; a number beyond the fixed-size set cannot be expressed.
    if (cpu < 0 || cpu == m_workerCpu || cpu >= CPU_SETSIZE)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    // The new processor is noted only on success, so a failed move is tried again with the next
    // request.
    if (pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0)
        m_workerCpu = cpu;
}

int CModBus::Poll()
{
    CModBusBase* t = m_transport.load();
    if (!t || m_tstate.load() != TransportState::Started)
        return MB_ERR_STATE;
    ModbusMailbox& mb = t->Mailbox();
    std::lock_guard<std::mutex> line(mb.LineLock());
    // Looked at before any event, so a given-up transaction is dropped before its late events are
    // handled. The flag is cleared last, because GiveUp takes that as the sign that the
    // transaction is over.
    if (mb.abandon.load()) {
        t->Abandon();
        if (t->IsBusy())
            t->Finish(MB_ERR_TIMEOUT);
        mb.abandon.store(false);
        mb.NotifyAll();
        return 0;
    }
    uint32_t ev;
    // No event is not an error: the loop in WorkerMain checks for a stop request and comes back.
    if (!t->GetEvent(ev))
        return 0;
    switch (ev) {
    case MB_EV_READY:
        // Ends the wait in OpenLink.
        mb.ClearBusy();
        break;
    case MB_EV_FRAME:
    case MB_EV_EXECUTE:
    case MB_EV_SENT:
        OnTransactionEvent(t, ev);
        break;
    case MB_EV_SEND:
        // The transaction may have ended before its send event was reached; sending now would put
        // an unwanted request on the line.
        if (!t->IsBusy())
            break;
        FollowAsker();
        t->DiscardStaleInput();
        // Given up while the line settled: the next round drops the transaction.
        if (mb.Interrupted())
            break;
        if (t->Send(m_station, m_txReq.pdu, m_reqLen) != 0)
            t->Finish(MB_ERR_NO_REPLY);
        break;
    case MB_EV_IOFAIL:
        // Leaves the loop in WorkerMain, which closes the port and ends an unfinished transaction
        // with MB_ERR_NO_REPLY.
        return MB_EV_IOFAIL;
    default:
        break;
    }
    return 0;
}
void CModBus::OnTransactionEvent(CModBusBase* t, uint32_t ev)
{
    // Events that arrive after Finish belong to a transaction that is already over.
    if (!t->IsBusy())
        return;
    switch (ev) {
    case MB_EV_FRAME:
        OnFrame(t);
        break;
    case MB_EV_EXECUTE: {
        ModbusReplyCheckFn check = m_check.load();
        // The check gets the address of a local copy, so changing the length through it does not
        // alter the reply length handed to the asker.
        uint16_t len = m_txReq.replyLen;
        // Without a check function the reply counts as failed, not as accepted unread.
        const uint8_t code = check ? check(m_txReq.replyPdu, &len, &m_txReq)
                                   : static_cast<uint8_t>(MB_ERR_NO_CHECK);
        g_lastCheckResult.store(code);
        t->Finish(code);
        break;
    }
    case MB_EV_SENT:
        // A broadcast to station 0 gets no answer, so the transaction succeeds after a pause of 30
        // ms; for other stations the receiver is switched on and a frame is awaited.
        if (m_station != 0) {
            t->EnableReceiver();
        } else {
            SleepMs(30);
            t->Finish(0);
        }
        break;
    default:
        break;
    }
}

void CModBus::OnFrame(CModBusBase* t)
{
    uint8_t station = 0;
    const uint8_t* pdu = nullptr;
    uint16_t len = 0;
    const int r = t->Receive(station, pdu, len);
    if (r == MB_FRAME_SHORT) {
        t->Finish(MB_ERR_NO_REPLY);
        return;
    }
    if (r != MB_FRAME_OK) {
        t->Finish(MB_ERR_CHECKSUM);
        return;
    }
    // Must precede the copy below, whose target offset MB_PDU_AREA - len would fall before the
    // buffer for a longer reply.
    if (len == 0 || len > MB_PDU_AREA || !pdu) {
        t->Finish(MB_ERR_NO_REPLY);
        return;
    }
    // Recorded before station and function are judged, so the asker can also see a reply that is
    // refused.
    m_txReq.replyStation = station;
    m_txReq.replyLen = len;
    m_txReq.replyPdu = pdu;
    std::memcpy(m_txReq.pdu + MB_PDU_AREA - len, pdu, len);
    m_txReq.replyCopy = m_txReq.pdu + MB_PDU_AREA - len;

    // The function codes are then compared without bit 7, which marks an exception: 0x83 still
    // answers a 0x03 request and goes on to the exception branch.
    if (station != m_station) {
        t->Finish(MB_ERR_STATION);
    } else if ((pdu[0] & 0x7F) != (m_func & 0x7F)) {
        // Not the answer to this request (a late reply, noise): keep listening
        // where the line allows it, else count it as a bad reply.
        if (!t->ResumeListening())
            t->Finish(MB_ERR_NO_REPLY);
    } else if (pdu[0] & 0x80) {
        // An exception code of 0 would read as success.
        t->Finish(len >= 2 && pdu[1] != 0 ? static_cast<int>(pdu[1]) : static_cast<int>(MB_ERR_NO_REPLY));
    } else {
        // The reply check runs as its own event, picked up by whichever thread drives this
        // transaction, the worker or the asker.
        t->PostEvent(MB_EV_EXECUTE);
    }
}
