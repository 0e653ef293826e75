// The firmware upgrade's link over the controller link: the on-line flag, the
// firmware information blocks and the download thread. The application
// installs one with InstallFirmwareLink (config/InstallPoints.h).
#pragma once

#include "config/firmware/FirmwareUpgrade.h"

class FirmwareLinkOnComm : public IFirmwareLink
{
public:
    bool IsPlcOnLine() override;
    bool ReadFwInfo(int block, std::string& text) override;
    bool StartIapDownload(std::unique_ptr<FirmwareImageRec>& image) override;
};
