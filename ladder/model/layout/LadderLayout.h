// What the rung model needs of the display: pixel metrics of the ladder layout
// and a way to measure texts. The editor's display style answers both; until it
// is installed the fixed metrics of content scale 1 apply.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class ILadderMetrics
{
public:
    virtual ~ILadderMetrics() = default;

    // Content scale of the main window (1.0 before the first measurement).
    virtual double ContentScale() const = 0;
    // x of the first grid column (the left power rail): 40 x scale or more.
    virtual int LeftMargin() const = 0;
    // Default width of a grid column: 32 x scale.
    virtual int ColumnWidth() const = 0;
    // Width of a contact cell; loaded rungs create their columns with it.
    virtual int ContactWidth() const = 0;
    // Width of a coil cell; the output column of a new row takes it.
    virtual int CoilWidth() const = 0;
    // Height of a new row: 55 x scale, raised for the operand text.
    virtual int RowHeight() const = 0;
    // Space below a new row (0).
    virtual int RowGap() const = 0;
    // Width of the rung comment box: 700 x scale.
    virtual int RungTextWidth() const = 0;
    // Grid size of a new rung (the /cfg_ladder settings: 3..7 columns, 1 row).
    virtual int InitColumns() const = 0;
    virtual int InitRows() const = 0;
    // The rung comment boxes are shown (they take space only then).
    virtual bool ShowRungComment() const = 0;
    // The symbol rows under each rung are shown.
    virtual bool ShowSymbolRows() const = 0;

    // Element metrics. The head width is LeftMargin(), the body height RowHeight().
    // Line width: 1.2 x scale rounded, at least 2.
    virtual int LineWidth() const;
    // Cell margin m: 5 x the line width.
    virtual int CellMargin() const { return 5 * LineWidth(); }
    // Width of the edge bands of a cell's hit test (m).
    virtual int HitBand() const { return CellMargin(); }
    // Widths of a comparison contact and of a box: the settings' defaults x scale.
    virtual int CompContactWidth() const;
    virtual int BoxWidth() const;
    // Symbol names are shown inside the elements.
    virtual bool ShowSymbols() const { return false; }
};

class ILadderTextMeasure
{
public:
    virtual ~ILadderTextMeasure() = default;

    // Height of one text line (the height of "A" in the measuring font).
    virtual int LineHeight() const = 0;
    // Width of a single-line text in pixels.
    virtual int TextWidth(const wxString& text) const = 0;
    // The display lines of a text in a box of `width` pixels.
    virtual wxArrayString SplitLines(const wxString& text, int width) const = 0;
};

// Fixed metrics at content scale 1 with the settings' defaults; tests change
// the public fields.
class CFixedLadderMetrics : public ILadderMetrics
{
public:
    double scale = 1.0;
    int leftMargin = 40;
    int columnWidth = 32;
    int contactWidth = 50;
    int coilWidth = 100;
    int rowHeight = 55;
    int rowGap = 0;
    int rungTextWidth = 700;
    int initColumns = 3;
    int initRows = 1;
    bool showRungComment = true;
    bool showSymbolRows = false;
    int cellMargin = 10;
    int compContactWidth = 120;
    int boxWidth = 140;
    bool showSymbols = false;

    double ContentScale() const override { return scale; }
    int LeftMargin() const override { return leftMargin; }
    int ColumnWidth() const override { return columnWidth; }
    int ContactWidth() const override { return contactWidth; }
    int CoilWidth() const override { return coilWidth; }
    int RowHeight() const override { return rowHeight; }
    int RowGap() const override { return rowGap; }
    int RungTextWidth() const override { return rungTextWidth; }
    int InitColumns() const override { return initColumns; }
    int InitRows() const override { return initRows; }
    bool ShowRungComment() const override { return showRungComment; }
    bool ShowSymbolRows() const override { return showSymbolRows; }
    int CellMargin() const override { return cellMargin; }
    int CompContactWidth() const override { return compContactWidth; }
    int BoxWidth() const override { return boxWidth; }
    bool ShowSymbols() const override { return showSymbols; }
};

// A measure with a fixed advance per character (wide characters count twice)
// and word wrapping; the stand-in until a real font is installed.
class CFixedTextMeasure : public ILadderTextMeasure
{
public:
    int lineHeight = 16;
    int charWidth = 8;

    int LineHeight() const override { return lineHeight; }
    int TextWidth(const wxString& text) const override;
    wxArrayString SplitLines(const wxString& text, int width) const override;
};

// Splits a text into display lines for a box of `width` pixels: explicit line
// breaks always end a line ("\r\n", "\n" and "\r"); a line too wide breaks after
// the last blank that fits, or inside a word that is wider than the box. An
// empty text is one empty line. `measure` gives the width of a text.
template <typename Measure>
wxArrayString LadderText_WrapLines(const wxString& text, int width, const Measure& measure);

// The installed metrics and measure (the fixed ones until others are installed).
const ILadderMetrics& LadderLayoutMetrics();
const ILadderTextMeasure& LadderTextMeasure();
// Installed with InstallLadderLayoutMetrics and InstallLadderTextMeasure
// (ladder/InstallPoints.h).

#include "ladder/model/layout/LadderTextWrap.inl"
