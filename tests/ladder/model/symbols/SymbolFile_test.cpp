// Symbol files: one table record on its own, with the 8,192-byte text limit on
// which writer and reader agree.
#include <gtest/gtest.h>

#include <string>

#include <wx/file.h>

#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolFile.h"
#include "ladder/model/symbols/SymbolHash.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "support/bytes/ByteIO.h"
#include "tests/common/TestUtil.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

using laddertest::LayoutEnv;

std::string SizedText(const std::string& bytes)
{
    std::string out(4, '\0');
    Put32LE(&out[0], static_cast<uint32_t>(bytes.size()));
    return out + bytes;
}

struct Fixture {
    LayoutEnv layout;
    testutil::TempDir dir;
    std::string path = dir.file("table.sym");
    CSymbolTable table{nullptr, 1, SymbolTableKind::User};
};

} // namespace

TEST(SymbolFile, TableRoundTripAndByteLayout)
{
    Fixture f;
    f.table.SetName(wxString::FromUTF8("电机"));
    f.table.Symbols().Append("Run", "Q0.0", wxString::FromUTF8("运行"));
    f.table.Symbols().Append("Stop", "I0.1", "");
    ASSERT_TRUE(SymbolFile_Save(f.table, f.path));

    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(f.path, bytes));
    // The CP936 bytes of the texts, as iconv gives them.
    std::string gbk;
    ASSERT_EQ(testutil::Run("printf '电机' | iconv -f UTF-8 -t GBK", &gbk), 0);
    std::string expected = SizedText(gbk) + std::string("\x02\0\0\0", 4);
    std::string gbkRun;
    ASSERT_EQ(testutil::Run("printf '运行' | iconv -f UTF-8 -t GBK", &gbkRun), 0);
    expected += SizedText("Run") + SizedText("Q0.0") + SizedText(gbkRun) + SizedText("Stop") + SizedText("I0.1") + SizedText("");
    EXPECT_EQ(testutil::Hex(bytes), testutil::Hex(expected));

    // The table record of the project stream is the same bytes.
    ByteWriter stream;
    ASSERT_TRUE(f.table.Save(stream));
    EXPECT_EQ(stream.buffer(), bytes);

    CSymbolTable back(nullptr, 2, SymbolTableKind::User);
    ASSERT_TRUE(SymbolFile_Load(back, f.path));
    EXPECT_EQ(back.GetName(), f.table.GetName());
    ASSERT_EQ(back.Symbols().GetCount(), 2);
    EXPECT_EQ(back.Symbols().FindByName("Run")->GetComment(), wxString::FromUTF8("运行"));
    EXPECT_EQ(back.Symbols().FindByAddress("I0.1")->GetName(), "Stop");

    // An empty table: its name and a zero count.
    CSymbolTable empty(nullptr, 3, SymbolTableKind::User);
    empty.SetName("none");
    ASSERT_TRUE(SymbolFile_Save(empty, f.path));
    ASSERT_TRUE(testutil::ReadFile(f.path, bytes));
    EXPECT_EQ(bytes, SizedText("none") + std::string(4, '\0'));
    ASSERT_TRUE(SymbolFile_Load(back, f.path));
    EXPECT_EQ(back.Symbols().GetCount(), 0);
    EXPECT_EQ(back.GetName(), "none");
}

TEST(SymbolFile, TextsAtTheLengthLimit)
{
    Fixture f;
    // 8,191 bytes is the longest text: it is written whole and read back.
    const wxString longest(std::string(8191, 'a'));
    // 8,192 bytes and more are cut to 8,191, and a double-byte character that would
    // be split is left out whole.
    const wxString over(std::string(9000, 'b'));
    const wxString split = wxString(std::string(8190, 'c')) + wxString::FromUTF8("中文");
    f.table.SetName(longest);
    f.table.Symbols().Append("over", "V0", over);
    f.table.Symbols().Append("split", "V1", split);
    ASSERT_TRUE(SymbolFile_Save(f.table, f.path));

    CSymbolTable back(nullptr, 2, SymbolTableKind::User);
    ASSERT_TRUE(SymbolFile_Load(back, f.path));
    EXPECT_EQ(back.GetName(), longest);
    ASSERT_EQ(back.Symbols().GetCount(), 2);
    EXPECT_EQ(back.Symbols().Get(0)->GetComment(), wxString(std::string(8191, 'b')));
    EXPECT_EQ(back.Symbols().Get(1)->GetComment(), wxString(std::string(8190, 'c')));

    // A count of 8,192 cannot be read: the load stops at that text.
    for (uint32_t n : {8192u, 0xFFFFFFFFu}) {
        std::string bytes = SizedText("t") + std::string("\x01\0\0\0", 4);
        std::string head(4, '\0');
        Put32LE(&head[0], n);
        bytes += head + std::string(8192, 'x');
        ASSERT_TRUE(testutil::WriteFile(f.path, bytes));
        EXPECT_FALSE(SymbolFile_Load(back, f.path)) << n;
        EXPECT_EQ(back.Symbols().GetCount(), 0) << n;
    }
}

TEST(SymbolFile, DamagedFilesKeepWhatWasRead)
{
    Fixture f;
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        int symbols;
    } cases[] = {
        {"ends inside the third text of the second symbol",
         SizedText("t") + std::string("\x02\0\0\0", 4) + SizedText("A") + SizedText("I0.0") + SizedText("first") + SizedText("B") +
             SizedText("I0.1") + std::string("\x05\0\0\0ab", 6),
         false, 1},
        {"count missing", SizedText("t") + std::string("\x02\0", 2), false, 0},
        {"negative count reads no symbol", SizedText("t") + std::string("\xFF\xFF\xFF\xFF", 4), true, 0},
        {"bytes that are not CP936", SizedText("t") + std::string("\x01\0\0\0", 4) + SizedText("\xFF") + SizedText("") + SizedText(""),
         false, 0},
        {"empty file", "", false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testutil::WriteFile(f.path, c.bytes));
        EXPECT_EQ(SymbolFile_Load(f.table, f.path), c.ok) << c.what;
        EXPECT_EQ(f.table.Symbols().GetCount(), c.symbols) << c.what;
    }
    // The lookup is rebuilt after a failure too.
    ASSERT_TRUE(testutil::WriteFile(f.path, cases[0].bytes));
    EXPECT_FALSE(SymbolFile_Load(f.table, f.path));
    ASSERT_NE(f.table.Symbols().FindByName("A"), nullptr);
    EXPECT_EQ(f.table.Symbols().FindByName("A")->GetComment(), "first");

    EXPECT_FALSE(SymbolFile_Load(f.table, f.dir.file("missing.sym")));
}
