/*
 * Wraps a rung's comment to its box and derives the box height from the line count. Splitting
 * happens only in SetText, so a new width takes effect with the next SetText.
 */
#include "ladder/model/rungs/RungText.h"

#include "ladder/model/layout/LadderLayout.h"

namespace {
// Blank space left and right of the text inside the box.
constexpr int kTextInset = 5;
} // namespace

CRungText::CRungText(int width, int reserved)
    : reserved_(reserved), width_(width), height_(LadderTextMeasure().LineHeight() + 10)
{
}

void CRungText::SetText(const wxString& text)
{
    text_ = text;
    const ILadderTextMeasure& measure = LadderTextMeasure();
    const wxArrayString lines = measure.SplitLines(text, width_ - 2 * kTextInset);
    display_.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            display_ += '\n';
        display_ += lines[i];
    }
    // Empty text still counts as one line, which keeps room for the hint; three lines of height 12
    // give 46.
    lines_ = lines.empty() ? 1 : static_cast<int>(lines.size());
    height_ = lines_ * measure.LineHeight() + 10;
}

int CRungText::GetHeight() const
{
    return LadderLayoutMetrics().ShowRungComment() ? height_ : 0;
}

wxString CRungText::GetShownText() const
{
    return display_.empty() ? EmptyHint() : display_;
}

wxString CRungText::EmptyHint()
{
    return wxString::FromUTF8("注释为空，双击添加注释");
}
