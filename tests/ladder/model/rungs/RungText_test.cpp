// The rung comment box: its height in the layout and the splitting of the
// comment into display lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungText.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

using laddertest::LayoutEnv;

std::vector<std::string> Lines(const wxArrayString& lines)
{
    std::vector<std::string> out;
    for (const wxString& l : lines)
        out.push_back(l.utf8_string());
    return out;
}

} // namespace

TEST(RungText, HeightFollowsTheLines)
{
    LayoutEnv layout; // line height 16
    CRungText box(700);
    EXPECT_EQ(box.GetHeight(), 16 + 10);
    box.SetText("first\nsecond\nthird");
    EXPECT_EQ(box.GetLineCount(), 3);
    EXPECT_EQ(box.GetHeight(), 3 * 16 + 10);
    EXPECT_EQ(box.GetDisplayText(), "first\nsecond\nthird");
    EXPECT_EQ(box.GetShownText(), "first\nsecond\nthird");
    box.SetText("");
    EXPECT_EQ(box.GetHeight(), 16 + 10);
    EXPECT_EQ(box.GetShownText(), wxString::FromUTF8("注释为空，双击添加注释"));

    // Hidden comments take no space, in the box and in the rung.
    layout.metrics.showRungComment = false;
    box.SetText("one\ntwo");
    EXPECT_EQ(box.GetHeight(), 0);
    EXPECT_EQ(box.GetBoxHeight(), 2 * 16 + 10);
    laddertest::LadderEnv ladder;
    auto rung = laddertest::MakeRung({"K O"});
    rung->GetTitleText().SetText("a comment");
    EXPECT_EQ(rung->GetHeight(), 55 + 5);
    layout.metrics.showRungComment = true;
    EXPECT_EQ(rung->GetHeight(), 26 + 55 + 5);

    // The box is drawn below a line at its top.
    box.SetPosition(42, 100);
    EXPECT_EQ(box.GetFillRect().y, 105);
    EXPECT_EQ(box.GetFillRect().height, 2 * 16 + 10 - 5);
    EXPECT_EQ(box.GetTextRect().x, 47);
}

TEST(RungText, LongLinesWrap)
{
    LayoutEnv layout;
    layout.measure.charWidth = 10;
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 100, {""}},
        {"short", 100, {"short"}},
        {"one two three four", 100, {"one two", "three four"}},
        {"one two    three", 70, {"one two", "three"}},
        {"abcdefghijklmnop", 50, {"abcde", "fghij", "klmno", "p"}},
        {"line\r\nnext\rlast\n", 100, {"line", "next", "last", ""}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"中文注释很长很长", 60, {"中文注", "释很长", "很长"}}, // wide characters count twice
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(LadderTextMeasure().SplitLines(wxString::FromUTF8(c.text), c.width)), c.lines) << c.text;
    }
    // The box splits for its own width less the text margins.
    CRungText box(110);
    box.SetText("one two three four");
    EXPECT_EQ(box.GetDisplayText(), "one two\nthree four");
    EXPECT_EQ(box.GetLineCount(), 2);
}
