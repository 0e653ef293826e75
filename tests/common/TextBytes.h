// Small helpers over texts that hold bytes.
#pragma once

#include <string>

namespace testutil {

// The bytes of a text, for the C interfaces that take unsigned char pointers.
inline const unsigned char* BytesOf(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

} // namespace testutil
