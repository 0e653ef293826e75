// The monitor canvas on real windows: paint, layout size, hit test, cursor
// keys, the swap with the editor canvas and the popup of the current element.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/splitter.h>

#include "editor/InstallPoints.h"
#include "editor/canvas/LadderCanvasGeometry.h"
#include "editor/canvas/LadderStatusBar.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/monitor/LadderDebugCanvas.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/project/ViewCodes.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungText.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/ladder/model/LadderTestEnv.h"

using namespace editortest;

namespace {

// Holds a document with a main block of at least three rungs, shown by a ladder panel in a real
// frame. A test starts on the editor canvas and calls EnterMonitor to swap in the monitor canvas.
// The cursor is checked through the block, which keeps its selected element across that swap.
class MonitorCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The style and the status recorder are members handed over as plain pointers, so TearDown
        // has to withdraw both before the fixture goes.
        env.style->Install();
        InstallLadderViewStyle(env.style.get());
        InstallLadderStatusBar(&status);
        doc.SetPlcType(8);
        block = doc.GetBlocks()->CreateBlock(BlockType::Main);
        if (!block->GetNetworks()) {
            ASSERT_TRUE(block->CreateNetworks());
        }
        networks = block->GetNetworks();
        // The tests address rungs 0 to 2. The block may already hold some rungs, so only the
        // missing ones are appended.
        while (networks->GetRungCount() < 3)
            networks->AppendRungs(1);
        frame = new wxFrame(nullptr, wxID_ANY, "ld", wxDefaultPosition, wxSize(1000, 700));
        panel = new CLadderPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, &doc);
        panel->SetProgramBlock(block);
        frame->Show();
        frame->SendSizeEvent();
        guitest::Yield(50);
    }
    void TearDown() override
    {
        // Null when the assertion in SetUp stopped it before the frame was made; TearDown runs
        // even then. Destroy() on a top-level window only queues the deletion, so the yield below
        // lets it happen while the style and status bar are still installed.
        if (frame)
            frame->Destroy();
        guitest::Yield();
        InstallLadderStatusBar(nullptr);
        InstallLadderViewStyle(nullptr);
    }

    // Swaps the canvas through the panel's view hint and paints it once before a test reads
    // positions from it. Returns null if the panel has no monitor canvas of this class. ASSERT
    // macros cannot be used in a function that returns a value, so each caller checks the result.
    CLadderDebugCanvas* EnterMonitor()
    {
        panel->ViewHint(ViewCode::MonitorOn);
        auto* canvas = dynamic_cast<CLadderDebugCanvas*>(panel->GetMonitorCanvas());
        if (canvas)
            Paint(canvas);
        return canvas;
    }

    // Draws the visible part into a bitmap of the client's size. DoPrepareDC applies the scroll
    // offset, so picture pixels equal layout coordinates only while the view is at its origin.
    // `keep` receives the bitmap for a screenshot.
    wxImage Paint(CLadderDebugCanvas* canvas, wxBitmap* keep = nullptr)
    {
        const wxSize size = canvas->GetClientSize();
        editortest::Canvas target(size.x, size.y);
        canvas->DoPrepareDC(target.dc);
        canvas->OnDraw(target.dc);
        if (keep)
            *keep = target.bitmap;
        return target.Image();
    }

    // Text pixels of `text` drawn alone that the picture lacks at (x, y).
    int TextDiffers(const wxImage& img, const wxString& text, int x, int y)
    {
        // The text must fit into 200 by 60 pixels, because the loops below read the whole text
        // extent from this picture.
        editortest::Canvas ref(200, 60);
        ref.dc.SetFont(env.style->GetTextFont());
        const wxSize size = ref.dc.GetTextExtent(text);
        ref.dc.DrawText(text, 0, 0);
        const wxImage r = ref.Image();
        int differ = 0;
        // Only reference pixels with red below 255 count, so the background and any extra ink
        // around the letters are ignored. A reference pixel of 0 against 255 in the picture adds
        // one; 0 against 0 adds nothing.
        for (int dy = 0; dy < size.y; ++dy)
            for (int dx = 0; dx < size.x; ++dx)
                differ += r.GetRed(dx, dy) < 255 && r.GetRed(dx, dy) != img.GetRed(x + dx, y + dy);
        return differ;
    }

    // The cell at the right end of a row, where the tests put the coil or the output box.
    CElement* Last(CRung* rung, int row = 0) { return rung->GetElementAt(row, rung->GetRow(row)->GetCount() - 1); }

    // Members are destroyed in reverse order, so the document goes before the model environment
    // and the style declared ahead of it.
    StyleEnv env;
    laddertest::LadderEnv models;
    RecordingStatus status;
    CLadderDoc doc;
    CProgramBlock* block = nullptr;
    CNetworkList* networks = nullptr;
    wxFrame* frame = nullptr;
    CLadderPanel* panel = nullptr;
};

} // namespace

TEST_F(MonitorCanvas, OneEmptyRungAndTheRungNumbers)
{
    // Deleting index 1 repeatedly keeps rung 0 and moves the next rung into its place.
    while (networks->GetRungCount() > 1)
        networks->DeleteRung(networks->GetRung(1));
    CLadderDebugCanvas* canvas = EnterMonitor();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetName(), "panel");
    CRung* rung = networks->GetRung(0);
    // A short window, so that the scrollable height is not the client's.
    frame->SetSize(1000, 200);
    guitest::Yield(30);
    canvas->UpdateVirtualSize(false);
    int w = 0, h = 0;
    canvas->GetVirtualSize(&w, &h);
    ASSERT_LT(canvas->GetClientSize().y, h);
    // The division drops the remainder: a rung ending at 130 gives (2 + 3) * 50 = 250, one ending
    // at 150 gives 300. The room below the rung is thus between 101 and 150 pixels.
    EXPECT_EQ(h, ((rung->GetTop() + rung->GetHeight()) / 50 + 3) * 50);

    CLadderViewStyle& s = *env.style;
    const CRungRow* row = rung->GetRow(0);
    struct Case {
        int number;
        const char* label;
    };
    // Labels are padded with zeros to three digits, and a longer number is not cut.
    for (const Case& c : {Case {1, "001"}, Case {12, "012"}, Case {1000, "1000"}}) {
        SCOPED_TRACE(c.label);
        editortest::Canvas paper(1200, 400);
        paper.dc.SetFont(s.GetTextFont());
        canvas->DrawRung(paper.dc, *rung, c.number);
        const wxSize size = paper.dc.GetTextExtent(c.label);
        // The label is right-aligned, ending one band height before the left margin, so a wider
        // number starts further left.
        const int x = s.LeftMargin() - s.bandHeight - size.x;
        // Centred over the row and its band together: with a row of 40, a band of 10 and text 16
        // high, the label starts 17 pixels below the row's top.
        const int y = row->GetY() + (row->GetHeight() + row->GetBandHeight() - size.y) / 2;
        EXPECT_EQ(TextDiffers(paper.Image(), c.label, x, y), 0);
    }
    // The paint numbers the rungs it passes.
    rung->SetNumber(7);
    Paint(canvas);
    EXPECT_EQ(rung->GetNumber(), 1);
}

TEST_F(MonitorCanvas, TextBoxHitEndsAtTheCommentBoxEdge)
{
    CLadderDebugCanvas* canvas = EnterMonitor();
    ASSERT_NE(canvas, nullptr);
    // The edge is 660 pixels whatever the comment box's own width.
    ASSERT_NE(env.style->LeftMargin() + env.style->RungTextWidth(), 660);
    // If the style's own edge were also 660, the checks below could not tell which of the two the
    // hit test uses.
    CRung* rung = networks->GetRung(1);
    ASSERT_GT(rung->GetTitleText().GetHeight(), 2);
    const int y = rung->GetTop() + rung->GetTitleText().GetHeight() / 2;
    CRung* hitRung = nullptr;
    // The edge itself still belongs to the box: 660 hits and 661 misses. The hit test also reports
    // the position to the status bar, and a miss clears both the rung and the position text.
    EXPECT_EQ(canvas->HitTest(660, y, &hitRung), CanvasRegion::Comment);
    EXPECT_EQ(hitRung, rung);
    EXPECT_EQ(status.column, StatusColumn::Comment);
    EXPECT_EQ(LadderStatus_PositionText(status.row, status.column), wxString::FromUTF8("块注释"));
    EXPECT_EQ(canvas->HitTest(661, y, &hitRung), CanvasRegion::None);
    EXPECT_EQ(hitRung, nullptr);
    EXPECT_EQ(LadderStatus_PositionText(status.row, status.column), wxString());

    // A click in the comment box drops the cursor; one on a cell takes it.
    CElement* cell = rung->GetElementAt(0, 1);
    // The click needs a cursor to drop, otherwise the null check after it would prove nothing.
    canvas->SetCurrentElement(cell, false);
    canvas->MouseDown(100, y);
    EXPECT_EQ(block->GetSelectedElement(), nullptr);
    const CElementPostion& p = cell->GetPosition();
    canvas->MouseDown(p.GetX() + 2, p.GetY() + p.GetHeight() / 2);
    EXPECT_EQ(block->GetSelectedElement(), cell);
    EXPECT_TRUE(cell->IsHot());
    // The status bar counts rungs from one, so the rung at index 1 shows as 2, while the column is
    // the cell's index unchanged.
    EXPECT_EQ(status.rung, 2);
    EXPECT_EQ(status.column, 1);

    // A double click toggles the cell's monitor flag, twice back.
    EXPECT_FALSE(cell->GetState().bodyPowered);
    canvas->DoubleClick(p.GetX() + 2, p.GetY() + p.GetHeight() / 2);
    EXPECT_TRUE(cell->GetState().bodyPowered);
    canvas->DoubleClick(p.GetX() + 2, p.GetY() + p.GetHeight() / 2);
    EXPECT_FALSE(cell->GetState().bodyPowered);
    EXPECT_EQ(block->GetSelectedElement(), cell);
}

TEST_F(MonitorCanvas, ArrowKeysAndBoxes)
{
    // Rung 2 ends in a counter box that claims the cell below it.
    CRung* boxRung = networks->GetRung(1);
    // The box needs a second row, since it takes over the cell under the one it is placed on.
    ASSERT_TRUE(boxRung->InsertRows(boxRung->GetElementAt(0, 0), 1, 1));
    // A pattern that belongs to no row or column; PlaceBox turns the rung's last cell into a box
    // of its type.
    CElement ctu;
    ctu.Init(ElemId::CTU, nullptr, nullptr, 0);
    CElement* box = Last(boxRung);
    CElement::PlaceBox(box, &ctu);
    ASSERT_EQ(box->GetType(), ElemId::CTU);
    ASSERT_TRUE(IsBoxCellType(Last(boxRung, 1)->GetType()));
    boxRung->BuildRowArrays();
    CLadderDebugCanvas* canvas = EnterMonitor();
    ASSERT_NE(canvas, nullptr);

    CRung* first = networks->GetRung(0);
    struct Case {
        CElement* from;
        int key;
        CElement* to; // null: the key is passed on
    };
    // Taken from the count, as the block may hold more than the three rungs the fixture
    // guarantees.
    CRung* lastRung = networks->GetRung(networks->GetRungCount() - 1);
    const Case cases[] = {
        {first->GetElementAt(0, 0), WXK_RIGHT, first->GetElementAt(0, 1)},
        {first->GetElementAt(0, 1), WXK_LEFT, first->GetElementAt(0, 0)},
        {first->GetElementAt(0, 0), WXK_LEFT, nullptr},
        {Last(first), WXK_DOWN, box},
        // Down from the box passes over its own cells below.
        {box, WXK_DOWN, Last(networks->GetRung(2))},
        // Up onto a box cell lands on the box.
        {Last(networks->GetRung(2)), WXK_UP, box},
        {Last(lastRung), WXK_DOWN, nullptr},
        {first->GetElementAt(0, 0), WXK_UP, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.from->GetColumn());
        // The cursor is set anew for each case, so no case depends on where the one before ended.
        canvas->SetCurrentElement(c.from, false);
        const bool moved = canvas->MoveCursor(c.key);
        EXPECT_EQ(moved, c.to != nullptr);
        EXPECT_EQ(block->GetSelectedElement(), c.to ? c.to : c.from);
        // The cursor may not rest on a cell that a box covers, whether the key moved it or was
        // refused.
        EXPECT_FALSE(IsBoxCellType(block->GetSelectedElement()->GetType()));
    }
    // Other keys are consumed and change nothing; without a cursor nothing moves.
    canvas->SetCurrentElement(box, false);
    // True means that the key was consumed, not that the cursor moved; false is the answer that
    // passes an arrow key on.
    EXPECT_TRUE(canvas->MoveCursor('A'));
    EXPECT_EQ(block->GetSelectedElement(), box);
    canvas->SetCurrentElement(nullptr, false);
    EXPECT_TRUE(canvas->MoveCursor(WXK_DOWN));
    EXPECT_EQ(block->GetSelectedElement(), nullptr);
    // Dropping the cursor remembers the element it was on, and the hint below makes that element
    // current again.
    EXPECT_EQ(block->GetPreviousElement(), box);
    panel->ViewHint(13);
    EXPECT_EQ(block->GetSelectedElement(), box);
}

TEST_F(MonitorCanvas, SwapKeepsScrollAndCursorBothWays)
{
    // With 40 more rungs and 60 more columns the content exceeds the window both ways; without
    // that the scroll positions would be clamped.
    networks->AppendRungs(40);
    CRung* wide = networks->GetRung(0);
    ASSERT_TRUE(wide->InsertColumns(wide->GetElementAt(0, 0), 1, 60));
    CLadderCanvas* editor = panel->GetEditCanvas();
    // Drawing into a bitmap lays out the enlarged network at once, without waiting for a real
    // paint, before the view is scrolled over it.
    editor->MarkLayoutDirty();
    {
        editortest::Canvas target(900, 600);
        editor->OnDraw(target.dc);
    }
    // Scroll() and GetViewStart() both count in scroll units, not pixels, so the numbers compare
    // directly.
    editor->Scroll(2, 3);
    CElement* cell = networks->GetRung(2)->GetElementAt(0, 1);
    editor->SetCurrentElement(cell);
    int vx = 0, vy = 0;
    editor->GetViewStart(&vx, &vy);
    // Setting the current element could itself have scrolled the view, so the start position is
    // confirmed before the swap.
    ASSERT_EQ(wxPoint(vx, vy), wxPoint(2, 3));

    CLadderDebugCanvas* canvas = EnterMonitor();
    ASSERT_NE(canvas, nullptr);
    // The panel holds one canvas at a time, so `editor` must not be used from here on.
    EXPECT_EQ(panel->GetEditCanvas(), nullptr);
    int mx = 0, my = 0;
    canvas->GetViewStart(&mx, &my);
    EXPECT_EQ(wxPoint(mx, my), wxPoint(vx, vy));
    EXPECT_EQ(canvas->GetCurrentElement(), cell);
    EXPECT_TRUE(cell->IsHot());
    EXPECT_TRUE(canvas->GetRefreshTimer().IsRunning());
    EXPECT_EQ(canvas->GetRefreshTimer().GetInterval(), 500);

    // A position other than the editor's old (2, 3), so that the way back cannot pass by restoring
    // a stale value.
    canvas->Scroll(4, 1);
    panel->ViewHint(ViewCode::MonitorOff);
    ASSERT_NE(panel->GetEditCanvas(), nullptr);
    EXPECT_EQ(panel->GetMonitorCanvas(), nullptr);
    int ex = 0, ey = 0;
    panel->GetEditCanvas()->GetViewStart(&ex, &ey);
    EXPECT_EQ(wxPoint(ex, ey), wxPoint(4, 1));
    EXPECT_EQ(panel->GetEditCanvas()->GetCurrentElement(), cell);
}

TEST_F(MonitorCanvas, RightClickMakesTheElementCurrentForItsPopup)
{
    CRung* rung = networks->GetRung(0);
    CElement* contact = rung->GetElementAt(0, 0);
    contact->Init(ElemId::CONTACT, rung->GetRow(0), rung->GetColumnCell(0), ElemLink::Rail);
    contact->SetParamText(0, "M0.3");
    CElement* other = rung->GetElementAt(0, 1);
    CLadderDebugCanvas* canvas = EnterMonitor();
    ASSERT_NE(canvas, nullptr);
    // Another cell is current first, so the right click has to move the cursor.
    canvas->SetCurrentElement(other, false);

    const CElementPostion& p = contact->GetPosition();
    // Element positions are in layout coordinates but a mouse event carries window coordinates, so
    // the scroll offset is taken off.
    const wxPoint at = canvas->CalcScrolledPosition(wxPoint(p.GetX() + 3, p.GetY() + p.GetHeight() / 2));
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.m_x = at.x;
    right.m_y = at.y;
    right.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(right);
    EXPECT_EQ(block->GetSelectedElement(), contact);

    // The menu is attached to no window, so the caller owns it and has to delete it.
    std::unique_ptr<wxMenu> menu(canvas->BuildPopupMenu(CanvasRegion::Element));
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), 5035);
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    wxMenuItem* sub = menu->FindItemByPosition(2);
    ASSERT_TRUE(sub->IsSubMenu());
    EXPECT_EQ(sub->GetItemLabel(), "M0.3");
    EXPECT_EQ(sub->GetSubMenu()->FindItemByPosition(0)->GetId(), 6179);
    // The table leads from a menu command to the operand it acts on. Pointers are compared: it
    // must be the contact's own parameter, not an equal one.
    EXPECT_EQ(canvas->GetPopupTable().Find(6179)->operand, contact->GetParam(0));
    EXPECT_EQ(menu->FindItemByPosition(menu->GetMenuItemCount() - 1)->GetItemLabel(), wxString::FromUTF8("属性"));
    // Only an element has a popup.
    EXPECT_EQ(canvas->BuildPopupMenu(CanvasRegion::Comment), nullptr);
}

TEST_F(MonitorCanvas, EnergisedRungInTheFlowColour)
{
    // I0.0 contact, a wire, the coil Q0.0; nets as the compiler numbers them.
    CRung* rung = networks->GetRung(0);
    CRungRow* row = rung->GetRow(0);
    const int n = row->GetCount();
    ASSERT_GE(n, 2);
    CElement* contact = rung->GetElementAt(0, 0);
    contact->Init(ElemId::CONTACT, row, rung->GetColumnCell(0), ElemLink::Rail);
    contact->SetParamText(0, "I0.0");
    for (int j = 1; j < n - 1; ++j)
        rung->GetElementAt(0, j)->Init(ElemId::HLINE, row, rung->GetColumnCell(j), 0);
    CElement* coil = Last(rung);
    coil->Init(ElemId::OUT, row, rung->GetColumnCell(n - 1), 0);
    coil->SetParamText(0, "Q0.0");
    // Neighbouring cells share a net: with four cells the pairs are Vcc-1, 1-2, 2-3 and 3-Gnd, an
    // unbroken path from the supply to ground.
    for (int j = 0; j < n; ++j) {
        rung->GetElementAt(0, j)->GetState().leftNet = j == 0 ? NetId::Vcc : j;
        rung->GetElementAt(0, j)->GetState().rightNet = j == n - 1 ? NetId::Gnd : j + 1;
    }
    rung->BuildRowArrays();
    rung->BuildCellArrays();
    // Stands in for live values: an element with at least one parameter counts as on, so the
    // contact conducts.
    struct BitsOn : IElementMonitor {
        void Evaluate(CElement& e) override { e.GetState().operandOn = e.GetParamCount() > 0; }
    } image;
    networks->EvaluatePowerFlow(&image);
    // Checks the power flow by itself first, so that a colour failure below points to the
    // painting.
    ASSERT_TRUE(coil->GetState().rightPowered || coil->GetState().leftPowered);

    CLadderDebugCanvas* canvas = EnterMonitor();
    ASSERT_NE(canvas, nullptr);
    CLadderViewStyle& s = *env.style;
    const wxColour band = s.powerBrush.GetColour();
    // ChangeLightness leaves a colour as it is at 100 and lightens it above that, so the band is a
    // paler flow colour.
    EXPECT_EQ(band, s.elemColour[COLOR_ID_Flow_Debug].ChangeLightness(160));
    wxBitmap bitmap;
    const wxImage img = Paint(canvas, &bitmap);
    for (CElement* e : {contact, coil}) {
        SCOPED_TRACE(e->GetColumn());
        const CElementPostion& p = e->GetPosition();
        EXPECT_GT(CountColour(img, p.GetX(), p.GetY(), p.GetWidth(), p.GetHeight(), band), 0);
    }
    // The style object is shared with the editor canvas, which would otherwise draw in monitor
    // mode too.
    EXPECT_FALSE(s.monitorMode) << "the style leaves monitor mode after the paint";

    const std::string shot = guitest::SaveScreenshot(bitmap, "monitor_canvas_energised");
    const std::string reference = testutil::TestsDir() + "/editor/reference/monitor_canvas_energised.png";
    // With the variable starting with 1, the new screenshot replaces the reference and the test
    // ends without comparing.
    if (const char* update = std::getenv("KAVEL_UPDATE_REFERENCES"); update && *update == '1') {
        ASSERT_TRUE(wxCopyFile(wxString::FromUTF8(shot), wxString::FromUTF8(reference)));
        return;
    }
    std::string out;
    // The AE metric is the number of differing pixels, which ImageMagick prints to stderr, hence
    // the redirection. The difference picture goes to /dev/null. A single changed pixel or an
    // error message makes the text differ from "0".
    testutil::Run("compare -metric AE " + testutil::ShellQuote(reference) + " " + testutil::ShellQuote(shot) +
                      " /dev/null 2>&1",
                  &out);
    EXPECT_EQ(out, "0");
}
