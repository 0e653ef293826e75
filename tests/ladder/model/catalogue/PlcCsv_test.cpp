// The table lines of model modules: line breaks and field splitting.
#include <gtest/gtest.h>

#include <sstream>

#include "ladder/model/catalogue/PlcCsv.h"
#include "tests/common/TestUtil.h"

namespace {

// Checks how a table line is split into fields and how a text is cut into lines. One case table
// serves two tests: the first compares plc_CsvSplitLine with the fields written in each row, the
// second sends the rows marked pythonAgrees through a Python script and compares the splitter with
// its output. Both compare a single string with the fields joined by '|', so no field in the table
// may contain that character.
std::string Join(const std::vector<wxString>& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i)
        out += (i ? "|" : "") + std::string(fields[i].utf8_str());
    return out;
}

struct SplitCase {
    const char* line;
    std::vector<const char*> fields;
    bool pythonAgrees; // Python's csv module splits it the same way
};

// Bad quoting has two outcomes. A quote still open at the end drops only its own field, so x
// before it survives; a quote in the wrong place empties the whole result, so x is lost as well.
// One trailing empty field is dropped: "a,," gives "a" and "", not three fields.
const SplitCase kSplit[] = {
    {"key,value", {"key", "value"}, true},
    {"a,b,c", {"a", "b", "c"}, true},
    {" a , b ", {" a ", " b "}, true},               // blanks stay
    {"a,,b", {"a", "", "b"}, true},                  // an empty field between commas
    {",a", {"", "a"}, true},
    {"\"a,b\",c", {"a,b", "c"}, true},               // quoted comma
    {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}, true}, // doubled quotes
    {"\"\",x", {"", "x"}, true},
    {"x,\"\"", {"x", ""}, true},
    {"\"only\"", {"only"}, true},
    {"", {}, true},                                  // an empty line
    {"a,", {"a"}, false},                            // no empty last field
    {"a,,", {"a", ""}, false},
    {"x,\"open", {"x"}, false},                      // open quote at the end: dropped
    {"\"open,x", {}, false},
    {"a\"b,c", {}, false},                           // quote inside an unquoted field
    {" \"a\",b", {}, false},
    {"\"a\"b,c", {}, false},                         // closing quote followed by text
    {"\"a\" ,b", {}, false},
    {"x,\"a\"b", {}, false},
};

} // namespace

TEST(PlcCsv, SplitLines)
{
    for (const SplitCase& c : kSplit) {
        std::string expected;
        for (size_t i = 0; i < c.fields.size(); ++i)
            expected += (i ? "|" : "") + std::string(c.fields[i]);
        EXPECT_EQ(Join(plc_CsvSplitLine(wxString::FromUTF8(c.line))), expected) << c.line;
    }
}

TEST(PlcCsv, PythonCsvAgreesWhereTheRulesMeet)
{
    std::string input;
    std::vector<const SplitCase*> cases;
    for (const SplitCase& c : kSplit) {
        // The empty line is skipped although its row is marked as agreeing. Each line sent has its
        // entry in cases, in the same order, and the reading loop pairs them by position.
        if (c.pythonAgrees && *c.line) {
            input += std::string(c.line) + "\n";
            cases.push_back(&c);
        }
    }
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::Python() + " " +
                                testutil::ShellQuote(testutil::TestsDir() + "/ladder/tools/csv_fields.py"),
                            &out, &input),
              0);
    std::istringstream lines(out);
    std::string line;
    for (const SplitCase* c : cases) {
        ASSERT_TRUE(std::getline(lines, line)) << c->line;
        // The script parts fields with 0x1f; turning it into '|' gives the form Join produces.
        for (char& ch : line)
            if (ch == '\x1f')
                ch = '|';
        EXPECT_EQ(Join(plc_CsvSplitLine(wxString::FromUTF8(c->line))), line) << c->line;
    }
}

TEST(PlcCsv, EveryLineEndIsABreak)
{
    struct Case {
        const char* text;
        const char* lines; // joined by '/'
    };
    // "\r\n" is one break: "a\r\n\r\nb" gives a, an empty line and b, hence "a//b". A break at the
    // very end starts no further line.
    const Case cases[] = {
        {"a\r\nb\r\n", "a/b"},  {"a\nb", "a/b"},       {"a\rb\r", "a/b"},  {"a\n\nb\n", "a//b"},
        {"a\r\n\r\nb", "a//b"}, {"\n", ""},            {"", ""},          {"a\n\r\nb", "a//b"},
        {"x", "x"},             {"\xd0\xcd,1\n", "型,1"},
    };
    for (const Case& c : cases) {
        std::string joined;
        int n = 0;
        EXPECT_EQ(plc_CsvForEachLine(c.text, [&](const wxString& l) {
                      joined += (n++ ? "/" : "") + std::string(l.utf8_str());
                  }),
                  0);
        EXPECT_EQ(joined, c.lines) << testutil::Hex(c.text, strlen(c.text));
    }
    int calls = 0;
    EXPECT_EQ(plc_CsvForEachLine(nullptr, [&](const wxString&) { ++calls; }), -1);
    // The bad byte comes after a complete first line, yet no call is made, so the text is refused
    // as a whole before any line is delivered.
    EXPECT_EQ(plc_CsvForEachLine("a\n\x81", [&](const wxString&) { ++calls; }), -1);
    EXPECT_EQ(calls, 0);
}
