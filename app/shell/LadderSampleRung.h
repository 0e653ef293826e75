// The six-element sample rung of the ladder display options' preview and the
// tables its pages show: colour categories and element kinds with their ranges.
#pragma once

#include <array>
#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "editor/style/LadderCellDraw.h"
#include "editor/style/LadderColours.h"
#include "editor/style/LadderStyleSettings.h"

// One element as the preview places and draws it.
struct ElementDrawRecord {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;          // base height + symbol row height
    int symbolRowHeight = 0; // room above the body for the symbol texts
    int baseHeight = 0;
    bool showSymbol = false;
    int type = 0;
    wxArrayString operands;
    wxArrayString symbols;
    wxArrayString texts; // left empty
    uint16_t value = 0;
    uint8_t highlight = 0;
    int wireFlags = 0;

    // The style's cell record: the body lies below the symbol row.
    LadderCellDraw ToCell() const;
};

constexpr int kSampleRungSize = 6;
using SampleRung = std::array<ElementDrawRecord, kSampleRungSize>;

// The process' sample rung (built by LadderSampleRung_Build).
SampleRung& LadderSampleRung();
// Types, texts and connection flags of the six records; every base height := baseHeight.
void LadderSampleRung_Build(SampleRung& rung, int baseHeight);
// The element kind (LadderWidthId) whose width a record takes.
int LadderSampleRung_KindOf(int record);
// The record the preview frames for an element kind.
int LadderSampleRung_RecordOfKind(int kind);
// Widths := the kinds' widths times scale, truncated.
void LadderSampleRung_SetWidths(SampleRung& rung, const int widths[LADDER_WIDTH_Count], double scale);
// Two rows from x = 10, y = 5; the second row overlaps the first by 6 x scale.
// Answers the symbol row height (16 x scale with symbols shown, else 0).
int LadderSampleRung_Place(SampleRung& rung, bool showSymbol, double scale);

// List texts of the colour categories (in colour id order) and of the element kinds.
wxString LadderColourCategory_Text(int id);
wxString LadderElementKind_Text(int kind);
// The two address-mode entries: 0 address only, 1 address and symbol.
wxString LadderAddressMode_Text(int index);
