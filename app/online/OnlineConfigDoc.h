// What the device-parameter transfers and the upload need of the device
// configuration document: whether one exists, its type, making one for a device
// type, its reference copy and views, the simulator mark of the device's
// product block, a copy of its parameter image to fall back on, and its image
// rebuilt from an uploaded parameter packet. The default goes to the real
// configuration document; tests install a double.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

class IOnlineConfigDoc
{
public:
    virtual ~IOnlineConfigDoc() = default;
    virtual bool Exists() = 0;
    // The PLC type name of the open configuration ("" without one).
    virtual wxString PlcTypeName() = 0;
    // Makes the document for a device type; false when that fails.
    virtual bool Create(const wxString& type) = 0;
    // The image becomes the reference copy; every open page reloads from it.
    virtual void SaveRef() = 0;
    virtual void RefreshViews() = 0;
    // The device's product block carries the simulator mark.
    virtual bool DeviceIsStarred() = 0;
    // The parameter image as it is, and put back.
    virtual std::vector<uint8_t> CopyImage() = 0;
    virtual void RestoreImage(const std::vector<uint8_t>& image) = 0;
    // Checks an uploaded parameter packet and writes its values into the image;
    // false (image unchanged) for a packet that does not check.
    virtual bool LoadPacket(const std::vector<uint8_t>& packet) = 0;
};

// The installed access (InstallOnlineConfigDoc, app/InstallPoints.h), else the real
// configuration document.
IOnlineConfigDoc& OnlineConfigDoc();
