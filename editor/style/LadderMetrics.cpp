/*
 * Turns a content scale, four element widths and two text measurements into one table of pixel
 * sizes, and holds the table that counts as current. LadderMetrics_Compute fills a fresh struct
 * and leaves the held one alone, so its result has to go through SetCurrentLadderMetrics before
 * CurrentLadderMetrics shows it.
 */
#include "editor/style/LadderMetrics.h"

#include <algorithm>
#include <cmath>

namespace {
LadderMetrics g_metrics;

int Scaled(double value, double scale)
{
    // The cast drops the fraction: 55 at scale 1.25 is 68.75 and gives 68.
    return static_cast<int>(value * scale);
}
} // namespace

int LadderLineWidth(double scale)
{
    return std::max(2, static_cast<int>(std::lround(1.2 * scale)));
}

LadderMetrics LadderMetrics_Compute(double s, const int widths[LADDER_WIDTH_Count], int textHeight,
                                    int numberWidth)
{
    LadderMetrics m;
    const int lineWidth = LadderLineWidth(s);
    const int band = 5 * lineWidth;
    const int half = band / 2;
    m.contentScale = s;
    m.contactWidthPx = Scaled(widths[LADDER_WIDTH_Contact], s);
    m.compContactWidthPx = Scaled(widths[LADDER_WIDTH_CompContact], s);
    m.coilWidthPx = Scaled(widths[LADDER_WIDTH_Coil], s);
    m.boxWidthPx = Scaled(widths[LADDER_WIDTH_Box], s);
    m.columnSpan = m.columnSpan2 = Scaled(32, s);
    // At scale 1 the line width is 2, the band 10 and its half 5, so the text needs 3 h + 30 and
    // wins over 55 from a height of 9 (57).
    m.rowHeight = std::max(Scaled(55, s), 3 * textHeight + 2 * (half + band));
    m.pageWidth = Scaled(700, s);
    m.rungTextWidth = Scaled(700, s);
    m.leftMargin = std::max(Scaled(40, s), numberWidth > 0 ? band + numberWidth : 0);
    m.contactGap = Scaled(20, s);
    m.compareGap = Scaled(30, s);
    m.glyphShift = Scaled(4, s);
    m.tick = Scaled(8, s);
    m.tick2 = 2 * m.tick;
    m.bandHeightPx = band;
    return m;
}

const LadderMetrics& CurrentLadderMetrics()
{
    return g_metrics;
}

void SetCurrentLadderMetrics(const LadderMetrics& metrics)
{
    g_metrics = metrics;
}
