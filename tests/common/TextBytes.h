// Small helpers over texts that hold bytes.
#pragma once

#include <cstddef>
#include <string>

namespace testutil {

// The bytes of a text, for the C interfaces that take unsigned char pointers.
inline const unsigned char* BytesOf(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Whether `text` holds `part`, and how often it does (overlaps counted).
inline bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
inline size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The bytes of a hex text ("01 AB 7f"; blanks between the pairs are skipped).
inline std::string FromHex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

} // namespace testutil
