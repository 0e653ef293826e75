// Pixel metrics of the ladder grid, derived from the main window's content
// scale, the element widths and two text measurements.
#pragma once

#include "editor/style/LadderStyleSettings.h"

struct LadderMetrics {
    double contentScale = 1.0;
    int contactWidthPx = 50;
    int compContactWidthPx = 120;
    int coilWidthPx = 100;
    int boxWidthPx = 140;
    int columnSpan = 32;
    int columnSpan2 = 32;
    int rowHeight = 55;
    int rowHeightExtra = 0;
    int rowGap1 = 0;
    int rowGap2 = 0;
    int pageWidth = 700;
    int rungTextWidth = 700;
    int leftMargin = 40;
    int contactGap = 20;
    int compareGap = 30;
    int glyphShift = 4;
    int tick = 8;
    int tick2 = 16;
    int bandHeightPx = 10;
};

// The line width L: 1.2 x scale rounded half away from zero, at least 2.
int LadderLineWidth(double scale);

// The table at scale s with the four widths; rowHeight and leftMargin are then
// raised (never lowered) by the text rules: 3 h + 2 (K + B) for the text height
// h of "初始化颜色", and B + w for the width w of "9999" (pass 0 to skip).
LadderMetrics LadderMetrics_Compute(double scale, const int widths[LADDER_WIDTH_Count], int textHeight,
                                    int numberWidth);

// The process-wide metrics, written by the display style.
const LadderMetrics& CurrentLadderMetrics();
void SetCurrentLadderMetrics(const LadderMetrics& metrics);
