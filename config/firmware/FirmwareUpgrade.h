// The firmware upgrade and the parameter image output: checking a firmware
// file against the connected device before its download starts, and writing
// the parameter ROM image file of the loaded model.
#pragma once

#include <memory>
#include <string>
#include <wx/string.h>

// A firmware image as read from its file; the download owns it once started.
struct FirmwareImageRec {
    wxString path;
    std::string payload;
};

// The controller link's services the upgrade uses. The link installs its own;
// until then a stand-in answers that no controller is on line and no block can
// be read or download started.
class IFirmwareLink
{
public:
    virtual ~IFirmwareLink() = default;
    virtual bool IsPlcOnLine() = 0;
    // Firmware information block 0, 1 or 3 as 8-bit text (empty when the
    // device has no such firmware); false when the request fails.
    virtual bool ReadFwInfo(int block, std::string& text) = 0;
    // Starts the download thread. True: the thread took `image` (it is then
    // null here). False: the image stays with the caller.
    virtual bool StartIapDownload(std::unique_ptr<FirmwareImageRec>& image) = 0;
};

IFirmwareLink& FirmwareLink();
// Installed with InstallFirmwareLink (config/InstallPoints.h).

// The file chooser's filter: .rom too in developer mode.
wxString FirmwareUpgrad_Filter();
// Checks the file against the device and starts the download; the outcome is
// logged. A file without information text is downloaded only when the user
// confirms it.
void FirmwareUpgrad_x(const wxString& path);

// The folder chooser's answer: stored as the image output folder (also when
// empty); a folder gets "image/" below it, made when missing, and the image
// file named after the open project is written there. False when nothing was
// written.
bool ImageOutPath_Apply(const wxString& answer);
// Writes the parameter ROM image file into `folder` (ending in '/'), and in
// developer mode the dump files into its "binout/". False when nothing was
// written; an image too large for the buffer is told to the user.
bool DevParam_RomImageSave(const wxString& folder, const wxString& name);
