// A serial line for the auto-detection tests: a pseudo-terminal carries no baud
// rate, so this stand-in reaches the simulator's pseudo-terminal only when the
// line is opened at the simulator's rate and parity; at any other setting the
// bytes go nowhere and nothing comes back, as on a real line at the wrong rate.
// It records every open with its rate and the framing of the first frame written.
#pragma once

#include "comm/modbus/ModbusSerial.h"
#include "comm/serial/SerialPort.h"

#include <memory>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace autodetecttest {

struct LineOpen {
    uint32_t baud = 0;
    std::string path;
    char framing = '?';  // 'A' ASCII (a frame starting with ':'), 'R' RTU, '?' nothing written
};

class BaudAwareLines
{
public:
    BaudAwareLines(std::string simPath, uint32_t simBaud, uint8_t simParity = 0)
        : simPath_(std::move(simPath)), baud_(simBaud), parity_(simParity) {}

    SerialFactory Factory()
    {
        return [this] { return std::unique_ptr<ISerialIO>(new Line(*this)); };
    }
    std::vector<LineOpen> Opens()
    {
        std::lock_guard<std::mutex> lk(mx_);
        return opens_;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lk(mx_);
        opens_.clear();
    }

private:
    class Line : public ISerialIO
    {
    public:
        explicit Line(BaudAwareLines& owner) : owner_(owner) {}
        ~Line() override { Close(); }
        bool Open(const std::string& path, const SerialLineSettings& line) override
        {
            {
                std::lock_guard<std::mutex> lk(owner_.mx_);
                index_ = owner_.opens_.size();
                owner_.opens_.push_back({line.baud, path, '?'});
            }
            if (path == owner_.simPath_ && line.baud == owner_.baud_ && line.parity == owner_.parity_) {
                real_ = std::make_unique<SerialPort>();
                if (!real_->Open(path, line)) {
                    error_ = real_->LastError();
                    real_.reset();
                    return false;
                }
                return true;
            }
            int sv[2];
            if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
                return false;
            dead_[0] = sv[0];
            dead_[1] = sv[1];
            return true;
        }
        void Close() override
        {
            real_.reset();
            for (int& fd : dead_) {
                if (fd >= 0)
                    ::close(fd);
                fd = -1;
            }
        }
        bool IsOpen() const override { return real_ || dead_[0] >= 0; }
        int Fd() const override { return real_ ? real_->Fd() : dead_[0]; }
        long Read(void* buf, size_t n) override
        {
            if (real_)
                return real_->Read(buf, n);
            return 0;  // nothing ever comes back
        }
        bool Write(const void* data, size_t n, int timeoutMs) override
        {
            if (n > 0) {
                std::lock_guard<std::mutex> lk(owner_.mx_);
                LineOpen& o = owner_.opens_[index_];
                if (o.framing == '?')
                    o.framing = static_cast<const char*>(data)[0] == ':' ? 'A' : 'R';
            }
            return real_ ? real_->Write(data, n, timeoutMs) : true;
        }
        void Purge(bool input, bool output) override
        {
            if (real_)
                real_->Purge(input, output);
        }
        const std::string& LastError() const override { return error_; }

    private:
        BaudAwareLines& owner_;
        std::unique_ptr<SerialPort> real_;
        int dead_[2] = {-1, -1};
        size_t index_ = 0;
        std::string error_;
    };

    std::string simPath_;
    uint32_t baud_;
    uint8_t parity_;
    std::mutex mx_;
    std::vector<LineOpen> opens_;
};

} // namespace autodetecttest
