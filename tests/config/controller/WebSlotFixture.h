// A synthetic Cortex-M application image with a slot table, and web content
// files, for the web slot tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/controller/WebContent.h"
#include "support/firmware/PackStore.h"
#include "tests/common/TestUtil.h"
#include "tests/support/firmware/FwCheck.h"

namespace webtest {

constexpr uint32_t Load = 0x08004000;

inline void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct WebFileSpec {
    uint32_t kind = 2;
    std::string maker = "Dolmar";
    std::string type = "httpWeb";
    uint32_t offset = 0;
    std::string data;
    int64_t length = -1;  // the data's own when negative
};

inline std::string WebFileBytes(const WebFileSpec& w)
{
    std::string h(WebFileHeaderBytes, '\0');
    Put32(h, 0, w.kind);
    std::memcpy(&h[4], w.maker.data(), std::min<size_t>(w.maker.size(), 7));
    std::memcpy(&h[12], w.type.data(), std::min<size_t>(w.type.size(), 9));
    Put32(h, 22, w.offset);
    Put32(h, 30, static_cast<uint32_t>(w.length < 0 ? w.data.size() : w.length));
    return h + std::string(w.offset, 'x') + w.data;
}

// An application image: vector table at `vectors`, reset handler at 0x400, the
// pointer to the slot table at reset - 8, the table at 0x500 with a foreign
// entry and the web slot of `capacity` bytes at 0x600.
struct AppImage {
    uint32_t vectors = 0;
    uint32_t reset = Load + 0x400;
    uint32_t table = Load + 0x500;
    uint32_t slot = Load + 0x600;
    uint32_t capacity = 64;
    size_t size = 0x700;

    PackSection Make() const
    {
        PackSection s;
        s.address = Load;
        s.data.assign(size, '\xCC');
        if (vectors)
            Put32(s.data, 0, 0xFFFFFFFF);
        Put32(s.data, vectors, 0x20001000);
        Put32(s.data, vectors + 4, reset | 1);
        const uint64_t pointer = uint64_t(reset) - 8 - Load;
        if (pointer + 4 <= size)
            Put32(s.data, pointer, table);
        Put32(s.data, 0x500, 0x00636261);
        Put32(s.data, 0x504, 16);
        Put32(s.data, 0x508, Load + 0x680);
        Put32(s.data, 0x50C, WebSlotTag);
        Put32(s.data, 0x510, capacity);
        Put32(s.data, 0x514, slot);
        Put32(s.data, 0x518, 0);
        return s;
    }
};

inline std::string HexOf(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string h;
    for (unsigned char c : bytes) {
        h += digits[c >> 4];
        h += digits[c & 15];
    }
    return h;
}

// A firmware package at `path` whose one section is `app` (kind image_App),
// written by the independent package writer, with `carried` as its carried text.
inline bool WriteFirmwarePackage(const std::string& path, const PackSection& app, const std::string& carried)
{
    const std::string spec = "{\"type\":\"image_App\",\"name\":\"Fw.romx\",\"carried\":\"" + carried +
                             "\",\"sections\":[{\"kind\":32,\"address\":" + std::to_string(app.address) +
                             ",\"hex\":\"" + HexOf(app.data) + "\",\"desc\":\"App(code)\"}]}";
    return fwcheck::Build("romx-build", spec, path);
}

// The names of the files in `dir`, sorted; none when it does not exist.
inline std::vector<std::string> FileNamesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (std::filesystem::exists(dir))
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline bool WriteWebFile(const std::string& path, const WebFileSpec& spec)
{
    return testutil::WriteFile(path, WebFileBytes(spec));
}

} // namespace webtest
