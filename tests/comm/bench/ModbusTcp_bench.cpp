// Requests per second and CPU time per request (getrusage: user + system time of
// this process, worker thread included) of ModbusMasterAsk against the libmodbus
// TCP server on loopback, side by side with libmodbus's own client on the same
// server in the same run. Short rounds alternate between the two clients, so that
// a change of machine load hits both alike; the medians of the per-round ratios
// are printed too.
//
//   comm_ModbusTcp_bench [seconds-per-round [rounds [libmodbus|ours]]]
// (a third argument runs one client only, for profiling)
#include "comm/modbus/ModBus.h"
#include "comm/modbus/ReplyCheck.h"
#include "tests/comm/Peers.h"

#include <modbus.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRegs = 10;

// CPU time of the whole process so far, in microseconds.
double CpuMicros()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

// One round: requests per second and CPU microseconds per request.
struct Round {
    double rate = 0;
    double cpuPerRequest = 0;
};

bool Expected(const uint16_t* regs)
{
    for (int a = 0; a < kRegs; ++a) {
        if (regs[a] != ((3 * a + 1) & 0xFFFF))
            return false;
    }
    return true;
}

Round LibmodbusRound(int port, double seconds, long& bad)
{
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
    if (!ctx || modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "libmodbus client: %s\n", modbus_strerror(errno));
        if (ctx)
            modbus_free(ctx);
        return {};
    }
    modbus_set_slave(ctx, 1);
    uint16_t regs[kRegs];
    long n = 0;
    const double cpu0 = CpuMicros();
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (modbus_read_registers(ctx, 0, kRegs, regs) == kRegs && Expected(regs))
            ++n;
        else
            ++bad;
    }
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = CpuMicros() - cpu0;
    modbus_close(ctx);
    modbus_free(ctx);
    return {n / dt, n ? cpu / n : 0};
}

Round OurRound(int port, double seconds, long& bad)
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
        return {};
    }
    StrModbusReq q;
    q.station = 1;
    q.reqLen = 5;
    q.expLen = 2 + 2 * kRegs;
    const uint8_t pdu[] = {0x03, 0x00, 0x00, 0x00, kRegs};
    long n = 0;
    const double cpu0 = CpuMicros();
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
    const double cpu = CpuMicros() - cpu0;
    master.CloseLink();
    return {n / dt, n ? cpu / n : 0};
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.5;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
    const std::string only = argc > 3 ? argv[3] : "";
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

    double sumTheirs = 0, sumOurs = 0, cpuTheirs = 0, cpuOurs = 0;
    std::vector<double> rateRatios, cpuRatios;
    long bad = 0;
    std::printf("FC3, %d registers, 127.0.0.1, %g s per round\n", kRegs, seconds);
    for (int r = 0; r < rounds; ++r) {
        const Round theirs = only != "ours" ? LibmodbusRound(port, seconds, bad) : Round {};
        const Round ours = only != "libmodbus" ? OurRound(port, seconds, bad) : Round {};
        sumTheirs += theirs.rate;
        sumOurs += ours.rate;
        cpuTheirs += theirs.cpuPerRequest;
        cpuOurs += ours.cpuPerRequest;
        if (theirs.rate > 0 && theirs.cpuPerRequest > 0) {
            rateRatios.push_back(ours.rate / theirs.rate);
            cpuRatios.push_back(ours.cpuPerRequest / theirs.cpuPerRequest);
        }
        std::printf("round %d: libmodbus %.0f req/s %.1f us CPU/req, ModbusMasterAsk %.0f req/s %.1f us CPU/req\n",
                    r + 1, theirs.rate, theirs.cpuPerRequest, ours.rate, ours.cpuPerRequest);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::printf("total:   libmodbus %.0f req/s %.1f us CPU/req, ModbusMasterAsk %.0f req/s %.1f us CPU/req\n",
                sumTheirs / rounds, cpuTheirs / rounds, sumOurs / rounds, cpuOurs / rounds);
    std::printf("request rate ratio %.3f (median %.3f), CPU per request ratio %.3f (median %.3f), "
                "failed requests %ld\n",
                sumTheirs > 0 ? sumOurs / sumTheirs : 0.0, median(rateRatios),
                cpuTheirs > 0 ? cpuOurs / cpuTheirs : 0.0, median(cpuRatios), bad);
    server.Stop();
    return bad == 0 ? 0 : 1;
}
