// Wall time of one SD file copy over an RTU link on a pseudo-terminal that the
// simulator paces at 115,200 baud, against the bound the frames on the wire give:
// per frame (bytes + 3.5 characters) x 10 / 115,200 s, plus the 1 ms pause after
// every block.
//
//   comm_FsFetch_bench [file-bytes]
#include "comm/device/DeviceFs.h"
#include "comm/device/FsFetch.h"
#include "comm/device/FsListRead.h"
#include "comm/device/FsUpload.h"
#include "comm/link/Rs232.h"
#include "tests/comm/sim/Simulator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <wx/filename.h>
#include <wx/init.h>

namespace {
constexpr uint32_t kBaud = 115200;
constexpr uint32_t kDay = 0x230301;
} // namespace

// Puts one file on the simulated card, lists the card, runs the upload queue on this thread and
// compares the file written on disk with the one put on the card. The exit code is 0 only when
// both are equal; the measured time and its ratio to the bound are printed but not judged.
int main(int argc, char** argv)
{
    wxInitializer wx;
    const size_t size = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256 * 1024;
    ctrlsim::Simulator sim;
    sim.SetPacing(kBaud);
    ctrlsim::Bytes file(size);
    // 31 is odd, so the bytes repeat only after 256. Blocks stored out of order or at a wrong
    // offset show up in the comparison unless the shift is a multiple of 256.
    for (size_t i = 0; i < size; ++i)
        file[i] = static_cast<uint8_t>(i * 31 + 5);
    sim.device().Update([&](ctrlsim::ControllerState& c) { c.sd.files[kDay] = file; });
    const std::string pty = sim.ServeSerial(ctrlsim::Framing::Rtu);
    if (pty.empty()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    CRS232& link = GetRS232();
    // s refers to the link's own settings, so they must be filled in before TryOpen.
    LinkSettings& s = link.Settings();
    s.eMode = MB_MODE_RTU;
    s.ulBaudRate = kBaud;
    s.TimerOutRec = 1000;
    std::strcpy(s.m_sComPath, pty.c_str());
    if (!link.TryOpen()) {
        std::fprintf(stderr, "the link did not open\n");
        return 1;
    }
    SetPlcOnLine(true);
    const wxString base = wxFileName::CreateTempFileName("fsfetch");
    // CreateTempFileName creates a file; it is removed so that its unique name can become a
    // folder.
    wxRemoveFile(base);
    FsUploadFolder folder;
    folder.dir = base + "/";
    folder.name = "bench";
    FsUploadFolderSettings().Set(folder);
    // An empty file is not listed, so a size argument of 0 ends here.
    if (!fs_ReadFileList() || FsFileList().size() != 1) {
        std::fprintf(stderr, "the card was not listed\n");
        return 1;
    }
    fs_QueueAdd(kDay);
    fs_SetBusy(true);
    // Cleared after the listing, so that only the copy's frames enter the bound.
    sim.ClearWire();
    const auto t0 = std::chrono::steady_clock::now();
    fs_RunUploadQueue(nullptr);
    const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const ctrlsim::Simulator::WireCount w = sim.Wire();
    const size_t blocks = (size + kFsReadMax - 1) / kFsReadMax;
    const double bound = (static_cast<double>(w.bytes) + 3.5 * static_cast<double>(w.frames)) * 10.0 / kBaud +
                         0.001 * static_cast<double>(blocks);
    // Key 0x230301 gives the month folder 202303 and the file name 230301.
    std::ifstream in((base + "/bench/202303/230301").utf8_string(), std::ios::binary);
    const ctrlsim::Bytes got(std::istreambuf_iterator<char>(in), {});
    std::printf("RTU on %s, paced at %u baud\n", pty.c_str(), kBaud);
    std::printf("file %zu bytes in %zu blocks, %zu frames, %zu bytes on the wire\n", size, blocks, w.frames, w.bytes);
    std::printf("measured %.3f s, bound %.3f s, ratio %.3f; the copy %s\n", measured, bound, measured / bound,
                got == file ? "is equal" : "DIFFERS");
    link.Close();
    sim.Stop();
    wxFileName::Rmdir(base, wxPATH_RMDIR_RECURSIVE);
    return got == file ? 0 : 1;
}
