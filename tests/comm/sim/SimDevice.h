// What the simulated controller answers: the standard Modbus codes on a small
// register map. The family's own codes are added beside them by later work.
#pragma once

#include "tests/comm/sim/SimFrames.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace ctrlsim {

class Device
{
public:
    static constexpr int kMapSize = 10000;

    Device();

    // Answers one request PDU; false when the request gets no answer at all.
    bool Handle(const Bytes& pdu, Bytes& reply);

    uint8_t station() const { return station_; }
    void setStation(uint8_t s) { station_ = s; }

    // The register map: holding register a starts as (3a + 1) & 0xFFFF, input
    // register a is a ^ 0x5A5A, coil a starts as (a % 3 == 0), discrete input a is a % 2.
    uint16_t holding(int a);
    void setHolding(int a, uint16_t v);
    bool coil(int a);
    void setCoil(int a, bool on);
    static uint16_t InputRegister(int a) { return static_cast<uint16_t>(a ^ 0x5A5A); }
    static bool DiscreteInput(int a) { return a % 2 != 0; }

private:
    bool Standard(const Bytes& q, Bytes& r);

    std::mutex mx_;
    uint8_t station_ = 1;
    std::array<uint16_t, kMapSize> holding_ {};
    std::array<uint8_t, kMapSize> coils_ {};
};

// An exception reply: function | 0x80, code.
Bytes Exception(uint8_t function, uint8_t code);

} // namespace ctrlsim
