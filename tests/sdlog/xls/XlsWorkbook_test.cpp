// The BIFF8 workbook writer, read back by xlrd and LibreOffice.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "sdlog/xls/CompoundFile.h"
#include "sdlog/xls/XlsWorkbook.h"
#include "tests/common/TestUtil.h"
#include "tests/sdlog/XlsPeers.h"

namespace fs = std::filesystem;

namespace {

// Counts the direct entries of a folder, subfolders included, without descending. The
// default-constructed iterator is the end, so an empty folder gives 0; a folder that does not
// exist throws.
size_t FilesIn(const std::string& dir)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

} // namespace

TEST(XlsWorkbook, SmallWorkbookReadsBackExactly)
{
    testutil::TempDir dir;
    const std::string path = dir.file("small.xls");
    {
        XlsWorkbook book;
        XlsSheet* info = book.AddSheet("info");
        ASSERT_TRUE(info->Label(0, 0, "FileName:"));
        ASSERT_TRUE(info->Label(0, 2, wxString::FromUTF8("温度/日志 ü")));
        ASSERT_TRUE(info->Label(1, 0, "line\nfeed"));
        ASSERT_TRUE(info->Label(2, 1, "FileName:"));  // a shared string used twice
        XlsSheet* data = book.AddSheet(wxString::FromUTF8("数据"));
        // 536870911 and -536870912 are the ends of a signed 30-bit integer, which BIFF's compact
        // RK form can hold; 536870912 is one past them. 0.10000000149011612 is the float 0.1
        // widened to double, a different value from the double 0.1 next to it.
        const double numbers[] = {0.0, 1.0, -1.0, 536870911.0, -536870912.0, 536870912.0, 0.5, -2.75,
                                  0.10000000149011612, 0.1, 1e300, -1e-300, 4294967295.0, 123456789.125};
        for (int i = 0; i < int(std::size(numbers)); ++i)
            ASSERT_TRUE(data->Number(i, 0, numbers[i]));
        // The smallest int32_t is written as a difference because 2147483648 alone does not fit an
        // int. The casts here and below fix whether the value goes in as signed or unsigned.
        ASSERT_TRUE(data->Number(0, 1, int32_t(-2147483647 - 1)));
        ASSERT_TRUE(data->Number(1, 1, int32_t(2147483647)));
        ASSERT_TRUE(data->Number(2, 1, uint32_t(4294967295u)));
        ASSERT_TRUE(data->Number(3, 1, uint32_t(7)));
        ASSERT_TRUE(data->Number(65535, 255, 1.5));  // the last cell a sheet has
        wxString text;
        ASSERT_EQ(book.Dump(path, &text), Xls_Ok) << text;
        EXPECT_TRUE(text.empty());
    }
    EXPECT_LT(fs::file_size(path), 4096u + 512u * 4) << "a stream under 4096 bytes goes in the mini stream";
    // Checked before the csv folder is made in the same place, as that would count as an entry
    // too.
    EXPECT_EQ(FilesIn(dir.path()), 1u) << "no temp file left";

    const std::string csv = dir.file("csv");
    fs::create_directories(csv);
    ASSERT_TRUE(sdtest::LibreOfficeToCsv(path, csv, ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    const sdtest::XlsContent x = sdtest::ReadXls(path, csv);
    ASSERT_TRUE(x.ok) << x.output;
    EXPECT_EQ(x.log, "") << x.output;
    ASSERT_EQ(x.sheets.size(), 2u);
    EXPECT_EQ(x.sheets[0].name, "info");
    EXPECT_EQ(x.sheets[1].name, "数据");
    // at() takes sheet, row and column. Its result carries "T:" before a text and "N:" before a
    // number, and a line feed comes back as a backslash and an n.
    EXPECT_EQ(x.at(0, 0, 0), "T:FileName:");
    EXPECT_EQ(x.at(0, 0, 2), "T:温度/日志 ü");
    EXPECT_EQ(x.at(0, 1, 0), "T:line\\nfeed");
    EXPECT_EQ(x.at(0, 2, 1), "T:FileName:");
    EXPECT_EQ(x.cellsOf(0), 4u);
    const double numbers[] = {0.0, 1.0, -1.0, 536870911.0, -536870912.0, 536870912.0, 0.5, -2.75,
                              0.10000000149011612, 0.1, 1e300, -1e-300, 4294967295.0, 123456789.125};
    // Compared with exact equality, so a number that lost even its last bit on the way fails.
    for (int i = 0; i < int(std::size(numbers)); ++i)
        EXPECT_EQ(x.number(1, i, 0), numbers[i]) << i;
    EXPECT_EQ(x.at(1, 0, 1), "N:-2147483648.0");
    EXPECT_EQ(x.at(1, 1, 1), "N:2147483647.0");
    EXPECT_EQ(x.at(1, 2, 1), "N:4294967295.0");
    EXPECT_EQ(x.at(1, 3, 1), "N:7.0");
    EXPECT_EQ(x.at(1, 65535, 255), "N:1.5");
    // The extent is the last used index plus one, not a count of filled cells: the single cell at
    // 65535, 255 makes it 65536 by 256.
    EXPECT_EQ(x.sheets[1].rows, 65536);
    EXPECT_EQ(x.sheets[1].cols, 256);
    EXPECT_EQ(x.csv, (std::vector<std::string>{"info ok", "数据 ok"}));
}

TEST(XlsWorkbook, LargeWorkbookWithAllocationTableExtension)
{
    testutil::TempDir dir;
    const std::string path = dir.file("large.xls");
    // The 450000 cells must average about 15.9 bytes to pass the 7143424 bytes checked below. A
    // BIFF NUMBER record takes 18 and an RK record 14, so fewer rows or more whole values could
    // miss the extension sectors.
    const int rows = 45000, cols = 10;
    {
        XlsWorkbook book;
        XlsSheet* a = book.AddSheet("a");
        XlsSheet* b = book.AddSheet("b");
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                ASSERT_TRUE(a->Number(r, c, r + c / 3.0));
        // This sheet lies behind all the records of the first, so reading it back also checks a
        // sheet position far into the stream.
        b->Label(0, 0, "end");
        ASSERT_EQ(book.Dump(path), Xls_Ok);
    }
    // More than 109 allocation sectors (128 sectors each) need the extension sectors.
    EXPECT_GT(fs::file_size(path), 109u * 128 * 512);
    const std::string csv = dir.file("csv");
    fs::create_directories(csv);
    ASSERT_TRUE(sdtest::LibreOfficeToCsv(path, csv, ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    const sdtest::XlsContent x = sdtest::ReadXls(path, csv);
    ASSERT_TRUE(x.ok) << x.output.substr(0, 2000);
    EXPECT_EQ(x.log, "");
    ASSERT_EQ(x.sheets.size(), 2u);
    EXPECT_EQ(x.cellsOf(0), size_t(rows) * cols);
    // Samples every 997th row to keep the loop short; the last one it reaches is 44865, so the
    // final row gets its own check below.
    for (int r = 0; r < rows; r += 997)
        for (int c = 0; c < cols; ++c)
            EXPECT_EQ(x.number(0, r, c), r + c / 3.0) << r << "," << c;
    EXPECT_EQ(x.number(0, rows - 1, cols - 1), rows - 1 + 3.0);
    EXPECT_EQ(x.at(1, 0, 0), "T:end");
    EXPECT_EQ(x.csv, (std::vector<std::string>{"a ok", "b ok"}));
}

TEST(XlsWorkbook, ManySharedStringsCrossContinueRecords)
{
    testutil::TempDir dir;
    const std::string path = dir.file("strings.xls");
    std::vector<wxString> texts;
    for (int i = 0; i < 100000; ++i) {
        // The plain i near the end keeps every text different, so sharing cannot shrink the table.
        wxString t = wxString::Format("2023-12-%02d %02d:%02d:%02d %04d ms\n", i % 28 + 1, i / 3600 % 24,
                                      i / 60 % 60, i % 60, i);
        // One text in seven needs 16-bit characters, which mixes both widths throughout the table
        // where records break.
        if (i % 7 == 3)
            t += wxString::FromUTF8("温度");
        texts.push_back(t);
    }
    // Strings longer than a record, 8-bit and 16-bit, and one with a character
    // outside the basic plane.
    texts.push_back(wxString('a', 20000));
    texts.push_back(wxString(wxUniChar(0x6E29), 9000));
    // Each of the 50 characters added takes two UTF-16 units, so the text has 4111 + 100 = 4211
    // units, or 8422 bytes, more than the 8224 one BIFF8 record can hold.
    wxString astral = wxString('b', 4111);
    for (int i = 0; i < 50; ++i)
        astral += wxString::FromUTF8("\xF0\x9F\x98\x80");
    texts.push_back(astral);
    texts.push_back(wxString('z', Xls_MaxTextChars));
    {
        XlsWorkbook book;
        XlsSheet* s = book.AddSheet("s");
        // Fills column 0 to its last row, then goes on in column 1: text 70000 lands in row 4464
        // of column 1. The check below uses the same mapping.
        for (size_t i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(s->Label(int(i % 65536), int(i / 65536), texts[i]));
        ASSERT_EQ(book.Dump(path), Xls_Ok);
    }
    const sdtest::XlsContent x = sdtest::ReadXls(path);
    ASSERT_TRUE(x.ok) << x.output.substr(0, 2000);
    EXPECT_EQ(x.log, "");
    ASSERT_EQ(x.cellsOf(0), texts.size());
    size_t wrong = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        wxString want = texts[i];
        // Backslashes must be doubled before line feeds are escaped, or the backslash of each new
        // "\n" would be doubled as well.
        want.Replace("\\", "\\\\");
        want.Replace("\n", "\\n");
        // Counts every mismatch but reports only the first four, so a broken table does not flood
        // the output.
        if (x.at(0, int(i % 65536), int(i / 65536)) != "T:" + want.ToStdString(wxConvUTF8) && ++wrong < 5)
            ADD_FAILURE() << "string " << i;
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(XlsWorkbook, LimitsAreCheckedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        int code;
        const char* words;
        // Fills a book past one limit and ignores what the calls return: the error has to stay in
        // the book. The long sheet name case also needs AddSheet to return a usable sheet.
        void (*fill)(XlsWorkbook&);
    } cases[] = {
        {"column 256", Xls_TooManyColumns, "256 columns",
         [](XlsWorkbook& b) { b.AddSheet("s")->Number(0, 256, 1.0); }},
        {"row 65536", Xls_TooManyRows, "65536 rows", [](XlsWorkbook& b) { b.AddSheet("s")->Label(65536, 0, "x"); }},
        {"32768 characters", Xls_TextTooLong, "32767 characters",
         [](XlsWorkbook& b) { b.AddSheet("s")->Label(0, 0, wxString('x', 32768)); }},
        {"sheet name of 32", Xls_SheetNameTooLong, "31 characters",
         [](XlsWorkbook& b) { b.AddSheet(wxString('n', 32))->Number(0, 0, 1.0); }},
        {"first limit wins", Xls_TooManyRows, "65536 rows",
         [](XlsWorkbook& b) {
             // The column error comes second and must not replace the row error already kept.
             XlsSheet* s = b.AddSheet("s");
             s->Number(70000, 0, 1.0);
             s->Number(0, 300, 1.0);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that the count of 0 speaks for this Dump alone.
        testutil::TempDir dir;
        XlsWorkbook book;
        c.fill(book);
        EXPECT_EQ(book.Error(), c.code);
        wxString text;
        EXPECT_EQ(book.Dump(dir.file("x.xls"), &text), c.code);
        EXPECT_TRUE(text.Contains(c.words)) << text;
        EXPECT_EQ(FilesIn(dir.path()), 0u);
    }
    // At the limits themselves everything is written.
    testutil::TempDir dir;
    XlsWorkbook book;
    XlsSheet* s = book.AddSheet(wxString('n', 31));
    EXPECT_TRUE(s->Number(65535, 255, 2.0));
    EXPECT_TRUE(s->Label(0, 0, wxString('x', 32767)));
    EXPECT_EQ(book.Dump(dir.file("x.xls")), Xls_Ok);
    EXPECT_EQ(sdtest::ReadXls(dir.file("x.xls")).sheets.at(0).name, std::string(31, 'n'));
}

TEST(XlsWorkbook, FailedWritesNameTheFileAndLeaveNothing)
{
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFile(dir.file("plain"), "old"));
    // Two ways to fail: the parent folder does not exist, or the parent is a regular file.
    for (const std::string& target : {dir.file("missing/x.xls"), dir.file("plain/x.xls")}) {
        SCOPED_TRACE(target);
        XlsWorkbook book;
        book.AddSheet("s")->Number(0, 0, 1.0);
        wxString text;
        EXPECT_EQ(book.Dump(target, &text), Xls_WriteFailed);
        EXPECT_TRUE(text.Contains(wxString::FromUTF8(target))) << text;
        EXPECT_TRUE(text.Contains("No such file") || text.Contains("Not a directory")) << text;
    }
    // The one entry is "plain" itself.
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    std::string old;
    ASSERT_TRUE(testutil::ReadFile(dir.file("plain"), old));
    EXPECT_EQ(old, "old");
}

TEST(XlsWorkbook, CompoundFileSizes)
{
    // Mini stream: the stream's sectors, the mini table, the directory, the table.
    EXPECT_EQ(CompoundFile_TotalSize(1), 512u + 4 * 512);
    // 4095 bytes fill 64 mini sectors of 64 bytes, which is 8 full sectors; with the three others
    // and the header that makes 6144 bytes. One byte more leaves the mini stream and its table
    // out, and the file shrinks to 5632.
    EXPECT_EQ(CompoundFile_TotalSize(4095), 512u + (8 + 3) * 512);
    // From 4096 bytes: stream sectors, directory, table.
    EXPECT_EQ(CompoundFile_TotalSize(4096), 512u + (8 + 1 + 1) * 512);
    // 109 table sectors cover 13952 sectors; one more needs a second level.
    const uint64_t fits = (109ull * 128 - 109 - 1) * 512;
    // 13842 stream sectors, 1 for the directory and 109 for the table make exactly the 13952 that
    // 109 table sectors can describe.
    EXPECT_EQ(CompoundFile_TotalSize(fits), 512 + (fits / 512 + 1 + 109) * 512);
    // One more stream sector calls for a 110th table sector, and that for one second-level sector:
    // 13843 + 1 + 110 + 1 = 13955.
    EXPECT_EQ(CompoundFile_TotalSize(fits + 512), 512 + (fits / 512 + 2 + 110 + 1) * 512);
    // The stream is below 2 GiB, but rounded up to whole sectors and with the header it already
    // reaches 2^31, before any directory or table.
    EXPECT_GE(CompoundFile_TotalSize((1ull << 31) - 600), 1ull << 31);
}
