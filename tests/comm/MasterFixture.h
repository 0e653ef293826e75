// A master on the in-process fake line, recording its hooks.
#pragma once

#include "comm/modbus/ModBus.h"
#include "tests/comm/FakeLine.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace mastertest {

// Gives the master tests their common ground: hook calls become values a test can compare, and a
// fixture wires the master to a scripted line. SetUp only prepares the settings, so a test can
// still change them before it calls Open. After that, Ask sends one request and hands it back with
// its result filled in.
struct AskDone {
    int retries;
    bool success;
    int code;
    bool operator==(const AskDone& o) const
    {
        return retries == o.retries && success == o.success && code == o.code;
    }
};

inline std::ostream& operator<<(std::ostream& os, const AskDone& d)
{
    return os << "{" << d.retries << ", " << d.success << ", " << d.code << "}";
}

class RecordingMaster : public CModBus
{
public:
    // Closing here, while this class still exists, lets the close's OnClosed calls reach the
    // override and its counter.
    ~RecordingMaster() override { CloseLink(); }
    void OnAskDone(int retries, bool success, bool reset, uint8_t code) override
    {
        // A reset carries no transaction outcome, so it is only counted and dones keeps just
        // finished asks.
        if (reset)
            ++resets;
        else
            dones.push_back({retries, success, code});
    }
    void OnClosed() override { ++closed; }

    std::vector<AskDone> dones;
    int resets = 0;
    // Atomic because the link's worker also calls OnClosed while a test thread may be polling the
    // count.
    std::atomic<int> closed {0};
};

inline uint8_t AcceptAll(const uint8_t*, uint16_t*, StrModbusReq*) { return 0; }

inline StrModbusReq Request(uint8_t station, const std::string& pdu, uint16_t expLen)
{
    StrModbusReq q;
    q.station = station;
    q.reqLen = static_cast<uint16_t>(pdu.size());
    q.expLen = expLen;
    // Nothing checks the size here: pdu must fit the request's buffer.
    std::memcpy(q.pdu, pdu.data(), pdu.size());
    return q;
}

inline std::string ReplyOf(const StrModbusReq& q)
{
    return q.replyCopy ? std::string(reinterpret_cast<const char*>(q.replyCopy), q.replyLen) : std::string();
}

inline int64_t MsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

class MasterOnFakeLine : public ::testing::Test
{
protected:
    static constexpr uint16_t kPatientMs = 5000;
    void SetUp() override
    {
        master.SetSerialFactory(line.Factory());
        master.SetReplyCheck(AcceptAll);
        std::strcpy(settings.m_sComPath, "fake0");
        settings.eMode = MB_MODE_RTU;
        settings.nSlaveUid = 1;
        settings.ulBaudRate = 115200;
        // Replies that are to come get a time-out no loaded machine misses; a
        // test of silence or of the time-out itself shortens it.
        settings.TimerOutRec = kPatientMs;
    }
    int Open() { return master.OpenLink(settings); }
    StrModbusReq Ask(const std::string& pdu, uint16_t expLen, int retries = 0, uint8_t station = 1)
    {
        StrModbusReq q = Request(station, pdu, expLen);
        master.ModbusMasterAsk(q, retries);
        return q;
    }
    // Answers every request with the same chunks.
    void AnswerAlways(fakeline::Reply r)
    {
        // The reply is captured by value, since the responder outlives this call.
        line.SetResponder([r](const std::string&, int) { return r; });
    }

    // Declared before master, so it is destroyed after it and still exists while master closes its
    // link.
    fakeline::FakeLine line;
    RecordingMaster master;
    LinkSettings settings;
};

} // namespace mastertest
