// Every primitive and every instruction glyph drawn at fixed cells at content
// scale 1 and 2; an independent python3 checker probes the pictures, and a
// contact sheet in edit, monitor and print mode is compared with a reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <wx/filename.h>

#include "ladder/model/codes/ElemTypes.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/editor/gui/EditorGuiEnv.h"

using namespace editortest;

namespace {

// Draws each element type into a grid of cells and judges the pixels in two ways. DrawPanel sends
// the types through DrawGlyph and puts the wire primitives below them, on a layout that SheetFor
// derives from the style, so canvas size and cell positions agree. The first test has DrawPanel
// write the positions to a text file, saves the picture under the same stem and hands both to a
// script. The second draws three panels side by side on one canvas and demands a pixel-exact match
// with a stored picture, or stores a new one when the environment asks for it.
constexpr int kColumns = 12;

// Cell size in pixels and the number of cell rows, counting the two at the bottom that hold the
// primitives.
struct Sheet {
    int cellW, cellH, rows;
};

Sheet SheetFor(const CLadderViewStyle& s)
{
    // At scale 2 a cell is 300 wide and at least 120 high; a larger style row height wins, so a
    // cell is never lower than a ladder row.
    const double k = s.ContentScale();
    // The division rounds up: 25 types would need (25 + 11) / 12 = 3 rows, and the 2 extra make 5.
    // ElemType_End itself is not drawn. A longer type range enlarges the sheet without edits here,
    // but the stored reference then no longer matches.
    return {static_cast<int>(150 * k), std::max(s.RowHeight(), static_cast<int>(60 * k)),
            (ElemType_End - ElemType_First + kColumns - 1) / kColumns + 2};
}

// Draws one instruction glyph in its cell.
void DrawGlyph(CLadderViewStyle& s, wxDC& dc, int type, int x, int y, int w, int h, bool powered)
{
    const uint32_t t = static_cast<uint32_t>(type);
    // Contacts and coils are put together from separate style calls that all get the same cell
    // rectangle, so each call has to find its own part of it. A type that is neither goes to
    // DrawBox.
    if (ElemType_IsContact(t)) {
        s.DrawLeftLead(dc, type, x, y, w, h, powered);
        s.DrawContact(dc, type, x, y, w, h, powered);
        s.DrawRightLead(dc, type, x, y, w, h, powered);
    } else if (ElemType_IsCoil(t)) {
        s.DrawCoilLead(dc, type, x, y, w, h, powered);
        s.DrawCoilSymbol(dc, type, x, y, w, h, powered);
    } else {
        s.DrawBox(dc, type, x, y, w, h, 0, powered);
    }
}

// Draws the glyph panel (instructions, then the wire primitives and the
// reference letters) and, when meta is given, writes what the checker needs.
void DrawPanel(CLadderViewStyle& s, wxDC& dc, int left, bool powered, std::ostream* meta)
{
    const Sheet sh = SheetFor(s);
    for (int type = ElemType_First; type < ElemType_End; ++type) {
        // The index counts from zero whatever ElemType_First is: index 14 lands in column 2 of row
        // 1, at scale 1 x = left + 300.
        const int i = type - ElemType_First;
        const int x = left + (i % kColumns) * sh.cellW, y = (i / kColumns) * sh.cellH;
        DrawGlyph(s, dc, type, x, y, sh.cellW, sh.cellH, powered);
        if (meta) {
            // Text size depends on the font and the device context, so it is measured on the dc
            // that drew the glyph and passed on for the checker to use.
            const wxSize name = dc.GetTextExtent(wxString::FromAscii(ElemType_NameOf(type)));
            *meta << "glyph id=" << type << " name=" << ElemType_NameOf(type) << " x=" << x << " y=" << y
                  << " w=" << sh.cellW << " h=" << sh.cellH << " tw=" << name.x << " th=" << name.y << "\n";
        }
    }
    // The wire primitives, a tall box and wire cells in the last two rows.
    const int y0 = (sh.rows - 2) * sh.cellH, y1 = y0 + sh.cellH;
    const int w = sh.cellW, h = sh.cellH;
    s.DrawHLine(dc, left, y0, w, h, powered);
    s.DrawStub(dc, left + w, y0, w, h, powered);
    // Spans both bottom rows in column 2, so the wire cells must start at column 3 in either row.
    s.DrawTallBox(dc, ElemId::CTUD, left + 2 * w, y0, w, 2 * h, powered);
    // Runs through all 16 combinations of the four low flag bits, eight to a row.
    for (int flags = 0; flags < 16; ++flags) {
        LadderCellDraw cell;
        // The half cell shifts the wire cells off the grid of the glyphs above: at scale 1, flags
        // 9 gives column 4 and x = left + 600 + 75, in the lower row.
        cell.x = left + (3 + flags % 8) * w + w / 2;
        cell.y = flags < 8 ? y0 : y1;
        cell.w = w;
        cell.h = h;
        cell.wireFlags = flags;
        cell.bodyPowered = powered;
        s.DrawWireCell(dc, cell);
    }
    if (meta) {
        *meta << "hline x=" << left << " y=" << y0 << " w=" << w << " h=" << h << "\n";
        *meta << "stub x=" << left + w << " y=" << y0 << " w=" << w << " h=" << h << "\n";
        *meta << "tallbox x=" << left + 2 * w << " y=" << y0 << " w=" << w << " h=" << 2 * h
              << " row=" << s.RowHeight() << "\n";
    }
}

class Glyphs : public ::testing::Test
{
protected:
    // Without the PNG handler the SaveFile calls below would fail.
    void SetUp() override { wxInitAllImageHandlers(); }
    std::string Out(const std::string& name) { return guitest::ScreenshotDir() + "/" + name; }
};

} // namespace

TEST_F(Glyphs, ProbedByAnIndependentChecker)
{
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        StyleEnv env(scale);
        CLadderViewStyle& s = *env.style;
        const Sheet sh = SheetFor(s);
        Canvas canvas(kColumns * sh.cellW, sh.rows * sh.cellH);
        const std::string stem = Out(scale == 1.0 ? "glyphs_s1" : "glyphs_s2");
        std::ofstream meta(stem + ".txt");
        meta << "scale=" << scale << "\n";
        DrawPanel(s, canvas.dc, 0, false, &meta);
        // Reference letters for the checker: each at a fixed spot of the last cell.
        const int lx = (kColumns - 1) * sh.cellW, ly = (sh.rows - 1) * sh.cellH;
        const char* const letters[] = {"B", "I", "D", "R", "S", "P", "N"};
        for (int i = 0; i < 7; ++i) {
            const wxString text(letters[i]);
            const wxSize size = canvas.dc.GetTextExtent(text);
            // Seven steps of an eighth keep the letters inside one cell: at scale 1 they start 18
            // pixels apart, the last at lx + 112 of 150.
            const int x = lx + 4 + i * (sh.cellW / 8), y = ly + 2;
            canvas.dc.DrawText(text, x, y);
            meta << "letter text=" << letters[i] << " x=" << x << " y=" << y << " tw=" << size.x
                 << " th=" << size.y << "\n";
        }
        // Must come before the script runs, since buffered lines would otherwise be absent from
        // the file it reads.
        meta.close();
        ASSERT_TRUE(canvas.Image().SaveFile(wxString::FromUTF8(stem + ".png"), wxBITMAP_TYPE_PNG));
        std::string out;
        const int rc = testutil::Run(testutil::Python() + " " +
                                         testutil::ShellQuote(testutil::TestsDir() + "/editor/tools/check_glyphs.py") +
                                         " " + testutil::ShellQuote(stem + ".png") + " " +
                                         testutil::ShellQuote(stem + ".txt") + " 2>&1",
                                     &out);
        EXPECT_EQ(rc, 0) << out;
        // A zero exit code alone would also pass a script that probed nothing, so its report line
        // is required too.
        EXPECT_NE(out.find("checked "), std::string::npos) << out;
    }
}

TEST_F(Glyphs, ContactSheetMatchesTheReference)
{
    StyleEnv env(1.0);
    CLadderViewStyle& s = *env.style;
    const Sheet sh = SheetFor(s);
    const int panel = kColumns * sh.cellW;
    Canvas canvas(3 * panel, sh.rows * sh.cellH);
    DrawPanel(s, canvas.dc, 0, false, nullptr);
    // Only this panel is drawn powered. The mode goes back to false before print mode is set, so
    // the third panel shows print mode alone.
    s.monitorMode = true;
    DrawPanel(s, canvas.dc, panel, true, nullptr);
    s.monitorMode = false;
    s.SetPrintMode(true);
    DrawPanel(s, canvas.dc, 2 * panel, false, nullptr);
    s.SetPrintMode(false);
    const std::string sheet = Out("glyph_sheet.png");
    ASSERT_TRUE(canvas.Image().SaveFile(wxString::FromUTF8(sheet), wxBITMAP_TYPE_PNG));

    const std::string reference = testutil::TestsDir() + "/editor/reference/glyph_sheet.png";
    // Only the first character is looked at. The skip ends the test here, so a run that has just
    // written the reference is not reported as a pass.
    if (const char* update = std::getenv("KAVEL_UPDATE_REFERENCES"); update && *update == '1') {
        ASSERT_TRUE(wxCopyFile(wxString::FromUTF8(sheet), wxString::FromUTF8(reference)));
        GTEST_SKIP() << "reference written: " << reference;
    }
    ASSERT_TRUE(wxFileExists(wxString::FromUTF8(reference)))
        << "no reference; regenerate with KAVEL_UPDATE_REFERENCES=1 and review it";
    std::string out;
    // The metric AE counts differing pixels and compare prints it on stderr, hence the
    // redirection. The exit code is ignored; any output other than a plain 0, an error message
    // included, fails the check below.
    testutil::Run("compare -metric AE " + testutil::ShellQuote(reference) + " " + testutil::ShellQuote(sheet) + " " +
                      testutil::ShellQuote(Out("glyph_sheet_diff.png")) + " 2>&1",
                  &out);
    EXPECT_EQ(out, "0") << "differing pixels; see " << Out("glyph_sheet_diff.png");
}
