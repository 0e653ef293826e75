// The controller simulator of the tests: answers as the controller does, over
// loopback TCP and over a serial line (a pseudo-terminal it creates, or a given
// device), in RTU or ASCII framing. Faults can be injected into its next replies,
// and every request is logged with its time stamp so tests read the wire.
#pragma once

#include "tests/comm/sim/SimDevice.h"
#include "tests/comm/sim/SimFrames.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ctrlsim {

// One request as it reached the simulator.
struct LoggedRequest {
    double ms;        // since the simulator was made
    uint8_t station;
    Bytes pdu;
    std::string Line() const;  // "12.345 01 03 00 00 00 01": time stamp and hex of station and PDU
};

class Simulator
{
public:
    Simulator();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    Device& device() { return device_; }

    // Faults, each for the next replies in turn.
    // The next n requests get no reply (after `after` more that are answered).
    void DropReplies(int n, int after = 0);
    void DelayNextReply(int ms);          // the next reply goes out late
    // The next reply waits until it is released; then the wait for it to be out
    // on the line (false if it was not within the limit).
    void HoldNextReply();
    void ReleaseHeldReply();
    bool WaitHeldReplySent(int limitSeconds = 60);
    void CorruptNextChecksum(int n = 1);  // the next n replies' CRC or LRC is wrong
    void CutNextReply(size_t bytes);      // only the first bytes of the next reply go out

    std::vector<LoggedRequest> Requests();
    size_t RequestCount();
    void ClearRequests();
    // Called with each logged request (the executable prints them).
    void SetRequestSink(std::function<void(const LoggedRequest&)> sink);

    // Paces a serial line as a real one at this baud rate (0: as fast as it goes):
    // 10 bit times per byte both ways, and 3.5 characters of silence before it answers.
    void SetPacing(uint32_t baud);

    // Bytes and frames answered on serial lines since the last clear (both ways).
    struct WireCount {
        size_t bytes = 0;
        size_t frames = 0;
    };
    WireCount Wire();
    void ClearWire();

    // Serves Modbus TCP on 127.0.0.1 (port 0: one the system chooses); the port, -1 on failure.
    int ServeTcp(int port);
    // Serves a serial line: the device given, or with an empty path a new
    // pseudo-terminal. Returns the path the link opens ("" on failure).
    std::string ServeSerial(Framing framing, const std::string& device = "");
    // Ends every serving thread.
    void Stop();
    // TCP clients connected right now.
    int TcpClients() const { return tcpClients_.load(); }

private:
    struct Reply {
        bool send = true;
        int delayMs = 0;
        bool hold = false;
        bool corrupt = false;
        long cutAt = -1;
    };
    // Logs the request, asks the device, and applies the faults due.
    bool Answer(uint8_t station, const Bytes& pdu, Bytes& reply, Reply& how);
    void SerialLoop(int fd, Framing framing);
    void TcpLoop(int listenFd);
    void ServeTcpClient(int fd);
    bool WriteAll(int fd, const uint8_t* p, size_t n);
    // `since`: when the request's first byte came; `requestBytes` its length on the wire.
    void SendReply(int fd, const Bytes& wire, const Reply& how, double since = 0, size_t requestBytes = 0);

    Device device_;
    std::mutex mx_;
    std::vector<LoggedRequest> log_;
    std::function<void(const LoggedRequest&)> sink_;
    int drop_ = 0;
    int dropAfter_ = 0;
    int delayMs_ = 0;
    enum class Held { None, Due, Waiting, Released, Sent };
    Held held_ = Held::None;
    std::condition_variable heldChanged_;
    int corrupt_ = 0;
    long cut_ = -1;
    std::atomic<uint32_t> pacing_ {0};
    WireCount wire_;
    std::atomic<bool> stop_ {false};
    std::atomic<int> tcpClients_ {0};
    std::vector<std::thread> threads_;
    std::vector<int> fds_;
    double t0_ = 0;
};

} // namespace ctrlsim
