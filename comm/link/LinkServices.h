// What the link needs of code built elsewhere, each behind a small installation
// point with a stand-in until its owner installs the real one:
// - the key text of a parameter block id (the configuration document's);
// - the cloud login after every TCP connect (the cloud relay's, CloudRelay.h,
//   unless a test installs another).
#pragma once

#include <cstdint>
#include <wx/string.h>

class IBlockKeyText
{
public:
    virtual ~IBlockKeyText() = default;
    // The key text of a block id ("pd.", "mcu." ... with the sub-block name).
    virtual wxString MakeKey(uint32_t id) const = 0;
};

// The key text of a block id; without an installed one (InstallBlockKeyText,
// comm/InstallPoints.h), the id in hex ("0x00010203").
wxString CommBlockKey(uint32_t id);

// The cloud login after a TCP connect: true when written or not wanted. Without
// an installed one (InstallTcpCloudLogin, comm/InstallPoints.h) it is Cloud_SendLogin.
bool CommTcpCloudLogin(int socketFd);
