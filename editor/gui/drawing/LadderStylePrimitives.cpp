// The drawing primitives of the display style.
#include <wx/dc.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/model/codes/ElemTypes.h"

namespace {

// Compare contact groups: the first id of each data type; inside a group the
// order is "=", "<>", ">=", "<=", ">", "<".
constexpr int kByteGroup = 29;
// Group starts lie six ids apart, one id per relation; DrawContact's division by 6 depends on this
// spacing.
constexpr int kWordGroup = 35;
constexpr int kDoubleGroup = 41;
constexpr int kRealGroup = 47;
constexpr int kStringGroup = 53;

// Must keep the id order inside a group, because DrawContact casts the offset from the group start
// straight to this enum: id 38 gives 38 - 35 = 3, which is Le.
enum Relation { Eq, Ne, Ge, Le, Gt, Lt };

wxString TypeName(int type)
{
    return wxString::FromAscii(ElemType_NameOf(type));
}

bool IsContactType(int type)
{
    return ElemType_IsContact(static_cast<uint32_t>(type));
}

// Restores the DC state the style saved when it goes out of scope.
class SavedDC
{
public:
    // The state is kept in the style, not in this object, so two of these must not be nested on
    // one style: the inner one would overwrite what the outer one has to restore.
    SavedDC(CLadderViewStyle& style, wxDC& dc) : style_(style), dc_(dc) { style_.SaveDC(dc_); }
    ~SavedDC() { style_.RestoreDC(dc_); }

private:
    CLadderViewStyle& style_;
    wxDC& dc_;
};

} // namespace

// Holds a single level of state: pen, brush and the two text colours. The font is not part of it,
// so a primitive that changed the font would have to put it back itself.
void CLadderViewStyle::SaveDC(wxDC& dc)
{
    savedPen = dc.GetPen();
    savedBrush = dc.GetBrush();
    savedTextBack = dc.GetTextBackground();
    savedTextFore = dc.GetTextForeground();
}

// Members that are not valid are skipped, so a call with nothing saved yet leaves the context as
// it is.
void CLadderViewStyle::RestoreDC(wxDC& dc)
{
    if (savedPen.IsOk())
        dc.SetPen(savedPen);
    if (savedBrush.IsOk())
        dc.SetBrush(savedBrush);
    if (savedTextBack.IsOk())
        dc.SetTextBackground(savedTextBack);
    if (savedTextFore.IsOk())
        dc.SetTextForeground(savedTextFore);
}

void CLadderViewStyle::SetDrawingTextColour(wxDC& dc) const
{
    dc.SetTextForeground(textColour.IsOk() ? textColour : *wxBLACK);
}

// Changes pen and brush without restoring them; callers hold a SavedDC and select their wire pen
// afterwards.
void CLadderViewStyle::DrawPowerBand(wxDC& dc, int x, int y, int w, int h)
{
    dc.SetPen(powerPen);
    dc.SetBrush(powerBrush);
    dc.DrawRectangle(x, y, w, h);
}

// Band and wire are both inset by half a band at each end: with a band of 10, a cell at x = 0 of
// width 100 gets its wire from 5 to 95. The band is painted first so that the wire stays visible
// on top.
void CLadderViewStyle::DrawHLine(wxDC& dc, int x, int y, int w, int h, bool powered)
{
    SavedDC saved(*this, dc);
    const int K = halfBand, B = bandHeight;
    const int cy = y + h / 2;
    if (powered)
        DrawPowerBand(dc, x + K, cy - K, w - 2 * K, B);
    dc.SetPen(wirePen);
    dc.DrawLine(x + K, cy, x + w - K, cy);
}

// The cell width is not used: the stub ends two bands in, at the x where DrawBox and DrawTallBox
// put the left edge of their frame. With band 10 and line width 2 the power band covers 5 to 19,
// stopping half a line short of 20.
void CLadderViewStyle::DrawStub(wxDC& dc, int x, int y, int /*w*/, int h, bool powered)
{
    SavedDC saved(*this, dc);
    const int K = halfBand, B = bandHeight, L = lineWidth;
    const int cy = y + h / 2;
    if (powered)
        DrawPowerBand(dc, x + K, cy - K, 2 * B - L / 2 - K, B);
    dc.SetPen(wirePen);
    dc.DrawLine(x + K, cy, x + 2 * B, cy);
}

void CLadderViewStyle::DrawLeftLead(wxDC& dc, int type, int x, int y, int w, int h, bool powered)
{
    SavedDC saved(*this, dc);
    if (!IsContactType(type))
        return;
    const int K = halfBand, B = bandHeight;
    // Ids from the first compare group upwards leave compareGap open in the middle, the others
    // contactGap. DrawRightLead and DrawContact make the same choice, which lets the leads meet
    // the bars. For a cell at x = 0, w = 100 and gap = 20, this lead ends at 40, exactly on the
    // left bar.
    const int gap = type >= kByteGroup ? metrics_.compareGap : metrics_.contactGap;
    const int cy = y + h / 2;
    if (powered)
        DrawPowerBand(dc, x + K, cy - K, (w - gap) / 2 - K, B);
    dc.SetPen(leadPen);
    dc.DrawLine(x + K, cy, x + (w - gap) / 2, cy);
}

void CLadderViewStyle::DrawRightLead(wxDC& dc, int type, int x, int y, int w, int h, bool powered)
{
    SavedDC saved(*this, dc);
    if (!IsContactType(type))
        return;
    const int K = halfBand, B = bandHeight, L = lineWidth;
    const int gap = type >= kByteGroup ? metrics_.compareGap : metrics_.contactGap;
    const int cx = x + w / 2, cy = y + h / 2;
    // Starts half a line beyond the right bar so that the band does not cover it. With x = 0, w =
    // 100, gap = 20, band 10 and line width 2 it begins at 61 and is 37 wide, ending at 98, while
    // the wire runs from 60 to 100.
    if (powered)
        DrawPowerBand(dc, cx + gap / 2 + L / 2, cy - K, (w - gap) / 2 + L - K, B);
    dc.SetPen(wirePen);
    dc.DrawLine(cx + gap / 2, cy, x + w, cy);
}

// Draws the two uprights, 8 scaled units above and below the cell's middle. It leaves a
// transparent pen selected, so a caller must set a pen again before drawing more lines.
void CLadderViewStyle::DrawContactBars(wxDC& dc, int x, int y, int w, int h, int gap)
{
    const double s = metrics_.contentScale;
    const int cx = x + w / 2, cy = y + h / 2;
    const int top = static_cast<int>(cy - 8 * s), bottom = static_cast<int>(cy + 8 * s);
    dc.SetPen(wirePen);
    dc.DrawLine(cx - gap / 2, top, cx - gap / 2, bottom);
    dc.DrawLine(cx + gap / 2, top, cx + gap / 2, bottom);
    dc.SetPen(*wxTRANSPARENT_PEN);
}

// Centres the text and then moves it by twice glyphShift. For compare contacts this puts the
// letter on the other side of the centre from the relation sign, which is drawn at minus one
// glyphShift. Edge contacts pass an x reduced by the same amount, which cancels the move and
// centres their letter.
void CLadderViewStyle::DrawCellLetter(wxDC& dc, int x, int y, int w, int h, const wxString& text)
{
    const wxSize size = dc.GetTextExtent(text);
    dc.DrawText(text, x + w / 2 + 2 * metrics_.glyphShift - size.x / 2, y + h / 2 - size.y / 2);
    dc.SetPen(*wxTRANSPARENT_PEN);
}

// Draws only the symbol between the leads. The power flag is unused here because the bands are
// painted by DrawLeftLead and DrawRightLead.
void CLadderViewStyle::DrawContact(wxDC& dc, int type, int x, int y, int w, int h, bool /*powered*/)
{
    SavedDC saved(*this, dc);
    if (!IsContactType(type))
        return;
    const double s = metrics_.contentScale;
    // Scales an offset and truncates towards zero, so +v and -v stay symmetric around the centre.
    auto S = [s](double v) { return static_cast<int>(v * s); };
    const int L = lineWidth;
    const int cx = x + w / 2, cy = y + h / 2;
    const int gap = metrics_.contactGap;

    // Rises from lower left to upper right inside the bars: with gap 20, line width 2 and scale 1
    // it runs from (cx - 8, cy + 6) to (cx + 6, cy - 6).
    auto slash = [&]() {
        dc.SetPen(wirePen);
        dc.DrawLine(cx - gap / 2 + L, cy + S(6), cx + gap / 2 - 2 * L, cy - S(6));
    };

    switch (type) {
    case ElemId::CONTACT:
        DrawContactBars(dc, x, y, w, h, gap);
        return;
    case ElemId::CONTACT_NOT:
        DrawContactBars(dc, x, y, w, h, gap);
        slash();
        return;
    case ElemId::NOT:
        // There are no bars here, so the wire is drawn across the gap to join the two leads.
        dc.SetPen(wirePen);
        dc.DrawLine(cx - gap / 2, cy, cx + gap / 2, cy);
        slash();
        return;
    case ElemId::CONTACT_I:
    case ElemId::CONTACT_NI:
        DrawContactBars(dc, x, y, w, h, gap);
        dc.SetPen(wirePen);
        dc.DrawLine(cx, cy - 5, cx, cy + 6);
        return;
    case ElemId::EDGE_P:
    case ElemId::EDGE_N:
        DrawContactBars(dc, x, y, w, h, gap);
        DrawCellLetter(dc, x - 2 * metrics_.glyphShift, y, w, h, type == ElemId::EDGE_P ? "P" : "N");
        return;
    case ElemId::CONTACT_DP:
    case ElemId::CONTACT_DF: {
        DrawContactBars(dc, x, y, w, h, gap);
        const int sign = type == ElemId::CONTACT_DP ? 1 : -1;
        // Screen y grows downwards, so low is the larger value: at scale 1 with line width 2, low
        // is cy + 8 and high is cy - 5. The sign mirrors the step around cx, making it rise to the
        // right for CONTACT_DP and fall to the right for CONTACT_DF.
        const int low = cy + L + S(6), high = cy + L - S(7);
        const wxPoint step[4] = {{cx - sign * S(5), low}, {cx, low}, {cx, high}, {cx + sign * S(6), high}};
        dc.SetPen(wirePen);
        dc.DrawLines(4, step);
        return;
    }
    // Contact ids without a case above are taken as compare contacts. A new contact id outside the
    // compare groups needs its own case, or the group arithmetic below gives a meaningless
    // relation and letter.
    default:
        break;
    }

    // Compare contacts.
    const int group = type >= kStringGroup ? kStringGroup
                      : type >= kRealGroup ? kRealGroup
                      : type >= kDoubleGroup ? kDoubleGroup
                      : type >= kWordGroup ? kWordGroup
                                           : kByteGroup;
    // Id 45, for instance, falls in the group starting at 41: 45 - 41 = 4 selects Gt, and (41 -
    // 29) / 6 = 2 picks the letter "D" further down.
    const Relation relation = static_cast<Relation>(type - group);
    const int c = cx - metrics_.glyphShift;
    DrawContactBars(dc, x, y, w, h, metrics_.compareGap);
    dc.SetPen(wirePen);
    switch (relation) {
    case Eq:
    case Ne:
        dc.DrawLine(c - S(5), cy - 3, c + S(6), cy - 3);
        dc.DrawLine(c - S(5), cy + 4, c + S(6), cy + 4);
        if (relation == Ne)
            dc.DrawLine(c - S(5), cy + S(6), c + S(6), cy - S(6));
        break;
    case Gt:
    case Ge:
        // Both strokes start at the tip on the right; Ge adds a bar below them. The Lt and Le case
        // is the mirror image.
        dc.DrawLine(c + S(5), cy, c - S(5), cy - S(5));
        dc.DrawLine(c + S(5), cy, c - S(5), cy + S(5));
        if (relation == Ge)
            dc.DrawLine(c + S(5), cy + S(8), c - S(5), cy + S(8));
        break;
    case Lt:
    case Le:
        dc.DrawLine(c - S(5), cy, c + S(5), cy - S(5));
        dc.DrawLine(c - S(5), cy, c + S(5), cy + S(5));
        if (relation == Le)
            dc.DrawLine(c + S(5), cy + S(8), c - S(5), cy + S(8));
        break;
    }
    static const char* const kLetters[] = {"B", "I", "D", "R", "S"};
    DrawCellLetter(dc, x, y, w, h, kLetters[(group - kByteGroup) / 6]);
}

// Repeats the offset calculation of DrawCoilSymbol so that the lead ends at the bracket. With w =
// 100, name width 26 and scale 1, d is (100 - 26 - 14) / 2 = 30 and the lead ends at x + 27, the
// bracket's outermost point. Both measure the name in the context's current font, so that font
// must not change between the two calls.
void CLadderViewStyle::DrawCoilLead(wxDC& dc, int type, int x, int y, int w, int h, bool powered)
{
    SavedDC saved(*this, dc);
    if (!ElemType_IsCoil(static_cast<uint32_t>(type)))
        return;
    const double s = metrics_.contentScale;
    const int K = halfBand, B = bandHeight;
    const int tw = dc.GetTextExtent(TypeName(type)).x;
    const int d = static_cast<int>((w - tw - 14 * s) * 0.5);
    const int xl = x + d;
    const int x2 = static_cast<int>(xl - 3 * s);
    const int cy = y + h / 2;
    if (powered)
        DrawPowerBand(dc, x + K, cy - K, x2 - x - 2 * K, B);
    dc.SetPen(wirePen);
    dc.DrawLine(x + K, cy, x2, cy);
}

void CLadderViewStyle::DrawBracket(wxDC& dc, const wxPoint* points, int count, bool powered)
{
    if (powered) {
        // The widened pen is a copy; powerPen itself keeps its width for DrawPowerBand outlines.
        wxPen wide = powerPen;
        wide.SetWidth(bandHeight);
        dc.SetPen(wide);
        dc.DrawLines(count, points);
    }
    dc.SetPen(wirePen);
    dc.DrawLines(count, points);
}

void CLadderViewStyle::DrawCoilSymbol(wxDC& dc, int type, int x, int y, int w, int h, bool powered)
{
    SavedDC saved(*this, dc);
    if (!ElemType_IsCoil(static_cast<uint32_t>(type)))
        return;
    const double s = metrics_.contentScale;
    const wxString name = TypeName(type);
    const wxSize size = dc.GetTextExtent(name);
    const int cx = x + w / 2, cy = y + h / 2;
    dc.DrawText(name, cx - size.x / 2, cy - size.y / 2);

    // Half of what is left after the name and 14 scaled units for the two brackets. A change here
    // must be made in DrawCoilLead too.
    const int d = static_cast<int>((w - size.x - 14 * s) * 0.5);
    const int ya = static_cast<int>(cy - 8 * s);
    // Offsets of the left bracket in units of s: (dx, dy).
    static const double kShape[10][2] = {{0, 0},  {-1, 1},  {-2, 2},  {-2, 4},  {-3, 5},
                                         {-3, 10}, {-2, 11}, {-2, 13}, {-1, 14}, {1, 16}};
    const int xl = x + d;
    // The right bracket uses the same offsets with dx negated, so negative values bulge outwards
    // on both sides. With x = 0, w = 100, d = 30 and scale 1, xr is 68 and its outermost point 71.
    const int xr = static_cast<int>(x + w - d - 2 * s);
    wxPoint left[10], right[10];
    for (int i = 0; i < 10; ++i) {
        const int dy = static_cast<int>(ya + kShape[i][1] * s);
        left[i] = wxPoint(static_cast<int>(xl + kShape[i][0] * s), dy);
        right[i] = wxPoint(static_cast<int>(xr - kShape[i][0] * s), dy);
    }
    DrawBracket(dc, left, 10, powered);
    DrawBracket(dc, right, 10, powered);
}

void CLadderViewStyle::DrawFrame(wxDC& dc, int x, int y, int w, int h, bool powered)
{
    // The frame is drawn after the type name, so a filled rectangle would wipe that text out. Pen
    // and brush are left changed for the caller's SavedDC to restore.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (powered) {
        wxPen wide = powerPen;
        wide.SetWidth(bandHeight);
        dc.SetPen(wide);
        dc.DrawRectangle(x, y, w, h);
    }
    dc.SetPen(wirePen);
    dc.DrawRectangle(x, y, w, h);
}

// The y passed in already includes topOffset, and t takes it off again so that the frame reaches
// up into that space while the lead stays at the middle of the cell proper. With y = 120, h = 80,
// topOffset = 20 and band 10, the frame runs from 110 to 190 and the lead sits at 160.
void CLadderViewStyle::DrawBox(wxDC& dc, int type, int x, int y, int w, int h, int topOffset, bool powered)
{
    SavedDC saved(*this, dc);
    if (!ElemType_IsBox(static_cast<uint32_t>(type)))
        return;
    const int K = halfBand, B = bandHeight;
    const int t = y - topOffset;
    const int cy = y + h / 2;
    dc.DrawText(TypeName(type), x + 3 * B, t + B + K);
    if (powered)
        DrawPowerBand(dc, x + K, cy - K, 2 * B - K, B);
    DrawFrame(dc, x + 2 * B, t + B, w - 3 * B, h - 2 * B + topOffset, powered);
    dc.SetPen(wirePen);
    dc.DrawLine(x + K, cy, x + 2 * B, cy);
}

void CLadderViewStyle::DrawTallBox(wxDC& dc, int type, int x, int y, int w, int h, bool powered)
{
    SavedDC saved(*this, dc);
    if (!ElemType_IsBox(static_cast<uint32_t>(type)))
        return;
    const int K = halfBand, B = bandHeight;
    // The lead sits half a row below the top whatever the box height, unlike DrawBox, which uses
    // the middle of h.
    const int lead = y + metrics_.rowHeight / 2;
    dc.DrawText(TypeName(type), x + 3 * B, y + 2 * B);
    if (powered)
        DrawPowerBand(dc, x + K, lead - K, 2 * B - K, B);
    DrawFrame(dc, x + 2 * B, y + B, w - 3 * B, h - 2 * B, powered);
    dc.SetPen(wirePen);
    dc.DrawLine(x + K, lead, x + 2 * B, lead);
}

// Draws the vertical wire at the cell's left edge, with optional short stubs at mid height. The
// upward part starts at cell.y, above yOffset, so it also spans the space over the cell proper.
void CLadderViewStyle::DrawWireCell(wxDC& dc, const LadderCellDraw& cell)
{
    SavedDC saved(*this, dc);
    const int K = halfBand, B = bandHeight;
    const int x = cell.x;
    const int top = cell.y;
    const int bottom = cell.y + cell.yOffset + cell.h;
    const int m = cell.y + cell.yOffset + cell.h / 2;
    const bool down = cell.wireFlags & CellWire::Down;
    const bool up = cell.wireFlags & CellWire::FromAbove;
    int y0 = m, y1 = m;
    // With y = 100, yOffset = 20 and h = 60 the middle is 150: both flags give a line from 100 to
    // 180, FromAbove alone 100 to 150, Down alone 150 to 180, and neither a single point at 150.
    if (down && up) {
        y0 = top;
        y1 = bottom;
    } else if (up) {
        y0 = top;
    } else if (down) {
        y1 = bottom;
    }
    // A band that ends at the middle is extended by half a band to cover the corner with the
    // horizontal wire. In the same example with half band 5, FromAbove alone covers 100 to 155 and
    // Down alone 145 to 180; with both flags nothing is added.
    if (cell.bodyPowered) {
        if (y0 == y1)
            DrawPowerBand(dc, x - K, m - K, B, B);
        else
            DrawPowerBand(dc, x - K, up && !down ? y0 : (down && !up ? y0 - K : y0), B,
                          (y1 - y0) + ((up != down) ? K : 0));
    }
    dc.SetPen(wirePen);
    if (y0 == y1)
        dc.DrawPoint(x, m);
    else
        dc.DrawLine(x, y0, x, y1);
    // Without a stub on either side left equals right and no horizontal line is drawn. A BODY cell
    // ignores StubRight.
    const int left = cell.wireFlags & CellWire::StubLeft ? x - K : x;
    const int right = (cell.wireFlags & CellWire::StubRight) && cell.type != ElemId::BODY ? x + K : x;
    if (left != right)
        dc.DrawLine(left, m, right, m);
}

// Chooses the primitives by element type; a type that matches no branch draws nothing. Texts come
// last so that no band or symbol covers them. For a coil, leftPowered colours the lead and
// rightPowered the brackets.
void CLadderViewStyle::DrawElementBody(wxDC& dc, const LadderCellDraw& cell)
{
    const uint32_t type = static_cast<uint32_t>(cell.type);
    const int y = cell.y + cell.yOffset;
    if (cell.type == ElemId::HLINE) {
        DrawHLine(dc, cell.x, y, cell.w, cell.h, cell.bodyPowered);
    } else if (ElemType_IsContact(type)) {
        DrawLeftLead(dc, cell.type, cell.x, y, cell.w, cell.h, cell.leftPowered);
        DrawContact(dc, cell.type, cell.x, y, cell.w, cell.h, cell.bodyPowered);
        DrawRightLead(dc, cell.type, cell.x, y, cell.w, cell.h, cell.rightPowered);
        DrawBodyTexts(dc, cell);
    } else if (ElemType_IsCoil(type)) {
        DrawCoilLead(dc, cell.type, cell.x, y, cell.w, cell.h, cell.leftPowered);
        DrawCoilSymbol(dc, cell.type, cell.x, y, cell.w, cell.h, cell.rightPowered);
        DrawBodyTexts(dc, cell);
    } else if (ElemType_IsBox(type)) {
        DrawBox(dc, cell.type, cell.x, y, cell.w, cell.h, cell.yOffset, cell.bodyPowered);
        DrawBodyTexts(dc, cell);
    }
}

// Places parameters, symbols and monitor values in the context's current font. The text colour is
// not saved: after drawing, it is left at paramColour.
void CLadderViewStyle::DrawBodyTexts(wxDC& dc, const LadderCellDraw& cell)
{
    const uint32_t type = static_cast<uint32_t>(cell.type);
    const int th = dc.GetTextExtent("WWWW").y;
    const int K = halfBand, B = bandHeight;
    auto centred = [&](const wxString& text, int left, int width, int top, const wxColour& colour) {
        dc.SetTextForeground(colour);
        dc.DrawText(text, left + (width - dc.GetTextExtent(text).x) / 2, top);
    };
    // Symbols and values may be shorter than params; a missing entry counts as empty and is not
    // drawn.
    auto at = [](const wxArrayString& list, size_t i) { return i < list.size() ? list[i] : wxString(); };
    // One text line above the vertically centred position: with y = 0, yOffset = 20, h = 60 and
    // text height 16, this is 20 + 22 - 16 = 26.
    const int ty = cell.y + cell.yOffset + (cell.h - th) / 2 - th;

    if (ElemType_IsContact(type)) {
        const size_t n = cell.params.size();
        if (n == 0)
            return;
        // Parameters share the cell in equal columns: two of them in a width of 120 are centred in
        // 60 each. The check for zero above also guards this division.
        const int column = cell.w / static_cast<int>(n);
        for (size_t i = 0; i < n; ++i) {
            const int left = cell.x + static_cast<int>(i) * column;
            centred(cell.params[i], left, column, ty, paramColour);
            if (monitorMode && !at(cell.values, i).empty())
                centred(cell.values[i], left, column, ty + (cell.h - th) / 2 - 4, valueColour);
            if (cell.showSymbols && !at(cell.symbols, i).empty())
                centred(cell.symbols[i], left, column, ty - th, symbolColour);
        }
        dc.SetTextForeground(paramColour);
    } else if (ElemType_IsCoil(type)) {
        if (cell.params.empty())
            return;
        centred(cell.params[0], cell.x, cell.w, ty, paramColour);
        if (cell.showSymbols && !at(cell.symbols, 0).empty())
            centred(cell.symbols[0], cell.x, cell.w, ty - th, symbolColour);
        dc.SetTextForeground(paramColour);
    } else if (ElemType_IsBox(type)) {
        // With a box width of 140 and band 10, parameters start 35 from the cell's left edge and
        // follow every 30. The spacing is fixed, whatever the length of the texts.
        const int step = metrics_.boxWidthPx / 2 - 4 * B;
        const int top = cell.y + cell.yOffset + cell.h - K - B - th;
        int left = cell.x + B / 2 + 3 * B;
        for (size_t i = 0; i < cell.params.size(); ++i, left += step) {
            dc.SetTextForeground(paramColour);
            dc.DrawText(cell.params[i], left, top);
            if (cell.showSymbols && !at(cell.symbols, i).empty()) {
                dc.SetTextForeground(symbolColour);
                dc.DrawText(cell.symbols[i], left, top - th);
            }
            if (monitorMode && !at(cell.values, i).empty()) {
                dc.SetTextForeground(valueColour);
                // Moves up two lines whenever symbols are switched on, even if this parameter has
                // none, so the values of one box stay on the same line.
                dc.DrawText(cell.values[i], left, top - (cell.showSymbols ? 2 : 1) * th);
            }
        }
        dc.SetTextForeground(paramColour);
    }
}
