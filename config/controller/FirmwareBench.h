// The Ethernet page's firmware workbench as one sequence: compile the open
// project for the connected controller, pack its program image, load the chosen
// firmware package, copy the web content into its application image, add the
// program image, save the new package with a listing beside it and hand the
// package to the firmware download. Every step is checked; the first failure
// ends the run with a line in the output pane, and nothing is handed on.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/string.h>

// What the workbench needs of the rest of the program.
class IFirmwareBench
{
public:
    virtual ~IFirmwareBench() = default;
    // The code-generation target the next compile uses.
    virtual void SetCompileTarget(int target) = 0;
    virtual int CompileTarget() const = 0;
    // Opens the link to the controller (handshake); false when it does not answer.
    virtual bool OpenLink() = 0;
    virtual int PlcMode() = 0;
    virtual void ReadPlcInfo() = 0;
    // Compiles the whole open project: 0 without errors.
    virtual int CompileAll() = 0;
    virtual std::vector<uint8_t> ProgramImage() = 0;
    // An owner-only folder, ending with a separator; empty when none can be had.
    virtual wxString WorkFolder() = 0;
    // Seconds since 1970.
    virtual int64_t Now() = 0;
    // Hands the package to the firmware download, which removes it afterwards.
    virtual void PostPackage(const wxString& path) = 0;
};

namespace FirmwareBenchResult {
enum : int {
    Posted = 0,
    LinkFailed,
    CompileFailed,
    NoFolder,
    ImageFailed,
    NoFirmware,
    NoWebFile,
    LoadFailed,
    PatchFailed,
    AddFailed,
    SaveFailed,
    ListingFailed,
};
}

// The files of one run: "Plc_<work>.image", "<work>.romx", "<work>_print.txt"
// in the work folder, the work name being "romx_" and the time.
struct FirmwareBenchFiles {
    wxString work, image, package, listing;
};
FirmwareBenchFiles FirmwareBench_Files(const wxString& folder, int64_t now);

// The "Firmware &Upgrad..." press with the two file fields. The target is 3
// (byte code) afterwards, whatever it was. The program image and the listing
// stay in the folder; a package of a failed run is removed.
int FirmwareBench_Run(IFirmwareBench& bench, const wxString& firmware, const wxString& webFile,
                      FirmwareBenchFiles* files = nullptr);

// Makes `folder` (and its parents) when missing and holds it to its owner
// (mode 0700); false when it is not a folder of this user.
bool FirmwareBench_PrivateFolder(const wxString& folder);
