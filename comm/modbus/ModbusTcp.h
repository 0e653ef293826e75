// Modbus TCP over one client socket: MBAP header (transaction id, protocol 0,
// length, unit) and the PDU. The whole exchange runs inside Send, on the worker
// or on the asking thread; the idle worker watches the socket for a hang-up.
#pragma once

#include "comm/modbus/ModbusBase.h"

class CModbusTCP : public CModBusBase
{
public:
    CModbusTCP() : CModBusBase(kTcpFraming) {}
    ~CModbusTCP() override;

    // Connects within connectMs: 0 or MB_ERR_PORT.
    int Connect(const std::string& host, uint16_t port, uint32_t connectMs, uint32_t responseMs);
    int Send(uint8_t station, const uint8_t* pdu, uint16_t len) override;
    int Receive(uint8_t& station, const uint8_t*& pdu, uint16_t& len) override;
    bool GetEvent(uint32_t& ev) override;
    // The socket waits in whole seconds: below 1000 ms 1 s, else rounded up.
    bool SetTimeout(uint32_t ms) override;
    void Stop() override;
    void PortClose() override;
    void Abandon() override;
    bool ExchangesInSend() const override { return true; }

    int Socket() const { return m_sock; }
    uint16_t TransactionId() const { return m_tid; }
    uint32_t SocketTimeoutSeconds() const { return m_sockSeconds.load(); }
    static uint32_t SecondsFor(uint32_t ms) { return ms < 1000 ? 1 : (ms + 999) / 1000; }

private:
    enum class ReplyKind { Ours, Late, Foreign, Bad };

    bool Exchange(uint16_t frameLen, uint8_t unit, int timeoutMs);
    // Reads until at least `need` bytes are in m_rx, until the deadline; with
    // waitFirst it sleeps on the socket before the first read.
    bool ReadAtLeast(uint32_t need, std::chrono::steady_clock::time_point deadline, bool waitFirst = false);
    bool WriteAll(const uint8_t* p, size_t n, int timeoutMs);
    // Sleeps until the socket can be read (or written, with `out`), a wake-up
    // of the worker, or ms passed.
    void WaitSocket(int ms, bool out = false);
    // What the MBAP header at the start of m_rx announces.
    ReplyKind Classify() const;
    // Removes the first n received bytes.
    void Consume(uint32_t n);
    // Drops what waits on the socket; false when the peer has closed.
    bool DiscardInput();
    void CloseSocket();

    uint8_t m_tx[7 + MB_MAX_PDU] = {};
    uint8_t m_rx[264] = {};  // header and the reply PDU
    uint16_t m_rxLen = 0;
    uint32_t m_connectMs = 1000;
    std::atomic<uint32_t> m_sockSeconds {1};
    int m_sock = -1;
    bool m_peerClosed = false;
    uint16_t m_tid = 0;
};
