// The lines of a text under each kind of line end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text/TextLines.h"

TEST(TextLines, EveryLineEndEndsALine)
{
    // CR LF is one line end, while a lone CR or LF is one each: "a\r\r\nb" splits at CR and at CR
    // LF, which leaves an empty line between. A line end at the very end starts no further line,
    // so "a\r\n" is one line.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a,1\nb,2", {"a,1", "b,2"}},
        {"a,1\rb,2", {"a,1", "b,2"}},
        {"a,1\r\nb,2\r\n", {"a,1", "b,2"}},
        {"a\nb\r\nc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb\n\n", {"a", "", "b", ""}},
        {"", {}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"only", {"only"}},
        {"型,1\n值", {"型,1", "值"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const wxString& line : TextLines_Split(wxString::FromUTF8(c.text)))
            got.push_back(std::string(line.utf8_str()));
        EXPECT_EQ(got, c.lines) << c.text;
    }
}
