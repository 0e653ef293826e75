/*
 * Opens a terminal device as a raw, non-blocking, exclusively held byte line and moves bytes
 * through it. Open checks the settings before touching the device, applies them and reads them
 * back; a refused step ends in Fail, which keeps the message, closes the descriptor and returns
 * false. Read returns at once, while Write and WaitInput sleep in poll up to their time-out. All
 * of them share fd_: at -1 the line is closed, Read, Write and WaitInput report failure and Purge
 * does nothing.
 */
#include "comm/serial/SerialPort.h"

#include "comm/serial/SerialBaud.h"

#include <cerrno>
#include <cstring>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct BaudCode {
    uint32_t baud;
    speed_t code;
};

const BaudCode kBauds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// Leaves code untouched when the rate is not in the table.
bool SpeedCode(uint32_t baud, speed_t& code)
{
    for (const BaudCode& b : kBauds) {
        if (b.baud == baud) {
            code = b.code;
            return true;
        }
    }
    return false;
}

} // namespace

SerialPort::~SerialPort() { Close(); }

bool SerialPort::IsSupportedBaud(uint32_t baud)
{
    speed_t c;
    return SpeedCode(baud, c) || SerialBaud_IsArbitrary(baud);
}

// The message is complete before the call, so its errno text cannot be changed by the close below.
bool SerialPort::Fail(const std::string& what)
{
    error_ = what;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    return false;
}

bool SerialPort::Open(const std::string& path, const SerialLineSettings& line)
{
    Close();
    error_.clear();
    // Stays B9600 for 14400 and 28800, which have no speed code: tcsetattr needs some valid rate,
    // and the real one is set near the end.
    speed_t speed = B9600;
    const bool arbitrary = SerialBaud_IsArbitrary(line.baud);
    if (!arbitrary && !SpeedCode(line.baud, speed))
        return Fail(path + ": baud rate " + std::to_string(line.baud) + " not supported");
    if (line.dataBits != 7 && line.dataBits != 8)
        return Fail(path + ": " + std::to_string(line.dataBits) + " data bits not supported");
    if (line.parity > 2)
        return Fail(path + ": unknown parity code " + std::to_string(line.parity));
    if (line.stopBits != 1 && line.stopBits != 2)
        return Fail(path + ": " + std::to_string(line.stopBits) + " stop bits not supported");

    // Non-blocking open: a port without carrier must not hang the caller.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return Fail(path + ": " + std::strerror(errno));
    if (!isatty(fd_))
        return Fail(path + ": not a terminal device");
    // The lock only stops programs that also use flock; TIOCEXCL below makes the kernel refuse
    // further opens by unprivileged processes. Closing the descriptor releases the lock.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0)
        return Fail(path + ": in use by another program");
    ioctl(fd_, TIOCEXCL);

    termios tio {};
    if (tcgetattr(fd_, &tio) != 0)
        return Fail(path + ": " + std::strerror(errno));
    cfmakeraw(&tio);
    // Cleared first so that nothing an earlier user of the port set survives; CRTSCTS goes too, or
    // a device without handshake lines could block output.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL ignores the carrier line, CREAD enables the receiver, and HUPCL drops the modem lines
    // at the last close.
    tio.c_cflag |= CLOCAL | CREAD | HUPCL | (line.dataBits == 7 ? CS7 : CS8);
    if (line.parity != 0) {
        tio.c_cflag |= PARENB;
        if (line.parity == 1)
            tio.c_cflag |= PARODD;
        tio.c_iflag |= INPCK;
    } else {
        tio.c_iflag &= ~static_cast<tcflag_t>(INPCK);
    }
    if (line.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    // The line carries binary data: with software flow control on, the bytes 0x11 and 0x13 would
    // be taken as commands, and ISTRIP would clear bit 7 of each byte.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | IGNBRK | BRKINT | PARMRK | ISTRIP);
    // With both at 0 a read returns at once, giving 0 when nothing waits; Read relies on this.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(fd_, TCSANOW, &tio) != 0)
        return Fail(path + ": line settings refused (" + std::strerror(errno) + ")");

    // tcsetattr succeeds when any part was taken: check what the device kept.
    termios got {};
    if (tcgetattr(fd_, &got) != 0)
        return Fail(path + ": " + std::strerror(errno));
    const tcflag_t mask = CSIZE | PARENB | PARODD | CSTOPB;
    if ((got.c_cflag & mask) != (tio.c_cflag & mask))
        return Fail(path + ": the device refused the data bits, parity or stop bits");
    if (arbitrary) {
        // The rest is set; the rate itself through the arbitrary-rate interface.
        if (!SerialBaud_SetArbitrary(fd_, line.baud))
            return Fail(path + ": baud rate " + std::to_string(line.baud) + " refused (" + std::strerror(errno) + ")");
        // The rate must match exactly: a driver that reports 14423 for 14400 is refused.
        if (SerialBaud_Current(fd_) != line.baud)
            return Fail(path + ": the device refused baud rate " + std::to_string(line.baud));
    } else if (cfgetospeed(&got) != speed) {
        return Fail(path + ": the device refused baud rate " + std::to_string(line.baud));
    }

    // DTR and RTS on; pseudo-terminals have no modem lines, so a refusal is fine.
    int bits = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIS, &bits);
    // Drops bytes received or queued under the old settings, so the first exchange starts with
    // empty buffers.
    tcflush(fd_, TCIOFLUSH);
    return true;
}

void SerialPort::Close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

long SerialPort::Read(void* buf, size_t n)
{
    if (fd_ < 0)
        return -1;
    if (n == 0)
        return 0;
    for (;;) {
        const ssize_t r = ::read(fd_, buf, n);
        if (r > 0)
            return static_cast<long>(r);
        if (r == 0) {
            // Non-blocking tty read of 0: nothing waits, unless the line hung up.
            pollfd p {fd_, POLLIN, 0};
            if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
                return -1;
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        error_ = std::strerror(errno);
        return -1;
    }
}

bool SerialPort::Write(const void* data, size_t n, int timeoutMs)
{
    if (fd_ < 0)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    // One deadline covers all partial writes: with 100 ms, if 60 ms are gone after the first part,
    // the next poll waits at most 40 ms. Even with a time-out of 0, one write is tried.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (done < n) {
        const ssize_t w = ::write(fd_, p + done, n - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            error_ = std::strerror(errno);
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            error_ = "write time-out";
            return false;
        }
        pollfd pf {fd_, POLLOUT, 0};
        // After a signal or a time-out revents is 0, so the loop tries the write again; the
        // deadline test above is what ends it.
        if (poll(&pf, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
            error_ = std::strerror(errno);
            return false;
        }
        if (pf.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            error_ = "line hung up";
            return false;
        }
    }
    return true;
}

void SerialPort::Purge(bool input, bool output)
{
    if (fd_ < 0 || (!input && !output))
        return;
    tcflush(fd_, input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH);
}

// Returns 1 when input waits, 0 on time-out and -1 when the line is closed or failed.
int SerialPort::WaitInput(int timeoutMs)
{
    if (fd_ < 0)
        return -1;
    pollfd p {fd_, POLLIN, 0};
    int r;
    do
        r = poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    if (r < 0)
        return -1;
    if (r == 0)
        return 0;
    // Tested before any hang-up flag, so bytes that arrived before the line dropped can still be
    // read.
    if (p.revents & POLLIN)
        return 1;
    return -1;
}
