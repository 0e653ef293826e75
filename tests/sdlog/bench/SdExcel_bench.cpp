// Export of 100,000 records (version 0, stamp kind 2, 20 values of mixed types, two
// through scripts) against LibreOffice converting the same cells from four CSV
// files (30000, 30000, 30000 and 10000 rows) to .xls in one soffice process.
// Prints both times, their ratio and our peak memory; fails when the ratio is
// above 0.25. Run it from a release build.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <wx/init.h>

#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;

namespace {

// Taken from the steady clock, so a change of the system time during a run can't distort the
// ratio.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool Soffice(const std::string& profile, const std::string& outDir, const std::vector<std::string>& files)
{
    std::string cmd = "soffice -env:UserInstallation=file://";
    cmd += profile;
    cmd += " --headless --norestore --convert-to xls --outdir ";
    cmd += testutil::ShellQuote(outDir);
    for (const std::string& f : files) {
        cmd += ' ';
        cmd += testutil::ShellQuote(f);
    }
    return testutil::Run(cmd + " >/dev/null 2>&1") == 0;
}

} // namespace

int main()
{
    wxInitializer init;
    testutil::TempDir dir;
    // Must come before SdCfg_Load, which is to find the set B in the sdexcelCfg folder below this
    // home.
    setenv("KAVEL_HOME", dir.path().c_str(), 1);
    const char* types[] = {"uint_8", "int_8", "uint_16", "int_16", "uint_32", "int_32", "float"};
    std::string args = "--version 0 --stamp 2 --records 100000";
    // The seven types repeat in turn, 4 bytes apart, so that even the widest don't overlap. Value
    // 3 is thus an int_16 at 12 and value 11 a uint_32 at 44; these are the two that the set gives
    // scripts.
    for (int i = 0; i < 20; ++i)
        args += std::string(" --col VB:") + types[i % 7] + ":" + std::to_string(i * 4) + ":1";
    const std::string log = dir.file("230101");
    if (testutil::Run(testutil::Python() + " " + testutil::TestsDir() + "/sdlog/sdlog_writer.py " + log + " " + args) != 0) {
        std::fprintf(stderr, "the log writer failed\n");
        return 2;
    }
    fs::create_directories(dir.path() + "/sdexcelCfg");
    std::ofstream(dir.path() + "/sdexcelCfg/B.txls")
        << "[colinfo]\ncols=20\n[col3]\nparas=x*2+1\n[col11]\nparas=if(x>100, x/10, sqrt(x))\n";
    SdCfg_Load("B");
    SdFile_RememberPath(log);
    if (!SdCheck_IsUsable(SdFile_Open(log))) {
        std::fprintf(stderr, "the log does not open\n");
        return 2;
    }

    const std::string xls = dir.file("ours.xls");
    // The clock starts after the log is written and opened, so the export alone is timed.
    const auto t0 = std::chrono::steady_clock::now();
    wxString text;
    const int rc = SdExcel_Export(xls, SdExcel_StageFn(), &text);
    const double ours = Seconds(t0);
    if (rc != 0) {
        std::fprintf(stderr, "export failed: %s\n", text.utf8_str().data());
        return 2;
    }
    struct rusage use;
    // Read before the peer's dump is loaded into this process, so that text doesn't raise the
    // peak. RUSAGE_SELF leaves out the child processes.
    getrusage(RUSAGE_SELF, &use);

    // The same cells as CSV: record index, stamp and the values as written.
    std::string peerOut;
    testutil::Run(testutil::Python() + " " + testutil::TestsDir() + "/sdlog/sdlog_check.py --dump " + log, &peerOut);
    std::vector<std::string> csv;
    std::ofstream out;
    size_t row = 0;
    size_t pos = 0;
    // Row counts at which the parts end. Row 0 opens part 0 and row 30000 opens part 1; the last
    // bound isn't reached, since the last of the 100000 lines is row 99999.
    const size_t bounds[] = {30000, 60000, 90000, 100000};
    int part = -1;
    while (pos < peerOut.size()) {
        size_t end = peerOut.find('\n', pos);
        if (end == std::string::npos)
            end = peerOut.size();
        // Skips the line's tag and the blank after it, so the record index becomes the first CSV
        // field.
        std::string line = peerOut.substr(pos + 2, end - pos - 2);
        pos = end + 1;
        if (part < 0 || row == bounds[part]) {
            ++part;
            csv.push_back(dir.file("part" + std::to_string(part) + ".csv"));
            out.close();
            out.open(csv.back());
        }
        // The dump writes a stamp's own blanks as '_', so the stamp stays one field here.
        for (char& c : line)
            if (c == ' ')
                c = ',';
        out << line << "\n";
        ++row;
    }
    // Flushes the last part before soffice reads it.
    out.close();

    const std::string profile = dir.file("profile");
    const std::string lo = dir.file("lo");
    fs::create_directories(lo);
    Soffice(profile, lo, {csv[3]});  // first start makes the profile; not timed
    const auto t1 = std::chrono::steady_clock::now();
    const bool ok = Soffice(profile, lo, csv);
    const double theirs = Seconds(t1);
    if (!ok) {
        std::fprintf(stderr, "soffice failed\n");
        return 2;
    }
    // Taking 2 s against 10 s gives 0.2 and passes. The exit code is 1 for a ratio above the bound
    // and 2 when a step before it failed.
    const double ratio = ours / theirs;
    std::printf("records=100000 values=20 scripts=2\n");
    std::printf("export_seconds=%.3f\n", ours);
    std::printf("libreoffice_seconds=%.3f\n", theirs);
    std::printf("ratio=%.3f (bound 0.25)\n", ratio);
    std::printf("workbook_bytes=%llu\n", (unsigned long long)fs::file_size(xls));
    std::printf("peak_memory_kib=%ld\n", use.ru_maxrss);
    return ratio <= 0.25 ? 0 : 1;
}
