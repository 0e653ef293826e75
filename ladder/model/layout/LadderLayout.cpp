/*
 * Hands out the metrics and text measure in force, falling back to fixed defaults while none is
 * installed. Installing stores only a pointer, so the object must outlive its use; the previous
 * pointer is returned so that a caller can put it back, and null restores the defaults.
 */
#include "ladder/model/layout/LadderLayout.h"

#include <algorithm>
#include <cmath>

#include "ladder/InstallPoints.h"

namespace {

const CFixedLadderMetrics& FixedMetrics()
{
    static const CFixedLadderMetrics metrics;
    return metrics;
}

const CFixedTextMeasure& FixedMeasure()
{
    static const CFixedTextMeasure measure;
    return measure;
}

const ILadderMetrics* g_metrics = nullptr;
const ILadderTextMeasure* g_measure = nullptr;

} // namespace

// At scale 1 the product 1.2 rounds to 1 and is raised to 2; at scale 2.5 it gives 3.
int ILadderMetrics::LineWidth() const
{
    return std::max(2, static_cast<int>(std::lround(1.2 * ContentScale())));
}

int ILadderMetrics::CompContactWidth() const
{
    return static_cast<int>(std::lround(120 * ContentScale()));
}

int ILadderMetrics::BoxWidth() const
{
    return static_cast<int>(std::lround(140 * ContentScale()));
}

int CFixedTextMeasure::TextWidth(const wxString& text) const
{
    // Characters from code 0x80 up count double: "A" plus one such character is 8 + 16 = 24 pixels
    // by default.
    int width = 0;
    for (wxUniChar c : text)
        width += c.GetValue() < 0x80 ? charWidth : 2 * charWidth;
    return width;
}

wxArrayString CFixedTextMeasure::SplitLines(const wxString& text, int width) const
{
    return LadderText_WrapLines(text, width, [this](const wxString& s) { return TextWidth(s); });
}

const ILadderMetrics& LadderLayoutMetrics()
{
    return g_metrics ? *g_metrics : FixedMetrics();
}

const ILadderTextMeasure& LadderTextMeasure()
{
    return g_measure ? *g_measure : FixedMeasure();
}

const ILadderMetrics* InstallLadderLayoutMetrics(const ILadderMetrics* metrics)
{
    const ILadderMetrics* previous = g_metrics;
    g_metrics = metrics;
    return previous;
}

const ILadderTextMeasure* InstallLadderTextMeasure(const ILadderTextMeasure* measure)
{
    const ILadderTextMeasure* previous = g_measure;
    g_measure = measure;
    return previous;
}
