// The export of an opened log to a workbook, read back by xlrd and LibreOffice and
// compared with the independent python decoding of the log.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/xls/XlsWorkbook.h"
#include "support/version/ProductSettings.h"
#include "tests/sdlog/SdlogFixture.h"
#include "tests/sdlog/XlsPeers.h"

namespace fs = std::filesystem;
using sdtest::WriteLog;

namespace {

const char kSite[] = "https://kavel.example/datalog";

// Gives a test its own data folder and a known web site for the banner. The site is a process-wide
// setting, so the destructor clears it again for the tests that follow in the same process.
class SdExcelTest : public ::testing::Test
{
protected:
    SdExcelTest() { ProductSettings_Get().webSite = kSite; }
    ~SdExcelTest() override { ProductSettings_Get().webSite.clear(); }

    // Puts a set where SdCfg_Load finds it by name. A failed ASSERT in this helper and in OpenLog
    // leaves the helper but not the test that called it.
    void StoreSet(const std::string& name, const std::string& text)
    {
        fs::create_directories(g.setDir());
        ASSERT_TRUE(testutil::WriteFile(g.setDir() + name + ".txls", text));
    }

    // Writes the log, loads the set (when given) and opens the log, as a window does.
    void OpenLog(const std::string& args, const std::string& set = "")
    {
        // The name holds a blank, so a command that takes this path has to quote it. A second
        // OpenLog in the same test writes to the same path.
        log = g.file("dlog 000123");
        ASSERT_TRUE(WriteLog(log, args));
        if (!set.empty()) {
            ASSERT_EQ(SdCfg_Load(set), 0);
        }
        SdFile_RememberPath(wxString::FromUTF8(log));
        ASSERT_TRUE(SdCheck_IsUsable(SdFile_Open(wxString::FromUTF8(log))));
    }

    // Returns the export's result code. Its message goes to text and the stage messages are
    // collected in order in stages; both may be null.
    int Export(const std::string& path, wxString* text = nullptr, std::vector<wxString>* stages = nullptr)
    {
        return SdExcel_Export(wxString::FromUTF8(path),
                              [stages](const wxString& s) {
                                  if (stages) {
                                      stages->push_back(s);
                                  }
                              },
                              text);
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with an empty home
    // and reset log and set state.
    sdtest::StateGuard g;
    std::string log;
};

// The python decoding of every record: stamp (blanks as '_') and values.
std::vector<std::vector<std::string>> PeerRecords(const std::string& log)
{
    // A dump line holds a tag, the record index, the stamp and the values, parted by blanks. The
    // tag and index are dropped, so field 0 is the stamp and value n is field n + 1. If the
    // checker fails, the result has no usable records, which is why a caller should check the
    // count.
    std::string out;
    testutil::Run(testutil::Python() + " " + testutil::ShellQuote(sdtest::Checker()) + " --dump " +
                      testutil::ShellQuote(log),
                  &out);
    std::vector<std::vector<std::string>> recs;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string tag, index;
        f >> tag >> index;
        std::vector<std::string> fields;
        std::string v;
        while (f >> v)
            fields.push_back(v);
        recs.push_back(fields);
    }
    return recs;
}

// Brings a cell's stamp to the checker's form: "2023-12-31 23:59:58" becomes
// "2023-12-31_23:59:58".
std::string Blanks(std::string s)
{
    for (char& c : s)
        if (c == ' ')
            c = '_';
    return s;
}

// Every record row of the data sheets equals the peer's decoding (all values raw and enabled).
void ExpectRecordsMatch(const sdtest::XlsContent& x, const std::vector<std::vector<std::string>>& recs)
{
    // Sheet 0 is the info sheet and a data sheet has four heading rows. Record 29999 is therefore
    // on sheet 1 in row 30003, and record 30000 on sheet 2 in row 4.
    size_t wrong = 0;
    for (size_t r = 0; r < recs.size(); ++r) {
        const int sheet = 1 + int(r / 30000);
        const int row = 4 + int(r % 30000);
        // The index is compared first for a reason: a missing row gives NaN, which equals nothing,
        // so the stamp's substr(2) isn't reached with an empty text, on which it would throw.
        bool same = x.number(sheet, row, 0) == double(r) && "T:" + Blanks(x.at(sheet, row, 1).substr(2)) ==
                                                                  "T:" + recs[r][0];
        // Columns 0 and 1 hold the index and the stamp, so field v, which is value v - 1, stands
        // in column v + 1.
        for (size_t v = 1; v < recs[r].size(); ++v)
            same = same && x.number(sheet, row, int(v) + 1) == std::strtod(recs[r][v].c_str(), nullptr);
        // Names the first three wrong records and just counts the others, so that one shift
        // doesn't print thousands of lines.
        if (!same && ++wrong <= 3)
            ADD_FAILURE() << "record " << r << ": " << x.at(sheet, row, 1) << " " << x.at(sheet, row, 2);
    }
    EXPECT_EQ(wrong, 0u);
}

// Serves as the name of the LibreOffice profile, which keeps tests that run side by side apart.
// For a parameterized test it contains a slash, as in "SheetsOfAtMost30000Records/30001", and so
// names a nested folder. Call it from a running test, as current_test_info() is null outside one.
std::string CurrentTest()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

} // namespace

// Checks a small workbook completely, with value 0 raw and given an alias, value 1 disabled and
// value 2 put through a script.
TEST_F(SdExcelTest, FixtureWorkbook)
{
    StoreSet("A", "[colinfo]\ncols=3\n[col0]\nen=1\nalias=温度\nparas=\n[col1]\nen=0\nalias=\nparas=\n"
                  "[col2]\nen=1\nalias=\nparas=x*2\n");
    OpenLog(std::string(sdtest::FixtureArgs()) + " --records 45", "A");
    const std::string xls = g.file("out.xls");
    std::vector<wxString> stages;
    wxString text;
    ASSERT_EQ(Export(xls, &text, &stages), Xls_Ok) << text;
    EXPECT_EQ(stages, (std::vector<wxString>{"Save excel file, wait.", "delete temp data, wait."}));

    const std::string csv = g.file("csv");
    fs::create_directories(csv);
    ASSERT_TRUE(sdtest::LibreOfficeToCsv(xls, csv, CurrentTest()));
    const sdtest::XlsContent x = sdtest::ReadXls(xls, csv);
    ASSERT_TRUE(x.ok) << x.output;
    EXPECT_EQ(x.log, "");
    ASSERT_EQ(x.sheets.size(), 2u);
    EXPECT_EQ(x.sheets[0].name, "info");
    EXPECT_EQ(x.sheets[1].name, "sheet1");
    // Both readers have to agree on each sheet, so a workbook that just one of them understands
    // fails here.
    EXPECT_EQ(x.csv, (std::vector<std::string>{"info ok", "sheet1 ok"}));

    // The info sheet, cell by cell.
    const std::vector<std::pair<std::vector<int>, std::string>> info = {
        {{0, 0}, "T:Make by Kavel300  datalog file convert app, you can download it at " + std::string(kSite) + "."},
        {{2, 0}, "T:FileName:"}, {{2, 2}, "T:" + log}, {{3, 0}, "T:Version:"}, {{3, 2}, "N:2.0"},
        {{4, 0}, "T:Stamp:"}, {{4, 2}, "T:YYMMDD-HHMMSS"}, {{5, 0}, "T:Period(ms):"}, {{5, 2}, "N:1000.0"},
        {{6, 0}, "T:total records:"}, {{6, 2}, "N:45.0"}, {{9, 0}, "T:total sheets"}, {{9, 2}, "N:1.0"},
        {{10, 0}, "T:sheet1 records:"}, {{10, 1}, "T:0 - 44"},
        {{12, 0}, "T:Need"}, {{12, 1}, "T:Define"}, {{12, 2}, "T:Val Name"}, {{12, 3}, "T:Format"},
        {{12, 4}, "T:Alias"}, {{12, 5}, "T:Paras scrip"},
        {{13, 0}, "T:Y"}, {{13, 1}, "T:def0.0"}, {{13, 2}, "T:VW100"}, {{13, 3}, "T:int_16"}, {{13, 4}, "T:温度"},
        {{14, 0}, "T:N"}, {{14, 1}, "T:def0.1"}, {{14, 2}, "T:VW102"}, {{14, 3}, "T:int_16"},
        {{15, 0}, "T:Y"}, {{15, 1}, "T:def0.2"}, {{15, 2}, "T:VW104"}, {{15, 3}, "T:int_16"}, {{15, 5}, "T:x*2"},
    };
    // A cell that is absent reads as an empty text and so differs from what is wanted.
    for (const auto& [at, want] : info)
        EXPECT_EQ(x.at(0, at[0], at[1]), want) << at[0] << "," << at[1];
    // The loop above can't notice a cell that should not be there; the equal count rules that out.
    EXPECT_EQ(x.cellsOf(0), info.size()) << "rows 1, 7, 8 and 11 and empty texts are left out";

    // sheet1.
    EXPECT_EQ(x.at(1, 0, 0), "T:total records:45, this sheet records:45, record:0-44");
    // The disabled value 1 leaves no gap: value 2 moves up to column 3, next to value 0.
    EXPECT_EQ(x.at(1, 1, 2), "T:def0.0");
    EXPECT_EQ(x.at(1, 1, 3), "T:def0.2");
    EXPECT_EQ(x.at(1, 2, 2), "T:VW100");
    EXPECT_EQ(x.at(1, 2, 3), "T:VW104");
    EXPECT_EQ(x.at(1, 3, 0), "T:Record idx");
    EXPECT_EQ(x.at(1, 3, 1), "T:Time Stamp");
    EXPECT_EQ(x.at(1, 3, 2), "T:温度");
    EXPECT_EQ(x.at(1, 3, 3), "");
    EXPECT_EQ(x.at(1, 4, 0), "N:0.0");
    // The reader reports a line feed as a backslash and an n, which keeps a cell on one line of
    // its report. The cell's text itself ends with the line feed.
    EXPECT_EQ(x.at(1, 4, 1), "T:2023-12-31 23:59:58\\n");
    // The record's bytes are low byte first: FF FF is -1, and 07 00 is 7, which the script x*2
    // turns into 14.
    EXPECT_EQ(x.at(1, 4, 2), "N:-1.0");
    EXPECT_EQ(x.at(1, 4, 3), "N:14.0");
    EXPECT_EQ(x.at(1, 4, 4), "");
    // Four heading rows and 45 records.
    EXPECT_EQ(x.sheets[1].rows, 49);
    // Every record: value 0 raw, value 2 doubled.
    const auto recs = PeerRecords(log);
    ASSERT_EQ(recs.size(), 45u);
    for (size_t r = 0; r < recs.size(); ++r) {
        // Field 0 is the stamp, so fields 1 and 3 are the values 0 and 2.
        EXPECT_EQ(x.number(1, 4 + int(r), 2), std::strtod(recs[r][1].c_str(), nullptr));
        EXPECT_EQ(x.number(1, 4 + int(r), 3), 2 * std::strtod(recs[r][3].c_str(), nullptr));
    }
}

namespace {

// One record count with the sheet names expected for it, in order, and whether LibreOffice reads
// the workbook too, which takes a further conversion.
struct SheetCase {
    int records;
    std::vector<std::string> sheets;
    bool libreOffice;
};

// GoogleTest finds this by the argument's type, so it has to stay in SheetCase's namespace;
// without it a failure would show the case as raw bytes.
void PrintTo(const SheetCase& c, std::ostream* os)
{
    *os << c.records << " records";
}

class SdExcelSheets : public SdExcelTest, public ::testing::WithParamInterface<SheetCase>
{
};

} // namespace

// Each record count is a test of its own: the larger ones write, export and
// read back tens of thousands of records.
TEST_P(SdExcelSheets, SheetsOfAtMost30000Records)
{
    const SheetCase& c = GetParam();
    // Three column definitions give four values, def0.0, def0.1, def1.0 and def2.0, because the
    // first has two elements.
    OpenLog("--version 0 --stamp 2 --col VB:int_16:0:2 --col MB:float:8:1 --col AIW:uint_16:0:1 --records " +
            std::to_string(c.records));
    const std::string xls = g.file("split.xls");
    ASSERT_EQ(Export(xls), Xls_Ok);
    const std::string csv = g.file("csv" + std::to_string(c.records));
    if (c.libreOffice) {
        fs::create_directories(csv);
        ASSERT_TRUE(sdtest::LibreOfficeToCsv(xls, csv, CurrentTest()));
    }
    // An empty folder name makes ReadXls leave out the CSV comparison.
    const sdtest::XlsContent x = sdtest::ReadXls(xls, c.libreOffice ? csv : "");
    ASSERT_TRUE(x.ok) << x.output.substr(0, 2000);
    EXPECT_EQ(x.log, "");
    std::vector<std::string> names;
    for (const auto& s : x.sheets)
        names.push_back(s.name);
    EXPECT_EQ(names, c.sheets);
    // The number of data sheets, without the info sheet.
    const int s = int(c.sheets.size()) - 1;
    EXPECT_EQ(x.number(0, 9, 2), s);
    // The info sheet has one row per data sheet from row 10 on, then an empty row, so the value
    // table moves down with s. Its heading is in row 11 with no data sheet, in row 12 with one and
    // in row 13 with two; the four values follow below it.
    EXPECT_EQ(x.at(0, 11 + s, 0), "T:Need");
    EXPECT_EQ(x.at(0, 12 + s, 1), "T:def0.0");
    EXPECT_EQ(x.at(0, 15 + s, 1), "T:def2.0");
    if (c.libreOffice) {
        // These names fit two data sheets. Another case that turns libreOffice on needs its own
        // list here.
        EXPECT_EQ(x.csv, (std::vector<std::string>{"info ok", "sheet1 ok", "sheet2 ok"}));
    }
    if (c.records == 30000) {
        EXPECT_EQ(x.at(1, 0, 0), "T:total records:30000, this sheet records:30000, record:0-29999");
    }
    // One record over the limit opens a second sheet. The ranges include both ends, so that sheet
    // covers 30000 - 30000.
    if (c.records == 30001) {
        EXPECT_EQ(x.at(0, 10, 1), "T:0 - 29999");
        EXPECT_EQ(x.at(0, 11, 0), "T:sheet2 records:");
        EXPECT_EQ(x.at(0, 11, 1), "T:30000 - 30000");
        EXPECT_EQ(x.at(2, 0, 0), "T:total records:30001, this sheet records:1, record:30000-30000");
        // The record index runs on across the sheets, while the rows start again at 4.
        EXPECT_EQ(x.number(2, 4, 0), 30000);
        EXPECT_EQ(x.sheets[2].rows, 5);
    }
    // Without records there is no data sheet to compare.
    if (c.records > 0)
        ExpectRecordsMatch(x, PeerRecords(log));
}

// A sheet that is just full, one record more, and an empty log, which gives the info sheet alone.
INSTANTIATE_TEST_SUITE_P(Records, SdExcelSheets,
                         ::testing::Values(SheetCase {30000, {"info", "sheet1"}, false},
                                           SheetCase {30001, {"info", "sheet1", "sheet2"}, true},
                                           SheetCase {0, {"info"}, false}),
                         [](const ::testing::TestParamInfo<SheetCase>& info) {
                             // The count becomes the end of the test's name. Such names must be
                             // unique, so two cases can't have the same count.
                             return std::to_string(info.param.records);
                         });

TEST_F(SdExcelTest, ValuesRawAndThroughScripts)
{
    // One column per value type, then the same types again through scripts.
    const std::string cols = "--col VB:uint_8:0:1 --col VB:int_8:1:1 --col VB:uint_16:2:1 --col VB:int_16:4:1 "
                             "--col VB:uint_32:8:1 --col VB:int_32:12:1 --col VB:float:16:1 --col VB:uint_32:20:1 "
                             "--col VB:int_16:24:1 --col VB:int_16:26:1 --col VB:int_16:28:1 --col VB:int_16:30:1";
    const std::string record = "FF FF FF FF 00 80 FF FF FF FF 00 00 00 80 CD CC CC 3D FF FF FF FF "
                               "00 00 05 00 09 00 11 00";
    // The scripts fall on the last columns: 7 passes its value through, 8 divides by a stored 0, 9
    // adds variables that aren't set, 10 is incomplete, and 11 has none.
    StoreSet("S", "[colinfo]\ncols=12\n[col7]\nparas=x\n[col8]\nparas=1/x\n[col9]\nparas=x+y+z+u+v+w+1\n"
                  "[col10]\nparas=x+\n");
    OpenLog("--version 0 --stamp 0 " + cols + " --record '" + record + "'", "S");
    const std::string xls = g.file("values.xls");
    ASSERT_EQ(Export(xls), Xls_Ok);
    const sdtest::XlsContent x = sdtest::ReadXls(xls);
    ASSERT_TRUE(x.ok) << x.output;
    EXPECT_EQ(x.log, "");
    const std::vector<std::string> want = {
        "N:255.0", "N:-1.0", "N:65535.0", "N:-32768.0", "N:4294967295.0", "N:-2147483648.0",
        "N:0.10000000149011612", "N:4294967295.0", "N:0.0", "N:6.0", "N:9.0", "N:17.0",
    };
    // The record stores the values back to back, without the gaps of their addresses. Among the
    // script results, 1/x of 0 gives 0, x+y+z+u+v+w+1 of 5 gives 6 because the other variables
    // count as 0, and the incomplete "x+" gives the stored 9.
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(x.at(1, 4, 2 + int(i)), want[i]) << "value " << i;
    EXPECT_EQ(x.at(1, 4, 1), "T:\\n") << "kind 0 gives only the line feed";
    // Stored columns beyond the values change nothing; fewer give enabled raw values.
    StoreSet("F", "[colinfo]\ncols=1\n[col0]\nen=0\n");
    // The set describes one column and the file has three values. Value 0 is disabled, so 2 and 3
    // take the columns 2 and 3, and column 4 stays empty.
    OpenLog("--version 2 --stamp 2 --col VB:uint_8:0:3 --record '23 12 31 23 59 58 99 09 01 02 03'", "F");
    ASSERT_EQ(Export(xls), Xls_Ok);
    const sdtest::XlsContent y = sdtest::ReadXls(xls);
    EXPECT_EQ(y.at(1, 4, 1), "T:2023-12-31 23:59:58 0999 ms\\n");
    EXPECT_EQ(y.at(1, 4, 2), "N:2.0");
    EXPECT_EQ(y.at(1, 4, 3), "N:3.0");
    EXPECT_EQ(y.at(1, 4, 4), "");
    StoreSet("L", "[colinfo]\ncols=9\n[col0]\nalias=a\n[col8]\nen=0\nalias=nobody\n");
    SdCfg_Load("L");
    // This set is loaded while the log is already open, unlike in OpenLog, so it has to be applied
    // to the open log's values. Value 0, disabled by the set before, is then back in column 2.
    SdCfg_Apply();
    ASSERT_EQ(Export(xls), Xls_Ok);
    const sdtest::XlsContent z = sdtest::ReadXls(xls);
    EXPECT_EQ(z.at(1, 3, 2), "T:a");
    EXPECT_EQ(z.at(1, 4, 2), "N:1.0");
    EXPECT_EQ(z.at(1, 4, 4), "N:3.0");
    EXPECT_EQ(z.at(1, 3, 5), "");
    // The table's heading is in row 12 and the three values in rows 13 to 15, so row 16 is the
    // first one past them.
    EXPECT_EQ(z.at(0, 12 + 1 + 3, 0), "") << "the info sheet lists the file's values only";
}

// Scripts compare exactly: near-zero values are not taken for zero.
TEST_F(SdExcelTest, ScriptComparisonsAreExact)
{
    // The first script gives the absolute value if z counts as 0; the other two give 1 for true
    // and 0 for false.
    StoreSet("E", "[colinfo]\ncols=3\n[col0]\nparas=if(x<0,-x,x)+z\n[col1]\nparas=x=0\n[col2]\nparas=x<0\n");
    // Floats -3.468856619646064e-21, 1e-13 and -1e-13.
    OpenLog("--version 0 --stamp 0 --col VB:float:0:3 --record 'b9 0c 83 9d 13 2e e1 29 13 2e e1 a9'", "E");
    const std::string xls = g.file("exact.xls");
    ASSERT_EQ(Export(xls), Xls_Ok);
    const sdtest::XlsContent x = sdtest::ReadXls(xls);
    ASSERT_TRUE(x.ok) << x.output;
    // A comparison with a tolerance would take x<0 as false for so small a number and return it
    // with its minus sign. Likewise 1e-13 must not equal 0, and -1e-13 must be below it.
    EXPECT_EQ(x.at(1, 4, 2), "N:3.468856619646064e-21");
    EXPECT_EQ(x.at(1, 4, 3), "N:0.0");
    EXPECT_EQ(x.at(1, 4, 4), "N:1.0");
}

TEST_F(SdExcelTest, AtMost254EnabledValues)
{
    // Index and stamp take two columns, so 255 values would need 257 of a sheet's 256.
    OpenLog("--version 2 --stamp 0 --col VB:uint_8:0:255 --records 2");
    const std::string xls = g.file("wide.xls");
    wxString text;
    EXPECT_EQ(Export(xls, &text), Xls_TooManyColumns);
    EXPECT_TRUE(text.Contains("256 columns")) << text;
    EXPECT_TRUE(text.Contains("255")) << text;
    EXPECT_FALSE(fs::exists(xls));
    // One disabled value leaves 254: columns 2 to 255.
    g_SetViewList[100]->enable = false;
    // The log isn't opened again: the export follows the change made in the view list.
    ASSERT_EQ(Export(xls, &text), Xls_Ok) << text;
    const sdtest::XlsContent x = sdtest::ReadXls(xls);
    ASSERT_TRUE(x.ok) << x.output.substr(0, 1000);
    EXPECT_EQ(x.sheets.at(1).cols, 256);
    // The disabled value is number 100. Those before it keep column n + 2, so 99 is in column 101;
    // those after it move one to the left, so 101 is in column 102 and 254 in column 255, the
    // last.
    EXPECT_EQ(x.at(1, 1, 255), "T:def0.254");
    EXPECT_EQ(x.at(1, 1, 101), "T:def0.99");
    EXPECT_EQ(x.at(1, 1, 102), "T:def0.101");
    // Counts what lies directly in the home folder. This test stores no set, which would add the
    // set folder to the count.
    size_t files = std::distance(fs::directory_iterator(g.home()), fs::directory_iterator());
    EXPECT_EQ(files, 2u) << "the log and the workbook, no temp file";
}

TEST_F(SdExcelTest, BannerWithoutAnAddressAndFailures)
{
    ProductSettings_Get().webSite.clear();
    EXPECT_EQ(SdExcel_Banner(), "Make by Kavel300  datalog file convert app.");
    OpenLog(std::string(sdtest::FixtureArgs()) + " --records 45");
    // A target that cannot be written.
    wxString text;
    // The folder "none" doesn't exist, so the file can't be created; the message has to name the
    // path.
    EXPECT_EQ(Export(g.file("none/x.xls"), &text), Xls_WriteFailed);
    EXPECT_TRUE(text.Contains("none/x.xls")) << text;
    // The log shrank after it was opened: the record that is missing is named.
    ASSERT_EQ(testutil::Run("truncate -s 300 " + testutil::ShellQuote(log)), 0);
    EXPECT_EQ(Export(g.file("short.xls"), &text), SdExcel_ReadFailed);
    EXPECT_TRUE(text.Contains("record 15")) << text;
    // A failed export must not leave a partial workbook under the target's name.
    EXPECT_FALSE(fs::exists(g.file("short.xls")));
}
