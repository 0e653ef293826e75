// Web content files and the web slot patch on a synthetic application image.
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

#include "config/controller/WebContent.h"
#include "support/firmware/PackStore.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/config/controller/WebSlotFixture.h"

using namespace webtest;

namespace {

// Checks how web content files are read and how their data is placed in the web slot of an
// application image. The fixture writes files from a spec into a temporary folder and records
// messages shown to the user. One test reads headers and data, one walks the slot table directly,
// and the last runs the whole patch: vector table, reset address, table pointer, slot, then file.
// Refused patches must leave the image byte for byte as it was.
class WebContentTest : public ::testing::Test
{
protected:
    std::string Write(const std::string& name, const WebFileSpec& spec)
    {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << WebFileBytes(spec);
        return path;
    }
    RecordingHost host_;
    testutil::TempDir dir_;
};

} // namespace

TEST_F(WebContentTest, HeaderChecks)
{
    WebFileSpec good;
    // Three filler bytes then lie between header and data, so a reader that ignored the offset
    // would return them instead of "<html>".
    good.offset = 3;
    good.data = "<html>";
    WebFileSpec kind1 = good;
    kind1.kind = 1;
    WebFileSpec maker = good;
    maker.maker = "Other";
    WebFileSpec type = good;
    type.type = "httpWeX";
    WebFileSpec beyond = good;
    // The header claims 7 bytes where 6 follow. The length query still reports 7; only reading the
    // data finds the shortage and fails.
    beyond.length = 7;  // one byte past the file's end

    struct Case {
        const char* name;
        WebFileSpec spec;
        int64_t length;
        bool readable;
    } cases[] = {
        {"good.cb", good, 6, true},       {"kind.cb", kind1, WebFileError::Kind, false},
        {"maker.cb", maker, WebFileError::Maker, false}, {"type.cb", type, WebFileError::Type, false},
        {"beyond.cb", beyond, 7, false},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.spec);
        EXPECT_EQ(WebFile_DataLength(path), c.length) << c.name;
        // A failed read must leave the caller's string alone, so it starts with a recognisable
        // text.
        std::string data = "kept";
        EXPECT_EQ(WebFile_ReadData(path, data), c.readable) << c.name;
        EXPECT_EQ(data, c.readable ? "<html>" : "kept") << c.name;
    }
    // Files with a wrong header are refused without a message; only a file that cannot be opened
    // produces one.
    EXPECT_TRUE(host_.messages.empty());
    const std::string missing = dir_.file("missing.cb");
    EXPECT_EQ(WebFile_DataLength(missing), WebFileError::Open);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "Could not open this file for saving doc struct.");
    EXPECT_EQ(host_.messages[0].caption, missing);
}

TEST_F(WebContentTest, SlotTableWalk)
{
    const PackSection s = AppImage().Make();
    const auto* image = reinterpret_cast<const uint8_t*>(s.data.data());
    uint32_t capacity = 1;
    // The table's first entry carries another tag and is skipped; the web entry follows 12 bytes
    // later at 0x50C. The result is an address, 0x08004600, and not an offset into the image.
    EXPECT_EQ(FindWebSlot(image, s.data.size(), 0x500, capacity), Load + 0x600);
    EXPECT_EQ(capacity, 64u);
    // The walk starts on the zero tag that closes the table, so no entry is found and the capacity
    // falls from 64 to 0.
    EXPECT_EQ(FindWebSlot(image, s.data.size(), 0x518, capacity), 0u);  // ends first
    EXPECT_EQ(capacity, 0u);
    // The length ends after the capacity at 0x510 but before the slot address at 0x514, so the web
    // entry is incomplete.
    EXPECT_EQ(FindWebSlot(image, 0x514, 0x500, capacity), 0u);  // entry cut by the end
    EXPECT_EQ(capacity, 0u);
}

TEST_F(WebContentTest, PatchTable)
{
    WebFileSpec full;
    full.data = std::string(64, 'W');
    WebFileSpec over = full;
    over.data += "W";
    WebFileSpec kind1 = full;
    kind1.kind = 1;
    const std::string fullPath = Write("full.cb", full);
    const std::string overPath = Write("over.cb", over);
    const std::string kindPath = Write("kind.cb", kind1);

    // Returns a default image with one change applied, so each row differs from a working image in
    // a single respect.
    auto with = [](auto change) {
        AppImage a;
        change(a);
        return a;
    };
    // For reset 0x08040004, subtracting 4 gives 0x08040000, which is already refused. For
    // 0x08000006, subtracting 4 gives 0x08000002, which passes, but subtracting 8 gives
    // 0x07FFFFFE. With reset at Load + 0x800 the pointer would lie at 0x7F8, past the image's
    // 0x700 bytes.
    struct Case {
        const char* what;
        AppImage image;
        std::string file;
        // A slot starting at 0x700, the image's end, counts as no slot. One starting at 0x6E0 is
        // found, but its 64 bytes would reach 0x720, so the result is BadWebFile.
        int result;
    } cases[] = {
        {"vectors at 0", AppImage(), fullPath, WebPatch::Ok},
        {"vectors at 0x200", with([](AppImage& a) { a.vectors = 0x200; }), fullPath, WebPatch::Ok},
        {"one byte over the capacity", AppImage(), overPath, WebPatch::BadWebFile},
        {"header kind 1", AppImage(), kindPath, WebPatch::BadWebFile},
        {"no vector table", with([](AppImage& a) { a.vectors = 0x100; }), fullPath, WebPatch::NoVectorTable},
        {"reset - 4 outside", with([](AppImage& a) { a.reset = 0x08040004; }), fullPath, WebPatch::BadResetMinus4},
        {"reset - 8 outside", with([](AppImage& a) { a.reset = 0x08000006; }), fullPath, WebPatch::BadResetMinus8},
        {"table pointer past the image", with([](AppImage& a) { a.reset = Load + 0x800; }), fullPath,
         WebPatch::NoWebSlot},
        {"table outside the image", with([](AppImage& a) { a.table = Load + 0x10000; }), fullPath,
         WebPatch::NoWebSlot},
        {"table below the image", with([](AppImage& a) { a.table = Load - 4; }), fullPath, WebPatch::NoWebSlot},
        {"slot outside the image", with([](AppImage& a) { a.slot = Load + 0x700; }), fullPath, WebPatch::NoWebSlot},
        {"slot running past the image", with([](AppImage& a) { a.slot = Load + 0x6E0; }), fullPath,
         WebPatch::BadWebFile},
        {"missing file", AppImage(), dir_.file("none.cb"), WebPatch::BadWebFile},
    };
    for (const Case& c : cases) {
        PackSection s = c.image.Make();
        const std::string before = s.data;
        EXPECT_EQ(PatchWebFile(&s, c.file), c.result) << c.what;
        if (c.result == WebPatch::Ok) {
            // The slot is an address, so the load address is subtracted to get its offset in the
            // data, 0x600. The bytes before and after the 64 patched ones must be unchanged.
            const size_t at = c.image.slot - Load;
            EXPECT_EQ(s.data.substr(at, 64), std::string(64, 'W')) << c.what;
            EXPECT_EQ(s.data.substr(0, at), before.substr(0, at)) << c.what;
            EXPECT_EQ(s.data.substr(at + 64), before.substr(at + 64)) << c.what;
        } else {
            EXPECT_EQ(s.data, before) << c.what;
        }
    }
    EXPECT_EQ(PatchWebFile(nullptr, fullPath), WebPatch::NoAppSection);
    PackSection ram = AppImage().Make();
    // Only the section's address changes here; its data would patch normally, so the address alone
    // causes the refusal.
    ram.address = 0x20000000;
    EXPECT_EQ(PatchWebFile(&ram, fullPath), WebPatch::NotInFlash);
}
