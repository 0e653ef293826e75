// INI files with a section repeated: read as if its lines were all in its first
// occurrence, never reaching the file config's assertion, nothing lost on save.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include "support/file/IniFile.h"
#include "tests/common/AssertCount.h"
#include "tests/common/TestUtil.h"

namespace {

// With the no-escape flag a backslash is kept as an ordinary character on reading and on saving.
// Both opens of the file below pass it, while the open from memory passes no flags and is compared
// by the number of its values only.
constexpr long kNoEscapes = wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_NO_ESCAPE_CHARACTERS;

// Every "group/key" = value of a config.
std::map<std::string, std::string> Values(wxFileConfig& config, const wxString& group = "/")
{
    // Gathers the entries of one group, then calls itself for each subgroup and merges the
    // results.
    std::map<std::string, std::string> out;
    // Enumeration and Read work relative to the config's current path, so it has to be set before
    // the loops.
    config.SetPath(group);
    wxString name;
    long at = 0;
    // The key is the group without its leading slash plus the name: entry k of group "/A/B"
    // becomes "A/B/k", and an entry of the root stays "top".
    for (bool more = config.GetFirstEntry(name, at); more; more = config.GetNextEntry(name, at))
        out[(group == "/" ? wxString() : group.Mid(1) + "/").ToStdString(wxConvUTF8) + name.ToStdString(wxConvUTF8)] =
            config.Read(name, wxString()).ToStdString(wxConvUTF8);
    // The subgroup names are collected first, because the recursive calls move the current path
    // and would disturb an enumeration still under way.
    std::vector<wxString> groups;
    at = 0;
    for (bool more = config.GetFirstGroup(name, at); more; more = config.GetNextGroup(name, at))
        groups.push_back(name);
    config.SetPath("/");
    // The root adds no prefix of its own, so its child A is visited as "/A" and not as "//A".
    for (const wxString& g : groups)
        for (const auto& kv : Values(config, (group == "/" ? "" : group) + "/" + g))
            out.insert(kv);
    config.SetPath("/");
    return out;
}

using Map = std::map<std::string, std::string>;

} // namespace

TEST(IniFile, RepeatedSectionsReadAsOne)
{
    struct Case {
        const char* what;
        const char* text;
        Map values;
    };
    // Section names are matched without regard to case and the first spelling is kept: [Run]
    // followed by [run] gives Run/a and Run/b.
    const Case cases[] = {
        {"none repeated", "top=0\n[COMM]\na=1\n[X]\nb=2\n", {{"top", "0"}, {"COMM/a", "1"}, {"X/b", "2"}}},
        {"COMM, X, COMM", "[COMM]\na=1\n[X]\nb=2\n[COMM]\nc=3\n", {{"COMM/a", "1"}, {"X/b", "2"}, {"COMM/c", "3"}}},
        {"case and CR LF", "[Run]\r\na=1\r\n[run]\r\nb=2\r\n", {{"Run/a", "1"}, {"Run/b", "2"}}},
        {"a subgroup repeated", "[A/B]\nk=1\n[A]\nj=0\n[A/B]\nl=2\n", {{"A/B/k", "1"}, {"A/j", "0"}, {"A/B/l", "2"}}},
        {"root lines after a root header", "r=1\n[S]\ns=1\n[/]\nq=2\n[S]\nt=2\n",
         {{"r", "1"}, {"q", "2"}, {"S/s", "1"}, {"S/t", "2"}}},
        {"backslashes kept", "[P]\nd=C:\\x\\\n[Q]\n[P]\ne=\\\\srv\\y\n", {{"P/d", "C:\\x\\"}, {"P/e", "\\\\srv\\y"}}},
    };
    testutil::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.file("s.ini");
        ASSERT_TRUE(testutil::WriteFile(path, c.text));
        // Counting starts before the config is opened, so an assertion raised while parsing is
        // seen; the last check covers saving and both later opens.
        testutil::AssertCount asserts;
        std::unique_ptr<wxFileConfig> config = IniFile_Open(wxString::FromUTF8(path), kNoEscapes);
        EXPECT_EQ(asserts.Count(), 0) << c.what;
        EXPECT_EQ(Values(*config), c.values) << c.what;
        // Saved whole, every value is there once and the file reads back the same.
        wxMemoryOutputStream out;
        ASSERT_TRUE(config->Save(out)) << c.what;
        std::string saved(out.GetSize(), '\0');
        out.CopyTo(saved.data(), saved.size());
        ASSERT_TRUE(testutil::WriteFile(path, saved));
        // Looks at the saved text itself, since opening it would join repeated sections again and
        // hide them.
        EXPECT_EQ(IniText_RepeatedSection(wxString::FromUTF8(saved)), "") << saved;
        EXPECT_EQ(Values(*IniFile_Open(wxString::FromUTF8(path), kNoEscapes)), c.values) << c.what;
        // The same text from memory.
        EXPECT_EQ(Values(*IniText_Open(wxString::FromUTF8(c.text))).size(), c.values.size()) << c.what;
        EXPECT_EQ(asserts.Count(), 0) << c.what;
    }
}
