// The ladder and monitor canvases under the system's appearance: the drawn window
// and its black texts keep the contrast a reader needs, and the window shows
// every mark its drawing makes on a memory context, whose texts start black as
// a light theme's do. CTest runs this test once more under
// GTK_THEME=Adwaita:dark, where the canvases keep a white window while the rest
// of the interface turns dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "editor/InstallPoints.h"
#include "editor/gui/ElementPropDlg.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/monitor/LadderMonitorCanvas.h"
#include "editor/gui/LadderPanel.h"
#include "editor/style/LadderCellDraw.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/project/ViewCodes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "support/gui/CanvasColours.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/ImageColours.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/ladder/doc/ProjectTestEnv.h"

using namespace editortest;

namespace {

// The pixel of the rectangle that stands out most against `back`: the core of a
// text's strokes.
wxColour StrongestAgainst(const wxImage& img, const wxRect& r, const wxColour& back)
{
    wxColour best = back;
    for (int y = std::max(r.y, 0); y < std::min(r.GetBottom() + 1, img.GetHeight()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.GetRight() + 1, img.GetWidth()); ++x)
            if (ColourContrast(guitest::PixelAt(img, x, y), back) > ColourContrast(best, back))
                best = guitest::PixelAt(img, x, y);
    return best;
}

// The canvas's drawing on a memory context of its size, on its window colour.
wxImage DrawnOnMemory(wxScrolledWindow& canvas, const wxColour& back)
{
    const wxSize size = canvas.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(back));
        dc.Clear();
        canvas.OnDraw(dc);
    }
    return bitmap.ConvertToImage();
}

bool DarkThemeAsked()
{
    const char* theme = std::getenv("GTK_THEME");
    return theme && std::strstr(theme, ":dark");
}

class CanvasTheme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.style->Install();
        InstallLadderViewStyle(env.style.get());
        doc = doctest::ProjectEnv::NewProject(8);
        block = doc->GetBlocks()->MainList().front();
        CNetworkList& list = *block->GetNetworks();
        list.DeleteRungs(1, list.GetRungCount());
        doctest::FillBlockRung(*block, 0, {"K K O"}, {"I0.0", "M0.0", "Q0.0"}, "");
        frame = new wxFrame(nullptr, wxID_ANY, "ld", wxPoint(0, 0), wxSize(900, 500));
        panel = new CLadderPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, doc.get());
        panel->SetProgramBlock(block);
        frame->Show();
        frame->SendSizeEvent();
        guitest::Yield(100);
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield();
        InstallLadderViewStyle(nullptr);
    }

    // The canvas as the display shows it, its window's colour (a corner away from
    // the rung) and the strongest pixel of each operand's text.
    void Check(wxWindow* canvas, const char* which)
    {
        SCOPED_TRACE(which);
        canvas->Refresh();
        canvas->Update();
        guitest::Yield(50);
        const wxImage img = guitest::Capture(canvas).ConvertToImage();
        ASSERT_GT(img.GetWidth(), 100);
        const wxColour back = guitest::PixelAt(img, img.GetWidth() - 5, img.GetHeight() - 5);
        if (CanvasOnDarkSystem())
            EXPECT_EQ(back, *wxWHITE) << "the light window the drawing assumes";
        auto* scrolled = dynamic_cast<wxScrolledWindow*>(canvas);
        ASSERT_NE(scrolled, nullptr);
        CRung* rung = block->GetNetworks()->GetRung(0);
        for (int column = 0; column < 3; ++column) {
            CElementParam* operand = rung->GetElementAt(0, column)->GetParam(0);
            const ModelRect r = operand->GetTextRect();
            ASSERT_GT(r.width, 0) << column;
            const wxPoint at = scrolled->CalcScrolledPosition(wxPoint(r.x, r.y));
            const wxColour text = StrongestAgainst(img, wxRect(at.x, at.y, r.width, r.height), back);
            EXPECT_GE(ColourContrast(text, back), 4.5) << operand->GetText() << ": " << text.GetAsString(wxC2S_HTML_SYNTAX)
                                                 << " on " << back.GetAsString(wxC2S_HTML_SYNTAX);
        }
        // One pixel of a text's rectangle may be a wire's: every mark the drawing
        // makes (rung number, operands, instruction names) shows on the window.
        const wxImage drawn = DrawnOnMemory(*scrolled, back);
        int marks = 0, lost = 0;
        std::string where;
        for (int y = 0; y < std::min(img.GetHeight(), drawn.GetHeight()); ++y)
            for (int x = 0; x < std::min(img.GetWidth(), drawn.GetWidth()); ++x) {
                if (ColourContrast(guitest::PixelAt(drawn, x, y), back) < 3.5)
                    continue;
                ++marks;
                if (ColourContrast(guitest::PixelAt(img, x, y), back) < 3 && ++lost <= 5)
                    where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        EXPECT_GT(marks, 300);
        EXPECT_EQ(lost, 0) << lost << " of the drawing's " << marks << " marks do not show on the window, at" << where;
    }

    StyleEnv env;
    doctest::ProjectEnv project;
    std::unique_ptr<CLadderDoc> doc;
    CProgramBlock* block = nullptr;
    wxFrame* frame = nullptr;
    CLadderPanel* panel = nullptr;
};

} // namespace

TEST_F(CanvasTheme, OperandTextsStandOutFromTheCanvas)
{
    if (DarkThemeAsked()) {
        ASSERT_TRUE(CanvasOnDarkSystem()) << "the dark theme did not take";
        EXPECT_LT(RelativeLuminance(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)), 0.2)
            << "the rest of the interface follows the theme";
    }
    ASSERT_NE(panel->GetEditCanvas(), nullptr);
    Check(panel->GetEditCanvas(), "ladder canvas");
    panel->ViewHint(ViewCode::MonitorOn);
    ASSERT_NE(panel->GetMonitorCanvas(), nullptr);
    Check(panel->GetMonitorCanvas()->GetWindow(), "monitor canvas");
    panel->ViewHint(ViewCode::MonitorOff);
}

// The element properties editor draws the element's body as the canvas does: its
// instruction name and frame show on the window as on a memory context.
TEST_F(CanvasTheme, ElementPropertiesPreviewShowsTheBody)
{
    CElement e;
    e.Init(ElemType_FromName("ADD_I"), nullptr, nullptr, 0);
    CElementPropDlg dlg(&e, frame, wxPoint(40, 40));
    dlg.Show();
    dlg.Refresh();
    dlg.Update();
    guitest::Yield(50);
    const wxImage img = guitest::Capture(&dlg).ConvertToImage();

    // The body where the editor's paint puts it, on the canvas's white.
    CLadderViewStyle& style = *env.style;
    const wxSize client = dlg.GetClientSize();
    LadderCellDraw cell;
    cell.x = 0;
    cell.y = dlg.GetDrawTop() - style.bandHeight;
    cell.w = client.x - dlg.GetMetrics().margin;
    cell.h = client.y - dlg.GetDrawTop() + style.bandHeight;
    cell.type = e.GetType();
    wxBitmap bitmap(client.x, client.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(style.GetTextFont());
        dc.SetPen(style.wirePen);
        style.DrawElementBody(dc, cell);
    }
    const wxImage drawn = bitmap.ConvertToImage();

    std::vector<wxRect> covered;
    for (const wxWindow* child : dlg.GetChildren())
        covered.push_back(child->GetRect());
    const wxRect body(cell.x, cell.y, cell.w, cell.h);
    const wxColour back = guitest::MostFrequentColour(img, body, covered);
    int marks = 0, lost = 0;
    for (int y = body.y; y < std::min(body.GetBottom() + 1, img.GetHeight()); ++y)
        for (int x = body.x; x < std::min(body.GetRight() + 1, img.GetWidth()); ++x) {
            if (ColourContrast(guitest::PixelAt(drawn, x, y), *wxWHITE) < 3.5 ||
                std::any_of(covered.begin(), covered.end(), [&](const wxRect& r) { return r.Contains(x, y); }))
                continue;
            ++marks;
            lost += ColourContrast(guitest::PixelAt(img, x, y), back) < 3;
        }
    EXPECT_GT(marks, 100);
    EXPECT_EQ(lost, 0) << lost << " of the body's " << marks << " marks do not show on "
                       << back.GetAsString(wxC2S_HTML_SYNTAX);
    dlg.Hide();
}
