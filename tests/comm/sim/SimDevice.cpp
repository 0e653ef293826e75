/*
 * Answers Modbus request PDUs from an in-memory register map. Handle offers each request to
 * Standard first, then to Family, and falls back to exception 1 when neither claims it. Standard
 * holds the device's mutex from its first map access to the finished reply, so a register accessor
 * on another thread waits for the whole request. Its checks go from length and value (exception 3)
 * to address range (exception 2) before the map is touched, so a refused write changes nothing.
 */
#include "tests/comm/sim/SimDevice.h"

namespace ctrlsim {

namespace {

// Does no bounds check: callers test the length first, so that i + 1 lies inside b. Bytes 12 34
// give 0x1234.
uint16_t Be16(const Bytes& b, size_t i) { return static_cast<uint16_t>(b[i] << 8 | b[i + 1]); }
void PutBe16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v & 0xFF));
}

} // namespace

Bytes Exception(uint8_t function, uint8_t code) { return {static_cast<uint8_t>(function | 0x80), code}; }

Device::Device()
{
    // Register 5 starts as 16, and coils 0, 3, 6 and so on start set.
    for (int a = 0; a < kMapSize; ++a) {
        holding_[a] = static_cast<uint16_t>((3 * a + 1) & 0xFFFF);
        coils_[a] = a % 3 == 0;
    }
}

uint16_t Device::holding(int a)
{
    std::lock_guard<std::mutex> lk(mx_);
    // at() throws std::out_of_range outside 0 to 9999; a negative address turns into a huge size_t
    // and throws as well.
    return holding_.at(static_cast<size_t>(a));
}

void Device::setHolding(int a, uint16_t v)
{
    std::lock_guard<std::mutex> lk(mx_);
    holding_.at(static_cast<size_t>(a)) = v;
}

bool Device::coil(int a)
{
    std::lock_guard<std::mutex> lk(mx_);
    return coils_.at(static_cast<size_t>(a)) != 0;
}

void Device::setCoil(int a, bool on)
{
    std::lock_guard<std::mutex> lk(mx_);
    coils_.at(static_cast<size_t>(a)) = on;
}

bool Device::Handle(const Bytes& pdu, Bytes& reply)
{
    reply.clear();
    // Without a function code there is nothing to build an exception from, and pdu[0] below needs
    // at least one byte.
    if (pdu.empty())
        return false;
    // Standard returns true for its exception replies too, so a malformed standard request never
    // reaches Family.
    if (Standard(pdu, reply) || Family(pdu, reply))
        return true;
    reply = Exception(pdu[0], 1);
    return true;
}

bool Device::Standard(const Bytes& q, Bytes& r)
{
    const uint8_t f = q[0];
    // The sum is taken in int and cannot wrap at 16 bits: address 9999 with one item passes, with
    // two it fails.
    auto inMap = [](int a, int n) { return a >= 0 && n >= 1 && a + n <= kMapSize; };
    std::lock_guard<std::mutex> lk(mx_);
    switch (f) {
    case 0x01:
    case 0x02: {
        if (q.size() != 5)
            return r = Exception(f, 3), true;
        const int a = Be16(q, 1), n = Be16(q, 3);
        if (n < 1 || n > 2000)
            return r = Exception(f, 3), true;
        if (!inMap(a, n))
            return r = Exception(f, 2), true;
        r = {f, static_cast<uint8_t>((n + 7) / 8)};
        // Ten coils take two bytes; the zero fill leaves the six unused high bits clear.
        r.resize(2 + (n + 7) / 8, 0);
        for (int i = 0; i < n; ++i) {
            const bool on = f == 0x01 ? coils_[a + i] != 0 : DiscreteInput(a + i);
            if (on)
                r[2 + i / 8] |= static_cast<uint8_t>(1 << (i % 8));
        }
        return true;
    }
    case 0x03:
    case 0x04: {
        if (q.size() != 5)
            return r = Exception(f, 3), true;
        const int a = Be16(q, 1), n = Be16(q, 3);
        if (n < 1 || n > 125)
            return r = Exception(f, 3), true;
        if (!inMap(a, n))
            return r = Exception(f, 2), true;
        r = {f, static_cast<uint8_t>(2 * n)};
        for (int i = 0; i < n; ++i)
            PutBe16(r, f == 0x03 ? holding_[a + i] : InputRegister(a + i));
        return true;
    }
    case 0x05: {
        if (q.size() != 5)
            return r = Exception(f, 3), true;
        const int a = Be16(q, 1);
        const uint16_t v = Be16(q, 3);
        if (v != 0xFF00 && v != 0x0000)
            return r = Exception(f, 3), true;
        if (!inMap(a, 1))
            return r = Exception(f, 2), true;
        coils_[a] = v == 0xFF00;
        r = q;
        return true;
    }
    case 0x06: {
        if (q.size() != 5)
            return r = Exception(f, 3), true;
        const int a = Be16(q, 1);
        if (!inMap(a, 1))
            return r = Exception(f, 2), true;
        holding_[a] = Be16(q, 3);
        r = q;
        return true;
    }
    case 0x0F: {
        if (q.size() < 7)
            return r = Exception(f, 3), true;
        const int a = Be16(q, 1), n = Be16(q, 3), bytes = q[5];
        // Ten coils need a byte count of 2 and a request of exactly 8 bytes, which keeps the q[6 +
        // i / 8] reads in bounds.
        if (n < 1 || n > 1968 || bytes != (n + 7) / 8 || q.size() != 6u + bytes)
            return r = Exception(f, 3), true;
        if (!inMap(a, n))
            return r = Exception(f, 2), true;
        for (int i = 0; i < n; ++i)
            coils_[a + i] = (q[6 + i / 8] >> (i % 8)) & 1;
        // A multiple write is confirmed with function, address and quantity only, without the
        // data.
        r.assign(q.begin(), q.begin() + 5);
        return true;
    }
    case 0x10: {
        if (q.size() < 8)
            return r = Exception(f, 3), true;
        const int a = Be16(q, 1), n = Be16(q, 3), bytes = q[5];
        if (n < 1 || n > 123 || bytes != 2 * n || q.size() != 6u + bytes)
            return r = Exception(f, 3), true;
        if (!inMap(a, n))
            return r = Exception(f, 2), true;
        for (int i = 0; i < n; ++i)
            holding_[a + i] = Be16(q, 6 + 2 * i);
        r.assign(q.begin(), q.begin() + 5);
        return true;
    }
    default:
        // The reply is still empty here, and Handle passes the code on to Family.
        return false;
    }
}

} // namespace ctrlsim
