/*
 * Passes the firmware upgrade's calls on to the controller link's own functions, narrowing the
 * block number to a byte and copying the payload on the way.
 */
#include "config/firmware/FirmwareLinkOnComm.h"

#include "comm/device/Iap.h"
#include "comm/link/Rs232.h"

bool FirmwareLinkOnComm::IsPlcOnLine() { return ::IsPlcOnLine(); }

bool FirmwareLinkOnComm::ReadFwInfo(int block, std::string& text)
{
    if (block < 0 || block > 255)
        return false;
    return comApp_ReadFwInfo(static_cast<uint8_t>(block), text);
}

bool FirmwareLinkOnComm::StartIapDownload(std::unique_ptr<FirmwareImageRec>& image)
{
    if (!image)
        return false;
    // The thread gets a copy, so a failed start leaves the caller's image whole.
    std::vector<uint8_t> bytes(image->payload.begin(), image->payload.end());
    if (!Creat_IapDownLoadThread(std::move(bytes), 0))
        return false;
    image.reset();
    return true;
}
