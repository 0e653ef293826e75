// An in-process stand-in for a serial line, for tests of the serial Modbus
// framings: the master's end is one side of a socket pair, and a peer thread on
// the other side answers each request frame with scripted chunks (silence, wrong
// station, bad CRC, exception replies, split replies, delays, garbage).
#pragma once

#include "comm/modbus/Crc16.h"
#include "comm/modbus/ModbusBase.h"
#include "comm/serial/SerialIO.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fakeline {

inline std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s += static_cast<char>(v);
    return s;
}

// Station + PDU + CRC, low byte first.
inline std::string Rtu(const std::string& stationAndPdu)
{
    const uint16_t crc = Crc16(stationAndPdu.data(), stationAndPdu.size());
    return stationAndPdu + static_cast<char>(crc & 0xFF) + static_cast<char>(crc >> 8);
}

// ':' + hex of station, PDU and LRC + CR LF.
inline std::string Ascii(const std::string& stationAndPdu, bool lowerCase = false)
{
    const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string bin = stationAndPdu + static_cast<char>(Lrc8(stationAndPdu.data(), stationAndPdu.size()));
    std::string s = ":";
    for (unsigned char c : bin) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s + "\r\n";
}

struct Chunk {
    std::string bytes;
    int delayMs = 0;  // pause before these bytes
    // When set, these bytes go only once it holds (a state of the test, such as
    // "the ask has ended"), after the pause.
    std::function<bool()> when = nullptr;
    // When set, these bytes go again and again (each after its pause) as long
    // as it holds.
    std::function<bool()> repeatWhile = nullptr;
};
using Reply = std::vector<Chunk>;
// Answers one request frame (the bytes the master wrote in one go).
using Responder = std::function<Reply(const std::string& request, int index)>;

class FakeSerialIO : public ISerialIO
{
public:
    FakeSerialIO(int fd, std::function<bool(const std::string&, const SerialLineSettings&)> onOpen)
        : base_(fd), onOpen_(std::move(onOpen)) {}
    ~FakeSerialIO() override { Close(); }
    bool Open(const std::string& path, const SerialLineSettings& line) override
    {
        if (!onOpen_(path, line)) {
            error_ = path + ": refused by the test line";
            return false;
        }
        fd_ = dup(base_);
        return fd_ >= 0;
    }
    void Close() override
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    bool IsOpen() const override { return fd_ >= 0; }
    int Fd() const override { return fd_; }
    long Read(void* buf, size_t n) override
    {
        const ssize_t r = recv(fd_, buf, n, MSG_DONTWAIT);
        if (r > 0)
            return r;
        if (r == 0)
            return -1;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    }
    bool Write(const void* data, size_t n, int) override
    {
        return send(fd_, data, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
    }
    void Purge(bool input, bool) override
    {
        char scratch[512];
        while (input && recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
        }
    }
    const std::string& LastError() const override { return error_; }

private:
    int base_;
    int fd_ = -1;
    std::function<bool(const std::string&, const SerialLineSettings&)> onOpen_;
    std::string error_;
};

class FakeLine
{
public:
    FakeLine()
    {
        int sv[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) == 0) {
            master_ = sv[0];
            peer_ = sv[1];
        }
        thread_ = std::thread([this] { Run(); });
    }
    ~FakeLine()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        ClosePeer();
        if (master_ >= 0)
            ::close(master_);
    }
    FakeLine(const FakeLine&) = delete;
    FakeLine& operator=(const FakeLine&) = delete;

    SerialFactory Factory()
    {
        return [this] {
            return std::make_unique<FakeSerialIO>(master_, [this](const std::string& p,
                                                                 const SerialLineSettings& l) {
                std::lock_guard<std::mutex> lk(mx_);
                ++opens_;
                path_ = p;
                line_ = l;
                return !refuseOpen_;
            });
        };
    }
    void SetResponder(Responder r)
    {
        std::lock_guard<std::mutex> lk(mx_);
        responder_ = std::move(r);
    }
    void RefuseOpen(bool refuse)
    {
        std::lock_guard<std::mutex> lk(mx_);
        refuseOpen_ = refuse;
    }
    // Writes from the peer's side outside any request.
    void Inject(const std::string& bytes) { send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Hangs up the peer's side: the master sees its line fail.
    void HangUp()
    {
        std::lock_guard<std::mutex> lk(mx_);
        ClosePeer();
    }

    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return requests_;
    }
    size_t RequestCount()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return requests_.size();
    }
    int Opens()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return opens_;
    }
    SerialLineSettings LastLine()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return line_;
    }
    std::string LastPath()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return path_;
    }
    // Bytes the peer sent that the master has not read yet.
    int MasterUnread()
    {
        int unread = 0;
        return ioctl(master_, FIONREAD, &unread) == 0 ? unread : -1;
    }
    // Waits until the peer has taken in everything the master wrote and sent
    // every chunk of its replies; false only after a bound no loaded machine
    // meets.
    bool WaitIdle(int limitMs = 60000)
    {
        for (int waited = 0;; waited += 2) {
            {
                std::lock_guard<std::mutex> lk(mx_);
                int unread = 0;
                if (peer_ < 0 || (ioctl(peer_, FIONREAD, &unread) == 0 && unread == 0 && !assembling_ && !replying_))
                    return true;
            }
            if (waited >= limitMs)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    void ClosePeer()
    {
        if (peer_ >= 0) {
            shutdown(peer_, SHUT_RDWR);
            ::close(peer_);
            peer_ = -1;
        }
    }
    // The peer: a request is what arrives until 3 ms of silence.
    void Run()
    {
        std::string frame;
        while (!stop_) {
            int fd;
            {
                std::lock_guard<std::mutex> lk(mx_);
                fd = peer_;
            }
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pollfd p {fd, POLLIN, 0};
            const int r = poll(&p, 1, frame.empty() ? 20 : 3);
            if (r > 0 && (p.revents & POLLIN)) {
                char buf[1024];
                std::lock_guard<std::mutex> lk(mx_);
                const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n > 0) {
                    frame.append(buf, static_cast<size_t>(n));
                    assembling_ = true;
                    continue;
                }
            }
            if (frame.empty())
                continue;
            Responder resp;
            int index;
            {
                std::lock_guard<std::mutex> lk(mx_);
                requests_.push_back(frame);
                index = static_cast<int>(requests_.size()) - 1;
                resp = responder_;
                assembling_ = false;
                replying_ = true;
            }
            const std::string req = frame;
            frame.clear();
            if (resp) {
                for (const Chunk& c : resp(req, index))
                    Send(c);
            }
            std::lock_guard<std::mutex> lk(mx_);
            replying_ = false;
        }
    }
    void Send(const Chunk& c)
    {
        do {
            if (c.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
            while (c.when && !c.when() && !stop_)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard<std::mutex> lk(mx_);
            if (peer_ >= 0)
                send(peer_, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
        } while (c.repeatWhile && c.repeatWhile() && !stop_);
    }

    int master_ = -1;
    int peer_ = -1;
    std::atomic<bool> stop_ {false};
    std::thread thread_;
    std::mutex mx_;
    Responder responder_;
    std::vector<std::string> requests_;
    int opens_ = 0;
    bool refuseOpen_ = false;
    bool assembling_ = false;  // request bytes taken in, the request not yet whole
    bool replying_ = false;    // a reply's chunks still being sent
    std::string path_;
    SerialLineSettings line_;
};

} // namespace fakeline
