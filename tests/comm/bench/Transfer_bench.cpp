// Wall time of block downloads over an RTU link on a pseudo-terminal that the
// simulator paces at 115,200 baud, against the bound the frames on the wire give:
// (request and reply bytes + 3.5 characters per frame) x 10 / 115,200 s.
//
//   comm_Transfer_bench [program-bytes [source-bytes]]
#include "comm/image/BlockStore.h"
#include "comm/link/Rs232.h"
#include "comm/transfer/Transfer.h"
#include "ladder/codegen/ImageBuffers.h"
#include "tests/comm/sim/Simulator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kBaud = 115200;

// Runs one download and prints its time beside the bound. The runner takes no arguments, so the
// link must be open and the buffers filled before the call.
void Report(const char* what, ctrlsim::Simulator& sim, bool (*runner)())
{
    // The wire count starts anew for each download, so the second bound does not include the first
    // one's frames.
    sim.ClearWire();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = runner();
    const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const ctrlsim::Simulator::WireCount w = sim.Wire();
    // For example, 2,304 bytes in 8 frames give (2304 + 28) x 10 / 115,200 = 0.202 s.
    const double bound = (static_cast<double>(w.bytes) + 3.5 * static_cast<double>(w.frames)) * 10.0 / kBaud;
    std::printf("%s: %s, %zu frames, %zu bytes on the wire; measured %.3f s, bound %.3f s, ratio %.3f\n", what,
                ok ? "ok" : "FAILED", w.frames, w.bytes, measured, bound, bound > 0 ? measured / bound : 0.0);
}

} // namespace

// Downloads a program and then a source text over the same link. The exit code follows the program
// image alone; the result of each download appears in its printed line.
int main(int argc, char** argv)
{
    const size_t program = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 65535;
    const size_t source = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 30 * 1024;
    ctrlsim::Simulator sim;
    sim.SetPacing(kBaud);
    const std::string pty = sim.ServeSerial(ctrlsim::Framing::Rtu);
    if (pty.empty()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    CRS232& link = GetRS232();
    LinkSettings& s = link.Settings();
    s.eMode = MB_MODE_RTU;
    s.ulBaudRate = kBaud;
    s.TimerOutRec = 1000;
    std::strcpy(s.m_sComPath, pty.c_str());
    if (!link.TryOpen()) {
        std::fprintf(stderr, "the link did not open\n");
        return 1;
    }
    GetPrgBuf().resize(program);
    // The pattern repeats only after 256 bytes, so most misplaced blocks change the image.
    for (size_t i = 0; i < program; ++i)
        GetPrgBuf()[i] = static_cast<uint8_t>(i * 13 + 7);
    TransferSrcBuf().assign(source, 'S');
    std::printf("RTU on %s, paced at %u baud\n", pty.c_str(), kBaud);
    std::printf("program %zu bytes, source %zu bytes\n", program, source);
    Report("UserPrg_Download", sim, UserPrg_Download);
    Report("Src_Download", sim, Src_Download);
    // Compared after both downloads, so the source download must also have left the program area
    // as it was. The vectors must agree in length as well as in content.
    const bool same = sim.device().State().areas[0].bytes == std::vector<uint8_t>(GetPrgBuf().begin(), GetPrgBuf().end());
    std::printf("program image %s\n", same ? "arrived unchanged" : "DIFFERS");
    link.Close();
    sim.Stop();
    return same ? 0 : 1;
}
