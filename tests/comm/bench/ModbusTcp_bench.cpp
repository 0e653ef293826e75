// Requests per second of ModbusMasterAsk against the libmodbus TCP server on
// loopback, side by side with libmodbus's own client on the same server in the
// same run. Short rounds alternate between the two clients, so that a change of
// machine load hits both alike; the median of the per-round ratios is printed too.
//
//   comm_ModbusTcp_bench [seconds-per-round [rounds]]
#include "comm/modbus/ModBus.h"
#include "comm/modbus/ReplyCheck.h"
#include "tests/comm/Peers.h"

#include <modbus.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRegs = 10;

bool Expected(const uint16_t* regs)
{
    for (int a = 0; a < kRegs; ++a) {
        if (regs[a] != ((3 * a + 1) & 0xFFFF))
            return false;
    }
    return true;
}

double LibmodbusRound(int port, double seconds, long& bad)
{
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
    if (!ctx || modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "libmodbus client: %s\n", modbus_strerror(errno));
        if (ctx)
            modbus_free(ctx);
        return 0;
    }
    modbus_set_slave(ctx, 1);
    uint16_t regs[kRegs];
    long n = 0;
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (modbus_read_registers(ctx, 0, kRegs, regs) == kRegs && Expected(regs))
            ++n;
        else
            ++bad;
    }
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    modbus_close(ctx);
    modbus_free(ctx);
    return n / dt;
}

double OurRound(int port, double seconds, long& bad)
{
    CModBus master;
    master.SetReplyCheck(ModbusReplyCheck);
    LinkSettings s;
    s.eMode = MB_MODE_TCP;
    std::strcpy(s.m_sHost, "127.0.0.1");
    s.m_wPort = static_cast<uint16_t>(port);
    s.TimerOutRec = 1000;
    if (master.OpenLink(s) != 0) {
        std::fprintf(stderr, "ModbusMasterAsk: open failed: %s\n", master.LastOpenError().c_str());
        return 0;
    }
    StrModbusReq q;
    q.station = 1;
    q.reqLen = 5;
    q.expLen = 2 + 2 * kRegs;
    const uint8_t pdu[] = {0x03, 0x00, 0x00, 0x00, kRegs};
    long n = 0;
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        std::memcpy(q.pdu, pdu, sizeof pdu);
        bool ok = master.ModbusMasterAsk(q, 0) && q.replyLen == 2 + 2 * kRegs;
        if (ok) {
            uint16_t regs[kRegs];
            for (int a = 0; a < kRegs; ++a)
                regs[a] = static_cast<uint16_t>((q.replyCopy[2 + 2 * a] << 8) | q.replyCopy[3 + 2 * a]);
            ok = Expected(regs);
        }
        if (ok)
            ++n;
        else
            ++bad;
    }
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    master.CloseLink();
    return n / dt;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.5;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
    testutil::TempDir dir;
    const int port = peers::FreePort();
    peers::Process server;
    if (!server.Start({peers::MbSlave(), "tcp", std::to_string(port), "3600"}, "/dev/null")) {
        std::fprintf(stderr, "cannot start %s\n", peers::MbSlave().c_str());
        return 1;
    }
    // The server logs "listening" to /dev/null here: wait until it takes a connection.
    bool up = false;
    for (int i = 0; i < 300 && !up; ++i) {
        modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
        up = ctx && modbus_connect(ctx) == 0;
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
        }
        if (!up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!up) {
        std::fprintf(stderr, "the libmodbus server did not come up\n");
        return 1;
    }

    double sumTheirs = 0, sumOurs = 0;
    std::vector<double> ratios;
    long bad = 0;
    std::printf("FC3, %d registers, 127.0.0.1, %g s per round\n", kRegs, seconds);
    for (int r = 0; r < rounds; ++r) {
        const double theirs = LibmodbusRound(port, seconds, bad);
        const double ours = OurRound(port, seconds, bad);
        sumTheirs += theirs;
        sumOurs += ours;
        if (theirs > 0)
            ratios.push_back(ours / theirs);
        std::printf("round %d: libmodbus %.0f req/s, ModbusMasterAsk %.0f req/s, ratio %.3f\n", r + 1,
                    theirs, ours, theirs > 0 ? ours / theirs : 0.0);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    std::printf("total:   libmodbus %.0f req/s, ModbusMasterAsk %.0f req/s, ratio %.3f, median ratio %.3f, "
                "failed requests %ld\n",
                sumTheirs / rounds, sumOurs / rounds, sumTheirs > 0 ? sumOurs / sumTheirs : 0.0, median, bad);
    server.Stop();
    return bad == 0 ? 0 : 1;
}
