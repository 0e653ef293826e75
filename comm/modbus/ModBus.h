// The Modbus master: owns the link settings, opens one of four transports (RTU,
// ASCII, TCP, USB), runs one worker thread per open link that drives it, and
// offers one blocking ask per transaction. Every exchange with the controller
// passes through ModbusMasterAsk. On TCP the asking thread runs the exchange
// itself while the line is free; the worker then only watches the idle socket.
#pragma once

#include "comm/modbus/ModbusAscii.h"
#include "comm/modbus/ModbusRtu.h"
#include "comm/modbus/ModbusTcp.h"
#include "comm/modbus/ModbusTypes.h"
#include "comm/modbus/ModbusUsb.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Decides whether a reply PDU answers the request; 0 accepts, anything else is
// the transaction's (exception) result code. Runs on the thread that runs the
// exchange: the worker, or on TCP the asking thread.
using ModbusReplyCheckFn = uint8_t (*)(const uint8_t* pdu, uint16_t* len, StrModbusReq* req);

// Turns a serial port number into a device path ("" when there is none).
using ComPortResolver = std::function<std::string(int port)>;

class CModBus
{
public:
    CModBus();
    // Closes the link. A derived class closes it in its own destructor first,
    // so that its hooks are not called half-destroyed.
    virtual ~CModBus();
    CModBus(const CModBus&) = delete;
    CModBus& operator=(const CModBus&) = delete;

    // One transaction with `retries` extra attempts; fills the reply fields and
    // the result code of req. Never reports MB_OK on failure.
    virtual bool ModbusMasterAsk(StrModbusReq& req, int retries);
    // After a TCP connect; the result is ignored.
    virtual bool OnConnected(int socketFd);
    // When the worker ends and at the end of every close; may run on the worker.
    virtual void OnClosed();
    virtual void CloseLink();
    // Opens the link with these settings: MB_OK or a result code.
    virtual int OpenLink(const LinkSettings& settings);
    virtual bool IsLinkOpen();
    // Takes the transport's last result code; MB_ERR_NOT_OPEN without a transport.
    virtual int GetLastError();
    // Report after each transaction (reset: the call made at every open).
    virtual void OnAskDone(int retriesUsed, bool success, bool reset, uint8_t code);

    // Response time-out of the open link for the next asks; true without a link.
    bool SetResponseTimeout(uint32_t ms);
    void SetReplyCheck(ModbusReplyCheckFn check);
    // Response time-out of the open link's transport now (0 without a link).
    uint32_t ResponseTimeout();
    // Clears the master's copy of the last request (after one that carried a secret).
    void ForgetRequest();

    LinkSettings& Settings() { return m_settings; }
    const LinkSettings& Settings() const { return m_settings; }
    bool IsPlcOnLine() const { return m_onLine.load(); }
    void SetPlcOnLine(bool on) { m_onLine.store(on); }
    // The lock that serialises opens, closes, asks and settings changes.
    std::recursive_mutex& AskLock() { return m_askLock; }

    // Settings of the open link (those given to the last open).
    const LinkSettings& OpenSettings() const { return m_linkSettings; }

    // Where serial lines come from (tests put a stand-in there) and how port
    // numbers become device paths when the settings hold no path (by default
    // the machine's numbered port list).
    void SetSerialFactory(SerialFactory factory);
    void SetComPortResolver(ComPortResolver resolver);
    // Why the last open failed, for messages ("" after a good open).
    std::string LastOpenError() const;
    // The serial device the last serial open tried ("" when it had none).
    std::string LastOpenPath() const;

    // Result of the last reply check run by any master.
    static uint8_t LastCheckResult();

protected:
    int OpenSerial(uint32_t type, uint8_t station, int port, const std::string& path, uint32_t baud,
                   uint8_t parity, uint32_t timeoutMs);
    int OpenTcp(const std::string& host, uint16_t port, uint32_t connectMs, uint32_t responseMs);
    int OpenUsb(const std::string& path, uint32_t responseMs, uint32_t usbMs);

private:
    bool CreateWorker();
    void WorkerMain();
    int Poll();
    void OnFrame(CModBusBase* t);
    // A frame, a reply checked or a request sent, for the transaction in progress.
    void OnTransactionEvent(CModBusBase* t, uint32_t ev);
    // Hands the request to the worker.
    void LoadRequest(const StrModbusReq& req, CModBusBase* t);
    // Copies the request for the transaction and marks it busy.
    void PrepareRequest(const StrModbusReq& req, CModBusBase* t);
    enum class Attempt { Done, TimedOut, Closed, Handed };
    // Runs one attempt on the asking thread while it holds the line: Done (the
    // result is in the mailbox), TimedOut (the asker's limit passed), Closed
    // (the link ended), or Handed when the worker is still busy with the line
    // and takes the request.
    Attempt AskOnThisThread(const StrModbusReq& req, CModBusBase* t);
    void FollowAsker();
    bool StartTransport(CModBusBase* t);
    void StopTransport(CModBusBase* t);
    // Gives up the pending transaction; true when the worker has dropped it.
    bool GiveUp(CModBusBase* t);
    // Stops the worker and waits up to maxMs for it to end; true when it ended.
    bool StopWorker(int maxMs);
    WorkerState GetWorkerState();
    void SetWorkerState(WorkerState s);
    // The serial transport of a link type; nullptr for another type.
    CModbusSerial* SerialTransport(uint32_t type);
    void JoinEndedWorker();

    LinkSettings m_settings;
    LinkSettings m_linkSettings;
    std::atomic<bool> m_onLine {false};
    std::atomic<bool> m_open {false};

    // The current transaction; the worker works on its own copy of the request.
    uint8_t m_station = 0;
    uint32_t m_linkType = MB_MODE_RTU;
    std::atomic<CModBusBase*> m_transport {nullptr};
    uint8_t m_func = 0;
    uint16_t m_reqLen = 0;
    StrModbusReq m_txReq;

    std::atomic<int> m_askerCpu {-1};  // processor of the thread that asked last
    int m_workerCpu = -1;              // processor the worker is bound to (worker only)

    std::atomic<ModbusReplyCheckFn> m_check {nullptr};
    std::thread m_worker;
    WorkerState m_state = WorkerState::None;
    std::mutex m_stateLock;
    std::recursive_mutex m_askLock;
    std::atomic<TransportState> m_tstate {TransportState::None};

    CModbusRTU m_rtu;
    CModBusAscii m_ascii;
    CModbusTCP m_tcp;
    CModbusUSB m_usb;
    ComPortResolver m_resolver;
    std::string m_openError;
    std::string m_openPath;
};
