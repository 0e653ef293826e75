// The framing tables against the simulator's own framing code.
#include "comm/modbus/ModbusFraming.h"
#include "comm/modbus/ModbusTypes.h"
#include "tests/comm/sim/SimFrames.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using SimBytes = ctrlsim::Bytes;

// What the simulator puts on the wire for a table (ASCII: the binary frame its text carries).
SimBytes SimFrame(const ModbusFraming& f, uint8_t station, const SimBytes& pdu, uint16_t tid)
{
    // The table is recognised by its address, not its contents, so f must refer to one of the
    // global tables. A copy of any of them would fall through to the USB branch.
    if (&f == &kRtuFraming)
        return ctrlsim::RtuFrame(station, pdu);
    if (&f == &kTcpFraming)
        return ctrlsim::TcpFrame(tid, station, pdu);
    if (&f == &kAsciiFraming) {
        const std::string text = ctrlsim::AsciiFrame(station, pdu);
        SimBytes bin;
        // Index 0 is the ':' and the last two characters are CR and LF. A 1-byte PDU gives 9
        // characters, so i takes 1, 3 and 5: station, PDU byte and LRC.
        for (size_t i = 1; i + 2 < text.size(); i += 2)
            bin.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        return bin;
    }
    // USB: 0x55, total length (little-endian), station, PDU.
    SimBytes b = {0x55, static_cast<uint8_t>((pdu.size() + 4) & 0xFF), static_cast<uint8_t>((pdu.size() + 4) >> 8), station};
    b.insert(b.end(), pdu.begin(), pdu.end());
    return b;
}

TEST(ModbusFraming, BuildTakeAndCheckAgreeWithAnIndependentFraming)
{
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    const ModbusFraming* tables[] = {&kRtuFraming, &kAsciiFraming, &kTcpFraming, &kUsbFraming};
    for (const ModbusFraming* f : tables) {
        // 253 is the largest PDU Modbus allows. With it the USB total is 257, which also puts a
        // non-zero value in the high length byte.
        for (size_t len : {1u, 2u, 5u, 100u, 253u}) {
            SimBytes pdu(len);
            for (uint8_t& b : pdu)
                b = static_cast<uint8_t>(rng());
            // Gives 1 to 247, the station addresses Modbus has for single slaves.
            const uint8_t station = static_cast<uint8_t>(1 + rng() % 247);
            const uint16_t tid = static_cast<uint16_t>(rng());
            uint8_t frame[300];
            const size_t n = f->build(frame, sizeof frame, station, pdu.data(), static_cast<uint16_t>(len), tid);
            ASSERT_EQ(n, f->FrameLength(len)) << f->name << " " << len;
            EXPECT_EQ(SimBytes(frame, frame + n), SimFrame(*f, station, pdu, tid)) << f->name << " " << len;

            uint8_t st = 0;
            const uint8_t* p = nullptr;
            uint16_t pl = 0;
            ASSERT_EQ(f->Receive(frame, n, st, p, pl), MB_FRAME_OK) << f->name;
            EXPECT_EQ(st, station) << f->name;
            EXPECT_EQ(SimBytes(p, p + pl), pdu) << f->name;
            if (f->checksumLength) {
                // len / 2 is below len for each length used, so the flipped bit is inside the PDU.
                // For len 1 it is in the only PDU byte.
                frame[f->headerLength + len / 2] ^= 0x10;
                EXPECT_EQ(f->checkIntegrity(frame, n), MB_FRAME_CHECKSUM) << f->name << " " << len;
            }
        }
        uint8_t small[8];
        const uint8_t one = 0x03;
        // One byte less than the frame needs. For TCP that is 7 of 8 bytes, and build must answer
        // 0 instead of a cut frame.
        EXPECT_EQ(f->build(small, f->FrameLength(1) - 1, 1, &one, 1, 0), 0u) << f->name << ": no room";
        EXPECT_EQ(f->build(small, sizeof small, 1, &one, 0, 0), 0u) << f->name << ": empty PDU";
        EXPECT_EQ(f->checkIntegrity(small, 0), MB_FRAME_SHORT) << f->name;
    }
}

TEST(ModbusFraming, ShortFrames)
{
    struct Case {
        const ModbusFraming& f;
        size_t n;
        int result;
    };
    const uint8_t zeros[16] = {};
    // Each of these lengths leaves no room for a PDU. TCP and USB, which have no checksum in their
    // frames here, still answer MB_FRAME_CHECKSUM, where RTU and ASCII answer MB_FRAME_SHORT.
    for (const Case& c : {Case {kRtuFraming, 3, MB_FRAME_SHORT}, Case {kAsciiFraming, 2, MB_FRAME_SHORT},
                          Case {kTcpFraming, 7, MB_FRAME_CHECKSUM}, Case {kTcpFraming, 1, MB_FRAME_CHECKSUM},
                          Case {kUsbFraming, 4, MB_FRAME_CHECKSUM}}) {
        EXPECT_EQ(c.f.checkIntegrity(zeros, c.n), c.result) << c.f.name << " " << c.n;
    }
}

} // namespace
