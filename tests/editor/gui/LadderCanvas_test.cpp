// The canvas, the local variable strip and the work-tab panel on real windows.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/splitter.h>

#include "editor/InstallPoints.h"
#include "editor/canvas/LadderStatusBar.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/LocalVarGrid.h"
#include "editor/gui/monitor/LadderDebugCanvas.h"
#include "editor/gui/monitor/LadderMonitorCanvas.h"
#include "editor/style/EditorShellValues.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/layout/LadderRowLayout.h"
#include "ladder/model/rungs/RungSymbolComment.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/symbols/Symbol.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/ladder/model/LadderTestEnv.h"

using namespace editortest;

namespace {

// Runs a CLadderPanel on a real document in a shown frame and checks its canvas, its local
// variable grid and the exchange of edit and monitor canvas. Tests act through view codes,
// commands and direct calls, then look at the block's selection, the scroll position or painted
// pixels. Painting also brings a dirty layout up to date, so a test that changes rungs marks the
// layout dirty and paints before it reads positions. The style and the status recorder are
// installed before the panel is created and withdrawn after the frame is gone.
class WorkTab : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxInitAllImageHandlers();
        env.style->Install();
        InstallLadderViewStyle(env.style.get());
        InstallLadderStatusBar(&status);
        doc.SetPlcType(8);
        block = doc.GetBlocks()->CreateBlock(BlockType::Main);
        if (!block->GetNetworks()) {
            ASSERT_TRUE(block->CreateNetworks());
        }
        networks = block->GetNetworks();
        // The block may come with rungs of its own; the tests index rungs 0 to 2.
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
        // The frame is null if an assertion in SetUp stopped it early. Destroying a top-level
        // window is deferred, so the Yield lets it happen while the style and the status bar are
        // still installed.
        if (frame)
            frame->Destroy();
        guitest::Yield();
        InstallLadderStatusBar(nullptr);
        InstallLadderViewStyle(nullptr);
        InstallLadderMonitorCanvasFactory({});
    }
    // Looked up on each call, since the panel replaces its canvas when monitoring goes on or off;
    // null while monitoring.
    CLadderCanvas* Canvas() const { return panel->GetEditCanvas(); }

    // Paints the canvas at its view into a bitmap of its client size.
    wxImage Paint(wxBitmap* keep = nullptr)
    {
        const wxSize size = Canvas()->GetClientSize();
        // Qualified because the member function Canvas hides the class of that name in here.
        editortest::Canvas target(size.x, size.y);
        // Shifts the DC's origin by the scroll position, so pixel (0, 0) of the picture is the
        // view's top-left corner and not the document's.
        Canvas()->DoPrepareDC(target.dc);
        Canvas()->OnDraw(target.dc);
        if (keep)
            *keep = target.bitmap;
        return target.Image();
    }

    StyleEnv env;
    laddertest::LadderEnv models;
    RecordingStatus status;
    CLadderDoc doc;
    CProgramBlock* block = nullptr;
    CNetworkList* networks = nullptr;
    // The frame belongs to wxWidgets and is freed through Destroy, and the panel goes with it as
    // its child; neither is deleted by the fixture.
    wxFrame* frame = nullptr;
    CLadderPanel* panel = nullptr;
};

} // namespace

TEST_F(WorkTab, CanvasWindowAndPaint)
{
    ASSERT_NE(Canvas(), nullptr);
    EXPECT_EQ(Canvas()->GetLabel(), "ldview");
    EXPECT_EQ(Canvas()->GetName(), "CLadderCanvas");
    EXPECT_EQ(Canvas()->GetProgramBlock(), block);
    // A wrong number on purpose: the rungs can only show 1 to 3 afterwards if painting has
    // numbered them again.
    for (int i = 0; i < 3; ++i)
        networks->GetRung(i)->SetNumber(99);
    wxBitmap bitmap;
    const wxImage img = Paint(&bitmap);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(networks->GetRung(i)->GetNumber(), i + 1);

    // The numbers 001..003 right-aligned at leftMargin − bandHeight, centred in the first row.
    CLadderViewStyle& s = *env.style;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const wxString label = wxString::Format("%.3d", i + 1);
        // The expected digits are drawn separately in the same font and compared pixel by pixel,
        // so a label that is off by one pixel fails.
        editortest::Canvas ref(100, 40);
        ref.dc.SetFont(s.GetTextFont());
        const wxSize size = ref.dc.GetTextExtent(label);
        ref.dc.DrawText(label, 0, 0);
        const wxImage r = ref.Image();
        const CRungRow* row = networks->GetRung(i)->GetRow(0);
        // With a left margin of 60, a band of 4 and a label 21 wide, the label starts at 60 - 4 -
        // 21 = 35 and ends at the band.
        const int x = s.LeftMargin() - s.bandHeight - size.x;
        // The band height is added to the row height before halving, which puts the label half a
        // band lower. A row of 40 with a band of 10 and text 14 high gives (40 + 10 - 14) / 2 = 18
        // below the row's top.
        const int y = row->GetY() + (row->GetHeight() + row->GetBandHeight() - size.y) / 2;
        int differ = 0;
        for (int dy = 0; dy < size.y; ++dy)
            for (int dx = 0; dx < size.x; ++dx)
                differ += r.GetRed(dx, dy) != img.GetRed(x + dx, y + dy);
        EXPECT_EQ(differ, 0);
    }

    const std::string shot = guitest::SaveScreenshot(bitmap, "ladder_canvas_3_rungs");
    const std::string reference = testutil::TestsDir() + "/editor/reference/ladder_canvas_3_rungs.png";
    // With the variable starting with 1, the new picture becomes the reference and the comparison
    // is left out.
    if (const char* update = std::getenv("KAVEL_UPDATE_REFERENCES"); update && *update == '1') {
        ASSERT_TRUE(wxCopyFile(wxString::FromUTF8(shot), wxString::FromUTF8(reference)));
        return;
    }
    std::string out;
    // The AE metric is the number of differing pixels. ImageMagick prints it on stderr, hence the
    // redirection, and the difference picture goes to /dev/null.
    testutil::Run("compare -metric AE " + testutil::ShellQuote(reference) + " " + testutil::ShellQuote(shot) +
                      " /dev/null 2>&1",
                  &out);
    EXPECT_EQ(out, "0");
}

TEST_F(WorkTab, SelectedRungAndSymbolRowsWhenScrolled)
{
    CRung* rung = networks->GetRung(1);
    rung->SetSelected(true);
    CLadderViewStyle& s = *env.style;
    wxImage img = Paint();
    // A point near the rung's top and the view's right edge, where the background shows.
    const int y = rung->GetTop() + 2;
    const int x = Canvas()->GetClientSize().x - 5;
    EXPECT_EQ(wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)), s.selectColour);

    editortest::Canvas paper(1200, 800);
    // The rung is still selected, but with true as the last argument its background stays in the
    // window colour.
    Canvas()->DrawRung(paper.dc, *rung, 2, true);
    img = paper.Image();
    EXPECT_EQ(wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)), s.windowColour);
    rung->SetSelected(false);

    // Symbol rows of a rung with an operand text start at the view's left edge.
    CRung* first = networks->GetRung(0);
    // The symbol rows come from operand texts, so the cell gets a type and an operand before they
    // are updated. Their height moves what lies below, so the layout has to be marked dirty as
    // well.
    first->GetElementAt(0, 0)->Init(ElemId::CONTACT, first->GetRow(0), first->GetColumnCell(0), 3);
    first->GetElementAt(0, 0)->SetParamText(0, "I0.0");
    first->UpdateSymbolRows(false);
    Canvas()->MarkLayoutDirty();
    Paint();
    ASSERT_GT(first->GetSymbolRowsHeight(), 0);
    Canvas()->SetScrollbars(50, 50, 60, 60, 0, 0);
    // Six units of 50 pixels put the view's left edge at 300. DrawRung is called without
    // DoPrepareDC, so the picture is in document coordinates: the frame has to begin at x = 300,
    // and the place just right of the left margin stays white.
    Canvas()->Scroll(6, 0);
    guitest::Yield();
    editortest::Canvas wide(2000, 800);
    Canvas()->DrawRung(wide.dc, *first, 1, false);
    img = wide.Image();
    const int frameTop = first->GetSymbolRows().GetTop() + 5;
    EXPECT_FALSE(IsWhite(img, 300, frameTop + 1));
    EXPECT_TRUE(IsWhite(img, s.LeftMargin() + 5, frameTop + 1));
}

TEST_F(WorkTab, ScrollingAndCursor)
{
    CRung* rung = networks->GetRung(0);
    // Sixty more columns make the rung much wider than the window, so that reaching its last cell
    // needs scrolling.
    ASSERT_TRUE(rung->InsertColumns(rung->GetElementAt(0, 0), 1, 60));
    CElement* last = rung->GetElementAt(0, rung->GetRow(0)->GetCount() - 1);
    Canvas()->MarkLayoutDirty();
    Paint();
    ASSERT_GT(last->GetPosition().GetX(), 1500);
    // The scroll range has to cover the widened rung before the cursor can bring its last cell
    // into view.
    Canvas()->UpdateVirtualSize(false);
    Canvas()->SetCurrentElement(last);
    int vx = 0, vy = 0;
    Canvas()->GetViewStart(&vx, &vy);
    EXPECT_GT(vx, 0);
    // A cell on the left stays where it is.
    CElement* firstCell = rung->GetElementAt(0, 0);
    Canvas()->EnsureElementVisible(firstCell);
    int vx2 = 0;
    Canvas()->GetViewStart(&vx2, &vy);
    EXPECT_EQ(vx2, vx);

    // The current element again: nothing repainted, the previous element kept.
    Canvas()->SetCurrentElement(firstCell);
    // Moving the cursor stores the cell it left as the block's previous element and hands the
    // hover part on to the new cell.
    EXPECT_EQ(block->GetPreviousElement(), last);
    EXPECT_TRUE(firstCell->GetShowHoverPart());
    EXPECT_FALSE(last->GetShowHoverPart());
    // Had the repeated call been treated as a move, the count would rise and the previous element
    // would become firstCell itself.
    const int repaints = Canvas()->GetRepaintCount();
    Canvas()->SetCurrentElement(firstCell);
    EXPECT_EQ(Canvas()->GetRepaintCount(), repaints);
    EXPECT_EQ(block->GetPreviousElement(), last);

    // Hit test through the window updates the status bar.
    const CElementPostion& p = firstCell->GetPosition();
    CRung* hitRung = nullptr;
    CElement* hit = nullptr;
    EXPECT_EQ(Canvas()->HitTest(p.GetX() + 3, p.GetY() + p.GetHeight() / 2, &hitRung, &hit), CanvasRegion::Element);
    EXPECT_EQ(hit, firstCell);
    // The status bar counts rungs from 1 and columns from 0. The recorder starts at -2, so a value
    // left unreported would show.
    EXPECT_EQ(status.rung, 1);
    EXPECT_EQ(status.column, 0);
}

TEST_F(WorkTab, ViewCodes)
{
    Paint();
    CRung* second = networks->GetRung(1);
    CElement* cell = second->GetElementAt(0, 1);
    second->SetSelected(true);
    // A selection is held twice, as a flag on the rung and in the block's list; both are set here
    // and both have to be cleared by the reset.
    block->SelectedRungs().push_back(second);

    panel->ViewHint(2); // reset: selection cleared, first cell current
    EXPECT_TRUE(block->SelectedRungs().empty());
    EXPECT_FALSE(second->IsSelected());
    EXPECT_EQ(block->GetSelectedElement(), networks->GetRung(0)->GetElementAt(0, 0));

    // Code 5 moves the cursor to the element stored with the compile message, and gives the canvas
    // the focus.
    networks->SetCompileMsg(3, cell);
    panel->ViewHint(5);
    EXPECT_EQ(block->GetSelectedElement(), cell);
    guitest::Yield();
    EXPECT_EQ(wxWindow::FindFocus(), Canvas());

    panel->ViewHint(3);
    EXPECT_EQ(block->GetSelectedElement(), nullptr);
    EXPECT_FALSE(cell->GetShowHoverPart());

    // 13 restores the previous element while it is in a rung.
    block->SetPreviousElement(cell);
    panel->ViewHint(13);
    EXPECT_EQ(block->GetSelectedElement(), cell);
    EXPECT_TRUE(cell->GetShowHoverPart());
    // Like 3, this takes the cursor away; the cell is then found as the previous element.
    panel->ViewHint(4);
    EXPECT_EQ(block->GetSelectedElement(), nullptr);
    EXPECT_EQ(block->GetPreviousElement(), cell);
    block->SetPreviousElement(cell);
    // The message refers to the cell, so it is cleared before the rung goes. It also leaves code 5
    // below without an element to go to.
    networks->ClearCompileMsg();
    // The rung takes its cells with it, so `second` and `cell` must not be used from here on. Code
    // 13 has to notice that the previous element is in no rung any more.
    networks->DeleteRung(second);
    panel->ViewHint(13); // the element went with its rung
    EXPECT_EQ(block->GetSelectedElement(), nullptr);

    // 5 without a compile element acts as 2.
    panel->ViewHint(5);
    EXPECT_EQ(block->GetSelectedElement(), networks->GetRung(0)->GetElementAt(0, 0));

    // 9 and 8 mark the layout dirty; 7 takes the new scale.
    Paint();
    EXPECT_FALSE(Canvas()->IsLayoutDirty());
    panel->ViewHint(9);
    EXPECT_TRUE(Canvas()->IsLayoutDirty());
    Paint();
    panel->ViewHint(8);
    EXPECT_TRUE(Canvas()->IsLayoutDirty());
    // The scale is set on the host directly, because SetScale would update the metrics itself and
    // hide whether code 7 does.
    env.host.scale = 2.5;
    panel->ViewHint(7);
    EXPECT_EQ(env.style->lineWidth, 3);
    panel->ViewHint(1);

    // A detached panel ignores view codes.
    panel->SetProgramBlock(nullptr);
    panel->ViewHint(2);
}

TEST_F(WorkTab, NoBlockOrNoRungs)
{
    // A canvas outside a panel has no block: background only, every operation a no-op.
    auto* lone = new CLadderCanvas(frame, wxPoint(0, 0), wxSize(300, 200));
    editortest::Canvas target(300, 200);
    lone->OnDraw(target.dc);
    // 765 is 3 * 255, the sum of a white pixel, so this counts the pixels that are not white.
    EXPECT_EQ(CountPixels(target.Image(), 0, 0, 300, 200, [](int r, int g, int b) { return r + g + b != 765; }), 0);
    lone->SetCurrentElement(networks->GetRung(0)->GetElementAt(0, 0));
    lone->OnViewHint(2);
    lone->UpdateVirtualSize(true);
    EXPECT_EQ(lone->HitTest(50, 50, nullptr, nullptr), CanvasRegion::None);
    // The cell handed to the lone canvas belongs to this block, whose selection must not have
    // changed.
    EXPECT_EQ(block->GetSelectedElement(), nullptr);
    lone->Destroy();

    // A block without rungs leaves the scroll bars as they are.
    Canvas()->SetScrollbars(50, 50, 70, 90, 2, 3);
    networks->Clear();
    Canvas()->UpdateVirtualSize(false);
    int w = 0, h = 0, vx = 0, vy = 0;
    Canvas()->GetVirtualSize(&w, &h);
    Canvas()->GetViewStart(&vx, &vy);
    EXPECT_EQ(w, 3500);
    EXPECT_EQ(h, 4500);
    EXPECT_EQ(vx, 2);
    EXPECT_EQ(vy, 3);
}

TEST_F(WorkTab, LocalVariableGrid)
{
    local_val_view* view = panel->GetLocalGrid();
    CLocalVarGrid* grid = view->GetGrid();
    ASSERT_NE(grid, nullptr);
    const LadderMetrics& m = CurrentLadderMetrics();
    ASSERT_EQ(m.leftMargin, env.style->LeftMargin());
    // The grid's place and width follow the ladder page's metrics, so they are the same for both
    // frame widths.
    for (int width : {900, 1200}) {
        frame->SetSize(width, 700);
        guitest::Yield(30);
        EXPECT_EQ(grid->GetPosition().x, m.leftMargin) << width;
        EXPECT_EQ(grid->GetSize().x, m.pageWidth + 5) << width;
    }
    // The height does follow the window: moving the sash down gives the grid more room.
    panel->GetSplitter()->SetSashPosition(80);
    guitest::Yield(30);
    const int shortHeight = grid->GetSize().y;
    panel->GetSplitter()->SetSashPosition(200);
    guitest::Yield(30);
    EXPECT_GT(grid->GetSize().y, shortHeight);

    // Binding another block replaces the rows at once.
    EXPECT_EQ(grid->GetNumberRows(), 2);
    CProgramBlock* other = doc.GetBlocks()->CreateBlock(BlockType::Subroutine);
    if (!other->GetNetworks()) {
        ASSERT_TRUE(other->CreateNetworks());
    }
    for (int i = 0; i < 5; ++i)
        other->GetNetworks()->SymbolHash().Append(wxString::Format("M0.%d", i), wxString::Format("s%d", i), "c");
    view->BindTable(other->GetNetworks());
    // Five symbols and two more rows; the symbols fill rows 0 to 4, so the last one is in row 4.
    EXPECT_EQ(grid->GetNumberRows(), 7);
    EXPECT_EQ(grid->GetCellValue(4, 1), "M0.4");

    // Printing: the fifth row 1 pixel below its top line.
    guiTextHeight = 14;
    // With a text height of 14 the header band h is 16 and the distance p from one row line to the
    // next is 17.
    const int h = guiTextHeight + 2, p = h + 1;
    editortest::Canvas paper(900, 300);
    paper.dc.SetFont(env.style->GetTextFont());
    grid->Print(paper.dc, env.style.get(), wxPoint(10, 20));
    const wxImage img = paper.Image();
    editortest::Canvas ref(200, 40);
    ref.dc.SetFont(env.style->GetTextFont());
    const wxSize size = ref.dc.GetTextExtent("M0.4");
    ref.dc.DrawText("M0.4", 0, 0);
    const wxImage r = ref.Image();
    // The fifth row's text begins at 20 + 16 + 2 + 4 * 17 = 106, one pixel below its top line at
    // 20 + 5 * 17 = 105.
    const int tx = 10 + grid->GetColSize(0) + 5, ty = 20 + h + 2 + 4 * p;
    int differ = 0;
    for (int dy = 0; dy < size.y; ++dy)
        for (int dx = 0; dx < size.x; ++dx)
            differ += r.GetRed(dx, dy) != img.GetRed(tx + dx, ty + dy);
    EXPECT_EQ(differ, 0);
    // Sampled 3 pixels right of the text, where just the grey line is left.
    EXPECT_EQ(img.GetRed(tx + size.x + 3, 20 + 5 * p), 128) << "the fifth row's top line";
    EXPECT_EQ(grid->GetPrintSize().y, (7 + 1) * (14 + 3) + 9);

    // No rows: the header band and one line.
    view->BindTable(nullptr);
    EXPECT_EQ(grid->GetNumberRows(), 0);
    // The same formula as above with no rows: (0 + 1) * 17 + 9 = 26. The one line is at y = 17,
    // and at 34, where a first row would end, the paper is white.
    EXPECT_EQ(grid->GetPrintSize().y, 14 + 12);
    editortest::Canvas empty(900, 100);
    grid->Print(empty.dc, env.style.get(), wxPoint(0, 0));
    const wxImage e = empty.Image();
    EXPECT_EQ(e.GetRed(30, p), 128);
    EXPECT_TRUE(IsWhite(e, 30, 2 * p));
    // A global that outlives the fixture, so it is put back for the tests that follow.
    guiTextHeight = 0;
}

TEST_F(WorkTab, MonitorSwapKeepsViewAndCursor)
{
    // A block larger than the view in both directions.
    networks->AppendRungs(40);
    CRung* wide = networks->GetRung(0);
    ASSERT_TRUE(wide->InsertColumns(wide->GetElementAt(0, 0), 1, 60));
    CLadderCanvas* editor = Canvas();
    editor->MarkLayoutDirty();
    Paint();
    editor->Scroll(2, 3);
    CElement* cell = networks->GetRung(2)->GetElementAt(0, 1);
    editor->SetCurrentElement(cell);
    // Read after the cursor was set, since that may scroll too; this is the position the monitor
    // canvas has to take over.
    int vx = 0, vy = 0;
    editor->GetViewStart(&vx, &vy);

    // The panel gives up its edit canvas here, so `editor` is not used after this.
    panel->ViewHint(ViewCode::MonitorOn);
    EXPECT_EQ(panel->GetEditCanvas(), nullptr);
    auto* monitor = dynamic_cast<CLadderDebugCanvas*>(panel->GetMonitorCanvas());
    ASSERT_NE(monitor, nullptr);
    int mx = 0, my = 0;
    monitor->GetViewStart(&mx, &my);
    EXPECT_EQ(wxPoint(mx, my), wxPoint(vx, vy));
    EXPECT_EQ(monitor->GetCurrentElement(), cell);
    EXPECT_EQ(panel->GetSplitter()->GetWindow2(), monitor);
    EXPECT_EQ(block->GetLadderCanvas(), nullptr);
    // Moved away from the position taken over, so that a second swap or a repeated restore would
    // show.
    monitor->Scroll(1, 1);
    panel->ViewHint(ViewCode::MonitorOn);
    EXPECT_EQ(panel->GetMonitorCanvas(), monitor);
    monitor->GetViewStart(&mx, &my);
    EXPECT_EQ(wxPoint(mx, my), wxPoint(1, 1)) << "a second code 11 changes nothing";

    // Commands and update-UI while monitoring.
    wxCommandEvent del(wxEVT_MENU, LadderCommand::DeleteAtCursor);
    panel->GetEventHandler()->ProcessEvent(del);
    wxUpdateUIEvent copy(LadderCommand::Copy);
    panel->UpdateCopyUI(copy);
    EXPECT_FALSE(copy.GetEnabled());

    // A position different from the one before monitoring: the new edit canvas has to take the
    // monitor's view, not the old editor's.
    monitor->Scroll(4, 1);
    panel->ViewHint(ViewCode::MonitorOff);
    ASSERT_NE(panel->GetEditCanvas(), nullptr);
    int ex = 0, ey = 0;
    panel->GetEditCanvas()->GetViewStart(&ex, &ey);
    EXPECT_EQ(wxPoint(ex, ey), wxPoint(4, 1));
    EXPECT_EQ(panel->GetMonitorCanvas(), nullptr);
    EXPECT_EQ(panel->GetEditCanvas()->GetCurrentElement(), cell);
    EXPECT_EQ(block->GetLadderCanvas(), panel->GetEditCanvas());
    guitest::Yield();
    // Repeating the code while editing leaves an edit canvas in place.
    panel->ViewHint(ViewCode::MonitorOff);
    EXPECT_NE(panel->GetEditCanvas(), nullptr);
}

TEST_F(WorkTab, PanelOfAMonitoredDocumentAndUpdateUI)
{
    wxUpdateUIEvent copy(LadderCommand::Copy), cut(LadderCommand::Cut), undo(LadderCommand::Undo);
    block->SetSelectedElement(nullptr);
    panel->UpdateCopyUI(copy);
    panel->UpdateCutUI(cut);
    panel->UpdateUndoUI(undo);
    EXPECT_FALSE(copy.GetEnabled());
    EXPECT_FALSE(cut.GetEnabled());
    EXPECT_FALSE(undo.GetEnabled());
    Canvas()->SetCurrentElement(networks->GetRung(0)->GetElementAt(0, 0));
    // A new event, because an update event keeps the answer it was given.
    wxUpdateUIEvent copy2(LadderCommand::Copy);
    panel->UpdateCopyUI(copy2);
    EXPECT_TRUE(copy2.GetEnabled());

    // The panel picks its canvas when it is constructed, so the document's mode is set first. This
    // panel starts with a monitor canvas without having received a view code.
    doc.SetViewMode(true);
    auto* monitored = new CLadderPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300), wxTAB_TRAVERSAL, &doc);
    EXPECT_EQ(monitored->GetEditCanvas(), nullptr);
    EXPECT_NE(monitored->GetMonitorCanvas(), nullptr);
    monitored->Destroy();
    doc.SetViewMode(false);
}
