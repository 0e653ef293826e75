/*
 * Takes the open project from compile to a finished firmware package and hands that package on.
 * FirmwareBench_Run drives the steps in a fixed order through the IFirmwareBench interface, and
 * BuildPackage does the part that works on the one package held in the shared store. A failing
 * step reports a line through ReportFailure and returns its own result code, which ends the run.
 * FirmwareBench_PrivateFolder has to accept the work folder before any file is written there.
 */
#include "config/controller/FirmwareBench.h"

#include <sys/stat.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "config/controller/WebContent.h"
#include "support/firmware/FirmwareImage.h"
#include "support/firmware/PackStore.h"
#include "support/firmware/RomPackage.h"
#include "support/host/Host.h"

namespace {

constexpr int TargetNormal = 3;
constexpr int ModeNeedsInfo = 3;

void RemoveIfThere(const wxString& path)
{
    // Tested first because wxRemoveFile logs an error for a file that does not exist.
    if (wxFileExists(path))
        wxRemoveFile(path);
}

// The loaded package's application image, changeable in place: the store's
// own section that the package lookup found.
PackSection* AppSection()
{
    // The lookup returns a const pointer, so the same section is found again by address in the
    // store to get one that may be changed. No match gives null, which PatchWebFile answers with
    // NoAppSection.
    const PackSection* found = romx_FindSection("image_App");
    for (PackSection& s : PackStore_Get().sections)
        if (&s == found)
            return &s;
    return nullptr;
}

int ReportFailure(int result, const wxString& line)
{
    // Handing the code back lets a caller report and leave in one statement.
    Host().OutputLine(line);
    return result;
}

// The package steps; the build is freed whatever happens.
int BuildPackage(const FirmwareBenchFiles& f, const wxString& firmware, const wxString& webFile)
{
    // Declared before the load, so the store is also cleared when romx_Load itself fails.
    struct Clear {
        ~Clear() { romx_Clear(); }
    } clear;
    if (!romx_Load(firmware))
        return ReportFailure(FirmwareBenchResult::LoadFailed,
                    wxString::Format(_("Firmware package cannot be read: %s"), firmware));
    // The content goes into the loaded copy in memory, so this has to come before romx_Save.
    const int patched = PatchWebFile(AppSection(), webFile);
    if (patched != WebPatch::Ok)
        return ReportFailure(FirmwareBenchResult::PatchFailed,
                    wxString::Format(_("Web content cannot be put into the firmware (%d): %s"), patched, webFile));
    if (!romx_AddImageFile(f.image))
        return ReportFailure(FirmwareBenchResult::AddFailed,
                    wxString::Format(_("Program image cannot be added to the firmware: %s"), f.image));
    if (!romx_Save(f.package))
        return ReportFailure(FirmwareBenchResult::SaveFailed,
                    wxString::Format(_("Firmware package cannot be written: %s"), f.package));
    return FirmwareBenchResult::Posted;
}

} // namespace

FirmwareBenchFiles FirmwareBench_Files(const wxString& folder, int64_t now)
{
    FirmwareBenchFiles f;
    // A negative time counts as 0. For 1000 the work name is "romx_1000" and the image
    // "Plc_romx_1000.image"; two runs within the same second get the same names. The folder is
    // joined as it stands, so it must end with a separator.
    f.work = wxString::Format("romx_%llu", static_cast<unsigned long long>(now < 0 ? 0 : now));
    f.image = wxString::Format("%sPlc_%s.image", folder, f.work);
    f.package = wxString::Format("%s%s.romx", folder, f.work);
    f.listing = wxString::Format("%s%s_print.txt", folder, f.work);
    return f;
}

int FirmwareBench_Run(IFirmwareBench& bench, const wxString& firmware, const wxString& webFile,
                      FirmwareBenchFiles* files)
{
    bench.SetCompileTarget(TargetNormal);
    if (!bench.OpenLink())
        return ReportFailure(FirmwareBenchResult::LinkFailed, _("Communication Error"));
    const int mode = bench.PlcMode();
    if (mode == ModeNeedsInfo)
        bench.ReadPlcInfo();
    // This is the target set at the start, not the one from before the call, so the run leaves
    // TargetNormal behind it.
    const int saved = bench.CompileTarget();
    bench.SetCompileTarget(mode);
    const int compiled = bench.CompileAll();
    // Put back before the result is looked at, so a failed compile leaves the same target as a
    // good one.
    bench.SetCompileTarget(saved);
    if (compiled != 0)
        return ReportFailure(FirmwareBenchResult::CompileFailed, wxString::FromUTF8("梯形图有错误，请检查！"));

    const wxString folder = bench.WorkFolder();
    if (folder.empty() || !FirmwareBench_PrivateFolder(folder))
        return ReportFailure(FirmwareBenchResult::NoFolder, _("No private folder for the firmware files."));
    const FirmwareBenchFiles f = FirmwareBench_Files(folder, bench.Now());
    if (files)
        *files = f;
    const std::vector<uint8_t> program = bench.ProgramImage();
    wxString written;
    // The writer is given the folder and work name rather than f.image, so the name it forms must
    // agree with FirmwareBench_Files: BuildPackage adds f.image later.
    if (program.empty() ||
        inDataPack_PlcImage(program.data(), static_cast<uint32_t>(program.size()), nullptr, 0, folder,
                            f.work, &written) != 0)
        return ReportFailure(FirmwareBenchResult::ImageFailed,
                    wxString::Format(_("Program image cannot be written: %s"), f.image));

    // Both names are tested after the compile and the image step, so the program image is already
    // in the folder when one of them is missing.
    if (firmware.empty())
        return ReportFailure(FirmwareBenchResult::NoFirmware, "error Firmware empty");
    if (webFile.empty())
        return ReportFailure(FirmwareBenchResult::NoWebFile, "error WebFile empty");

    const int built = BuildPackage(f, firmware, webFile);
    if (built != FirmwareBenchResult::Posted) {
        // A failed save may have left part of a package; after an earlier failure there may be
        // none.
        RemoveIfThere(f.package);
        return built;
    }
    if (!romx_AddFile(f.listing, f.package)) {
        RemoveIfThere(f.package);
        return ReportFailure(FirmwareBenchResult::ListingFailed,
                    wxString::Format(_("Firmware listing cannot be written: %s"), f.listing));
    }
    // From here the package belongs to the download, so it is not removed on this path.
    bench.PostPackage(f.package);
    return FirmwareBenchResult::Posted;
}

bool FirmwareBench_PrivateFolder(const wxString& folder)
{
    if (!wxFileName::DirExists(folder)) {
        // Silences wxWidgets' own message while the folder is made; the caller reports the failure
        // in one line.
        wxLogNull quiet;
        if (!wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
            return false;
    }
    // Without its trailing separator, so that a link is seen as a link.
    wxString bare = folder;
    // Stops at one character, so that "/" does not become an empty path.
    while (bare.size() > 1 && wxFileName::IsPathSeparator(bare.Last()))
        bare.RemoveLast();
    const wxCharBuffer path = bare.fn_str();
    struct stat st {};
    // lstat does not follow a link, so a link to a folder fails the S_ISDIR test below.
    if (lstat(path.data(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    // Any group or other permission triggers the chmod: 0750 & 077 is 050, so the mode is
    // narrowed, while 0700 passes unchanged.
    return (st.st_mode & 077) == 0 || chmod(path.data(), 0700) == 0;
}
