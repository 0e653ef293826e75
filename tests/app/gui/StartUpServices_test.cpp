// What the views ask of the shell once the application has started as its
// main starts it: the ladder canvas's position under the mouse in the main
// frame's status bar, and the open project's title on the printed tag pages.
#include <gtest/gtest.h>

#include <string>

#include <wx/uiaction.h>

#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/MainStatusBar.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/ConfigDoc.h"
#include "config/gui/WidgetsPage.h"
#include "config/gui/tagedit/TagEditPage.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderChildFrame.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/common/gui/GtkPrintToFile.h"

namespace {

CLadderCanvas* LadderCanvasOf(CMainFrame* frame)
{
    auto* ld = dynamic_cast<CLadderChildFrame*>(frame->FindChildView("ld"));
    CLadderPanel* panel = ld ? ld->GetCurrentPanel() : nullptr;
    return panel ? panel->GetEditCanvas() : nullptr;
}

} // namespace

// The mouse moved through the display over the cells of the first rung: the
// block and position fields follow it.
TEST_F(AppRun, TheStatusBarShowsTheRungAndCellUnderTheMouse)
{
    const std::string path = home.path() + "/walk.devx";
    MakeProject(path);
    Start({path});
    guitest::WaitLaidOut(frame);
    CLadderCanvas* canvas = LadderCanvasOf(frame);
    ASSERT_NE(canvas, nullptr);
    CRung* rung = canvas->GetNetworkList()->GetRung(0);
    ASSERT_NE(rung, nullptr);
    // The first paint lays the rung out.
    ASSERT_TRUE(guitest::YieldUntil([&] { return rung->GetElementAt(0, 0)->GetPosition().GetWidth() > 0; }));
    const CLadderViewStyle* style = GetLadderViewStyle();
    CMainStatusBar* bar = frame->GetMainStatusBar();
    ASSERT_NE(bar, nullptr);

    auto cellCentre = [&](int column) {
        const CElementPostion& p = rung->GetElementAt(0, column)->GetPosition();
        return wxPoint(p.GetX() + p.GetWidth() / 2, p.GetBodyTop() + style->RowHeight() / 2);
    };
    const wxPoint first = cellCentre(0);
    const int last = rung->GetColumnCount() - 1;
    ASSERT_GT(last, 0);
    const std::string lastText = "行1 列 " + std::to_string(last + 1);
    const struct {
        const char* where;
        wxPoint logical;
        std::string position;
    } cases[] = {
        {"first cell", first, "行1 列 1"},
        {"output cell", cellCentre(last), lastText},
        {"rung margin", wxPoint(style->LeftMargin() / 2, first.y), "标签"},
    };
    wxUIActionSimulator sim;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        sim.MouseMove(canvas->ClientToScreen(canvas->CalcScrolledPosition(c.logical)));
        ASSERT_TRUE(guitest::SettleInput(sim));
        EXPECT_TRUE(guitest::YieldUntil([&] {
            return bar->GetStatusText(StatusField::Block) == wxString::FromUTF8("程序块1") &&
                   bar->GetStatusText(StatusField::Position) == wxString::FromUTF8(c.position.c_str());
        }, 10)) << bar->GetStatusText(StatusField::Block) << " | " << bar->GetStatusText(StatusField::Position);
    }
}

// The tag page printed through GTK's print dialog to a PDF file: its title
// line names the open project.
TEST_F(AppRun, ThePrintedTagPageCarriesTheProjectTitle)
{
    const std::string path = home.path() + "/plant.devx";
    MakeProject(path);
    Start({path});
    const PageRegistry* registered = PageRegistry_Find(0xA0000);
    ASSERT_NE(registered, nullptr);
    auto* page = dynamic_cast<tagedit*>(registered->factory(frame, wxID_ANY, 0xA0000, 0));
    ASSERT_NE(page, nullptr);
    // As the system block view builds the page it shows.
    page->m_pDoc = ConfigDoc_Get();
    page->CreateControls();
    page->Show();
    const std::string pdf = home.path() + "/tags.pdf";
    const wxPrintData saved = ViewPrintData();
    EXPECT_TRUE(gtkprint::PrintedThroughTheDialog(ViewPrintData(), pdf, [&] {
        wxCommandEvent print(wxEVT_MENU, wxID_PRINT);
        page->ProcessWindowEvent(print);
    }));
    ViewPrintData() = saved;
    page->Destroy();
    guitest::Yield();

    std::string text;
    ASSERT_EQ(testutil::Run("pdftotext " + testutil::ShellQuote(pdf) + " -", &text), 0);
    EXPECT_NE(text.find("plant.devx / tagedit"), std::string::npos) << text;
}
