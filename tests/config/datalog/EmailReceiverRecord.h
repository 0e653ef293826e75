// An e-mail receiver record as the tests store it, and its bytes for
// comparing records whole.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "config/datalog/EmailBlocks.h"

namespace emailtest {

inline _str_eMailTox1 Receiver(const char* address, uint8_t mode = 0, uint16_t time = 0, uint32_t mask = 0)
{
    _str_eMailTox1 r{};
    r.triggerMode = mode;
    r.triggerTime = time;
    r.eventMask = mask;
    std::strncpy(r.toAddr, address, sizeof r.toAddr);
    return r;
}

inline std::string Bytes(const _str_eMailTox1& r)
{
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

} // namespace emailtest
