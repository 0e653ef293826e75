// Times a master keeps on a link: how long a request whose ASCII reply stops in
// the middle (":0103" and then nothing) takes against its 500 ms response
// time-out (it must end at about the time-out, not at twice it), and the
// processor time an open, idle link takes per second of wall time (its worker
// waits in poll(); a spinning worker takes a whole core).
#include "comm/modbus/ModBus.h"
#include "tests/comm/sim/Simulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

uint8_t AcceptAll(const uint8_t*, uint16_t*, StrModbusReq*) { return 0; }

StrModbusReq ReadOne(int a)
{
    StrModbusReq q;
    q.station = 1;
    const uint8_t pdu[] = {0x03, 0x00, static_cast<uint8_t>(a), 0x00, 0x01};
    q.reqLen = sizeof pdu;
    q.expLen = 4;
    std::memcpy(q.pdu, pdu, sizeof pdu);
    return q;
}

double ProcessCpuMs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

bool OpenAscii(ctrlsim::Simulator& sim, CModBus& master, uint16_t timeoutMs)
{
    const std::string path = sim.ServeSerial(ctrlsim::Framing::Ascii);
    if (path.empty())
        return false;
    master.SetReplyCheck(AcceptAll);
    LinkSettings s;
    s.eMode = MB_MODE_ASCII;
    s.TimerOutRec = timeoutMs;
    std::strcpy(s.m_sComPath, path.c_str());
    return master.OpenLink(s) == 0;
}

// Wall time of one cut-off request; the time-out is 500 ms.
void BM_AsciiCutOffReply(benchmark::State& state)
{
    ctrlsim::Simulator sim;
    CModBus master;
    if (!OpenAscii(sim, master, 500)) {
        state.SkipWithError("no ASCII link on a pseudo-terminal");
        return;
    }
    for (auto _ : state) {
        sim.CutNextReply(5);
        StrModbusReq q = ReadOne(0);
        if (master.ModbusMasterAsk(q, 0) || q.result != MB_ERR_TIMEOUT) {
            state.SkipWithError("the cut-off request did not time out");
            break;
        }
    }
    master.CloseLink();
}
BENCHMARK(BM_AsciiCutOffReply)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Processor milliseconds per wall second of an open link with nothing to do
// (the simulator's own threads look at their lines 50 times a second).
void BM_IdleLinkProcessor(benchmark::State& state)
{
    ctrlsim::Simulator sim;
    CModBus master;
    if (!OpenAscii(sim, master, 300)) {
        state.SkipWithError("no ASCII link on a pseudo-terminal");
        return;
    }
    StrModbusReq q = ReadOne(1);
    master.ModbusMasterAsk(q, 0);
    double cpuMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cpuMs += ProcessCpuMs() - cpu0;
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["cpu_ms_per_s"] = wallMs > 0 ? cpuMs * 1000 / wallMs : 0;
    master.CloseLink();
}
BENCHMARK(BM_IdleLinkProcessor)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace
