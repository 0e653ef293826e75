/*
 * Exercises the store that gathers a package's sections and source names, along with the kind
 * codes and path helpers around it. The store is one shared object reached through
 * PackStore_Get(), so the fixture replaces it before and after each test that uses it. Tests fill
 * it through the add functions and then read the same object back, checking its limits of eight
 * entries and 127-byte texts. The kind and path tests are table-driven and need no store.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>

#include "support/firmware/PackKind.h"
#include "support/firmware/PackPath.h"
#include "support/firmware/PackStore.h"
#include "tests/common/TestUtil.h"

namespace {

// The store outlives a single test, so whatever one test leaves in it would be seen by the next.
// Tests that touch it must use this fixture.
class PackStoreTest : public ::testing::Test
{
protected:
    // Assigns a whole new object instead of calling PackStore_Reset(), because a reset keeps the
    // flags.
    void SetUp() override { PackStore_Get() = PackStore(); }
    void TearDown() override { PackStore_Get() = PackStore(); }
};

} // namespace

// A kind byte is a main code, a multiple of 8, plus a sub code from 0 to 7.
TEST(PackKind, NamesAndCodes)
{
    // 42 is 40 + 2, so image_Plc and param; 57 is 56 + 1, where 56 is no known main code but sub
    // code 1 still reads e2rom. The sub names depend on the main code: sub code 1 is e2rom for 33
    // but src for 49. An unknown sub code gives Data_Unkonw under image_Plc and Mem_Unkonw under
    // the main codes that hold code and e2rom.
    struct Case {
        uint8_t kind;
        const char* text;
    } cases[] = {
        {42, "image_Plc,param"}, {33, "image_App,e2rom"}, {57, "image_Unkonw,e2rom"},
        {40, "image_Plc,prg"},   {49, "image_Rtu,src"},   {43, "image_Plc,Data_Unkonw"},
        {0, "image_Rom,code"},   {10, "imageS19_Exe,Mem_Unkonw"},
        {255, "image_Unkonw,Mem_Unkonw"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackKind_Text(c.kind), c.text) << int(c.kind);

    // The order matters: the position times 8 is the main code, so image_App at index 4 is 32.
    const char* names[] = {"image_Rom", "imageS19_Exe", "image_Exe", "image_Iap",
                           "image_App", "image_Plc",    "image_Rtu"};
    for (uint8_t i = 0; i < 7; ++i) {
        EXPECT_EQ(PackKind_MainCode(names[i]), 8 * i);
        EXPECT_STREQ(PackKind_MainName(8 * i), names[i]);
    }
    // Names match exactly, including case and trailing spaces; anything else, null included, gives
    // 255.
    for (const char* bad : {static_cast<const char*>(nullptr), "", "image_plc", "image_Plc ", "x"})
        EXPECT_EQ(PackKind_MainCode(bad), 255) << (bad ? bad : "null");
    // The name lookup does not strip the sub code: 33 is unknown here although PackKind_Text reads
    // it as image_App plus e2rom.
    EXPECT_STREQ(PackKind_MainName(33), "image_Unkonw");
    EXPECT_STREQ(PackKind_MainName(255), "image_Unkonw");

    EXPECT_EQ(PackKind_DataSubCode("prg"), 0);
    EXPECT_EQ(PackKind_DataSubCode("src"), 1);
    EXPECT_EQ(PackKind_DataSubCode("param"), 2);
    // Sub names are case-sensitive too. The answer for an unknown one is 8, which lies outside the
    // 0 to 7 a sub code can take.
    EXPECT_EQ(PackKind_DataSubCode("Param"), 8);
    EXPECT_EQ(PackKind_DataSubCode(nullptr), 8);
}

TEST_F(PackStoreTest, HoldsEightSectionsAndEightSources)
{
    // Set before the resets below, so that the last check can show that they leave the flags
    // alone.
    PackStore_Get().flags = 0x81;
    PackStore_ResetTypeName("image_App");
    EXPECT_EQ(PackStore_Get().type, 32);
    const std::string data = "0123456789";
    for (int i = 0; i < 8; ++i) {
        // Section i takes the first i bytes, so section 0 is empty and section 5 holds "01234";
        // the kinds alternate between 32 and 33.
        ASSERT_TRUE(PackStore_AddSection(data.data(), i, 0x08000000u + i, 32 + (i & 1),
                                         "sec" + std::to_string(i)));
        ASSERT_TRUE(PackStore_AddSource("src" + std::to_string(i)));
    }
    EXPECT_FALSE(PackStore_AddSection(data.data(), 1, 0, 32, "ninth"));
    EXPECT_FALSE(PackStore_AddSource("ninth"));
    // A reference to the live store, so the checks after PackStore_Reset() see the emptied state
    // without fetching it again.
    const PackStore& s = PackStore_Get();
    EXPECT_EQ(s.count, 8);
    EXPECT_EQ(s.sourceCount, 8u);
    EXPECT_EQ(s.sections[5].data, "01234");
    EXPECT_EQ(s.sections[5].address, 0x08000005u);
    EXPECT_EQ(s.sections[7].description, "sec7");

    PackStore_Reset();
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.sourceCount, 0u);
    EXPECT_EQ(s.type, 0);
    EXPECT_TRUE(s.name.empty());
    EXPECT_TRUE(s.sections[0].data.empty());
    EXPECT_EQ(s.flags, 0x81);
}

TEST_F(PackStoreTest, RefusesTextsOverTheFieldSize)
{
    // 127 bytes is the longest text accepted, and the same limit holds for the package name,
    // section descriptions and source names.
    const std::string fits(127, 'n'), over(128, 'n');
    EXPECT_TRUE(PackStore_SetName(fits));
    EXPECT_FALSE(PackStore_SetName(over));
    // A refused name leaves the earlier one in place.
    EXPECT_EQ(PackStore_Get().name, fits);
    EXPECT_TRUE(PackStore_AddSection("x", 1, 0, 40, fits));
    EXPECT_FALSE(PackStore_AddSection("x", 1, 0, 40, over));
    EXPECT_TRUE(PackStore_AddSource(fits));
    EXPECT_FALSE(PackStore_AddSource(over));
    // Refused entries take no slot: two attempts at each list leave one entry.
    EXPECT_EQ(PackStore_Get().count, 1);
    EXPECT_EQ(PackStore_Get().sourceCount, 1u);
    // A length without data is refused rather than read from nowhere.
    EXPECT_FALSE(PackStore_AddSection(nullptr, 4, 0, 40, "x"));
    EXPECT_TRUE(PackStore_AddSection(nullptr, 0, 0, 40, "empty"));
}

TEST_F(PackStoreTest, FindSectionMatchesTheWholeKindByte)
{
    EXPECT_EQ(PackStore_FindSection("image_App"), nullptr);
    PackStore_ResetType(32);
    // Kind 33 shares its main code with image_App, but the lookup compares against the full byte
    // 32, so an e2rom section is not found by the main name.
    ASSERT_TRUE(PackStore_AddSection("e", 1, 0, 33, "eeprom"));
    EXPECT_EQ(PackStore_FindSection("image_App"), nullptr);
    ASSERT_TRUE(PackStore_AddSection("c", 1, 0, 32, "code"));
    ASSERT_TRUE(PackStore_AddSection("d", 1, 0, 32, "code2"));
    const PackSection* found = PackStore_FindSection("image_App");
    ASSERT_NE(found, nullptr);
    // Of two sections with the same kind, the first one added is returned.
    EXPECT_EQ(found->description, "code");
    EXPECT_EQ(PackStore_FindSection("image_Rom"), nullptr);
    EXPECT_EQ(PackStore_FindSection("nonsense"), nullptr);
}

TEST_F(PackStoreTest, PrintsSectionsWithHexDumps)
{
    std::string sixteen;
    // 17 is 0x11, so the bytes run 00, 11, 22 up to FF and each column of the dump is
    // recognisable.
    for (int i = 0; i < 16; ++i)
        sixteen += static_cast<char>(i * 17);
    PackStore_ResetType(40);
    ASSERT_TRUE(PackStore_AddSection(sixteen.data(), 16, 0x1234ABCD, 42, "Demo(plc.param)"));
    ASSERT_TRUE(PackStore_AddSection(nullptr, 0, 0, 40, "empty"));
    ASSERT_TRUE(PackStore_AddSection("\x01\x02\x03", 3, 0, 57, "three"));
    const std::string sep = "//" + std::string(44, '-') + "\r\n";
    // The dump begins a new offset line after each full row, so 16 bytes are followed by an empty
    // row at 00000010, and an empty section still prints its row at 00000000. Dump rows end in a
    // bare newline while the heading lines end in CR LF, and the address is eight upper-case hex
    // digits.
    const std::string expected =
        sep + "desc:Demo(plc.param)\r\ntype:image_Plc,param\r\naddrMcu:1234ABCD\r\nsize:16\r\n"
              "00000000: 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF \n"
              "00000010: \n\n\n\r\n\r\n" +
        sep + "desc:empty\r\ntype:image_Plc,prg\r\naddrMcu:00000000\r\nsize:0\r\n"
              "00000000: \n\n\n\r\n\r\n" +
        sep + "desc:three\r\ntype:image_Unkonw,e2rom\r\naddrMcu:00000000\r\nsize:3\r\n"
              "00000000: 01 02 03 \n\n\n\r\n\r\n";
    EXPECT_EQ(PackStore_PrintSections(), expected);
}

TEST(PackPath, SplitsFoldersNamesAndExtensions)
{
    // The folder keeps its closing separator and the length counts it: "dir/" gives 4. With no
    // folder the length is -1, not 0. Both kinds of slash separate, even mixed in one path.
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
        int folderLength;
    } cases[] = {
        {"/home/u/prj/Demo.PRG", "Demo.PRG", "/home/u/prj/", 12},
        {"C:\\prj\\Demo.PRG", "Demo.PRG", "C:\\prj\\", 7},
        {"rel/dir\\x.bin", "x.bin", "rel/dir\\", 8},
        {"Demo.PRG", "Demo.PRG", "", -1},
        {"/Demo.PRG", "/Demo.PRG", "", -1},  // a separator in the first position does not count
        {"\\Demo.PRG", "\\Demo.PRG", "", -1},
        {"dir/", "", "dir/", 4},
        {"", "", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Path_FileName(c.path), c.name);
        EXPECT_EQ(Path_Folder(c.path), c.folder);
        EXPECT_EQ(Path_FolderLength(c.path), c.folderLength);
    }

    // The extension is whatever follows the last dot, lower-cased, and the path is changed to
    // match. A dot in first place does not count, while a closing dot gives an extension that is
    // present but empty.
    struct Ext {
        const char* path;
        const char* ext;  // null: none
        const char* after;
    } exts[] = {
        {"/x/App.ROMX", "romx", "/x/App.romx"},
        {"/x/v1.2/README", "2/readme", "/x/v1.2/readme"},  // the only dot lies in a folder name
        {"C:\\V1.2\\Readme", "2\\readme", "C:\\V1.2\\readme"},
        {".profile", nullptr, ".profile"},
        {"noext", nullptr, "noext"},
        {"", nullptr, ""},
        {"name.", "", "name."},
        {"a.Ä.TXT", "txt", "a.Ä.txt"},
    };
    for (const Ext& e : exts) {
        SCOPED_TRACE(e.path);
        // Not const, because Path_Extension rewrites the path it is given.
        wxString path = wxString::FromUTF8(e.path);
        const std::optional<wxString> ext = Path_Extension(path);
        ASSERT_EQ(ext.has_value(), e.ext != nullptr);
        if (ext) {
            EXPECT_EQ(*ext, wxString::FromUTF8(e.ext));
        }
        EXPECT_EQ(path, wxString::FromUTF8(e.after));
    }
}

TEST(PackPath, MakesFoldersWithTheUmask)
{
    testutil::TempDir dir;
    // With mask 027 a folder requested as 0777 ends up as 0750. The mask belongs to the whole
    // process, so it is put back before the first ASSERT, which could leave the test early.
    const mode_t old = ::umask(027);
    const bool made = Path_MakeFolders(dir.file("a/b\\c"));
    ::umask(old);
    ASSERT_TRUE(made);
    // Each level of the chain must exist with the masked mode, not just the last one.
    for (const char* sub : {"a", "a/b", "a/b/c"}) {
        struct stat st;
        ASSERT_EQ(::stat(dir.file(sub).c_str(), &st), 0) << sub;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0750u) << sub;
    }
    EXPECT_TRUE(Path_MakeFolders(dir.file("a/b/c/")));  // already there
    EXPECT_TRUE(Path_MakeFolders(""));                  // names the root

    // A file in the way stops the chain.
    ASSERT_TRUE(testutil::WriteFile(dir.file("file"), "x"));
    EXPECT_FALSE(Path_MakeFolders(dir.file("file/sub")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("file/sub")));
}
