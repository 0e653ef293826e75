// The README's first walk, its editing steps given as a hand gives them, with
// keys and clicks through the display: a new project (Ctrl+N), a click that
// puts the element cursor in the first cell, F6 for a contact with operand
// I0.0, F7 for a coil Q0.0, then the project compiles. On the way, a click on
// the first cell's left edge at the wire's height starts drawing a wire, as
// the README warns, and Escape ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/listbox.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/OutputListBox.h"
#include "app/shell/CommandIds.h"
#include "config/gui/DlgFileNew.h"
#include "editor/gui/ElementPropDlg.h"
#include "editor/gui/InsNavigateDlg.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderChildFrame.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/app/gui/ModalAnswers.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"

namespace {

using appwalk::ClickButton;
using appwalk::Is;
using appwalk::ModalAnswers;

// The properties dialog's operand field takes the text, Return confirms.
ModalAnswers::Answer Operand(const char* text)
{
    return {Is<CElementPropDlg>, [text](wxDialog*, wxUIActionSimulator& sim) {
                sim.Text(text);
                sim.Char(WXK_RETURN);
            }};
}

class FirstWalk : public appwalk::Walk
{
protected:
    CLadderCanvas* Canvas() const
    {
        auto* ld = dynamic_cast<CLadderChildFrame*>(frame->FindChildView("ld"));
        CLadderPanel* panel = ld ? ld->GetCurrentPanel() : nullptr;
        return panel ? panel->GetEditCanvas() : nullptr;
    }
    CRung* FirstRung() const
    {
        CLadderCanvas* canvas = Canvas();
        CNetworkList* networks = canvas ? canvas->GetNetworkList() : nullptr;
        return networks ? networks->GetRung(0) : nullptr;
    }
    // A point of a cell of the first rung's first row, x pixels from its left edge
    // (its middle when x is negative), at the wire's height.
    wxPoint CellPoint(int column, int x = -1) const
    {
        const CElementPostion& p = FirstRung()->GetElementAt(0, column)->GetPosition();
        const int y = p.GetBodyTop() + GetLadderViewStyle()->RowHeight() / 2;
        return Canvas()->ClientToScreen(
            Canvas()->CalcScrolledPosition(wxPoint(p.GetX() + (x < 0 ? p.GetWidth() / 2 : x), y)));
    }
    static bool PickerShown()
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CInsNavigateDlg*>(w); d && d->IsShown())
                return true;
        return false;
    }
};

} // namespace

TEST_F(FirstWalk, NewProjectContactCoilAndCompile)
{
    Start({});
    guitest::WaitLaidOut(frame);

    ASSERT_NO_FATAL_FAILURE(ChooseNewProject());
    ASSERT_TRUE(guitest::YieldUntil([&] {
        return Canvas() && FirstRung() && FirstRung()->GetElementAt(0, 0)->GetPosition().GetWidth() > 0 &&
               Canvas()->IsShownOnScreen();
    })) << "no ladder editor";
    CLadderDoc* doc = frame->GetDocument();
    ASSERT_NE(doc, nullptr);
    CRung* rung = FirstRung();
    const int last = rung->GetColumnCount() - 1;
    ASSERT_GT(last, 0);

    // The left edge of the first cell at the wire's height is the cell's wire
    // hot spot: a click there starts a wire, with no element cursor, so F6
    // opens nothing; Escape ends the wire.
    Move(CellPoint(0, 2));
    Click(CellPoint(0, 2));
    EXPECT_EQ(Canvas()->GetWireMode(), 1);
    EXPECT_EQ(Canvas()->GetCurrentElement(), nullptr);
    Key(WXK_F6);
    guitest::Yield(200); // (nothing is to come)
    EXPECT_FALSE(PickerShown());
    Key(WXK_ESCAPE);
    EXPECT_EQ(Canvas()->GetWireMode(), 0);

    // A click in the middle of the first cell puts the element cursor there.
    Click(CellPoint(0));
    EXPECT_EQ(Canvas()->GetWireMode(), 0);
    ASSERT_EQ(Canvas()->GetCurrentElement(), rung->GetElementAt(0, 0));

    // F6: the contacts; the first ("||") is chosen, OK, operand I0.0.
    {
        ModalAnswers answers({{Is<CInsNavigateDlg>, [](wxDialog* d, wxUIActionSimulator& s) { ClickButton(d, wxID_OK, s); }},
                              Operand("I0.0")});
        Key(WXK_F6, wxMOD_NONE, true);
        ASSERT_TRUE(guitest::YieldUntil([&] { return answers.Done(); })) << "the contact was not placed";
    }
    ASSERT_EQ(rung->GetElementAt(0, 0)->GetType(), ElemId::CONTACT);
    wxString operand;
    ASSERT_TRUE(rung->GetElementAt(0, 0)->GetParamText(0, operand));
    EXPECT_EQ(operand, "I0.0");
    // The cursor has moved on to the next cell.
    EXPECT_EQ(Canvas()->GetCurrentElement(), rung->GetElementAt(0, 1));

    // F7: the coils; the first ("OUT") is chosen, OK, operand Q0.0; it goes
    // to the end of the rung.
    {
        ModalAnswers answers({{Is<CInsNavigateDlg>, [](wxDialog* d, wxUIActionSimulator& s) { ClickButton(d, wxID_OK, s); }},
                              Operand("Q0.0")});
        Move(CellPoint(1));
        Key(WXK_F7, wxMOD_NONE, true);
        ASSERT_TRUE(guitest::YieldUntil([&] { return answers.Done(); })) << "the coil was not placed";
    }
    ASSERT_EQ(rung->GetElementAt(0, last)->GetType(), ElemId::OUT);
    ASSERT_TRUE(rung->GetElementAt(0, last)->GetParamText(0, operand));
    EXPECT_EQ(operand, "Q0.0");
    for (int column = 1; column < last; ++column)
        EXPECT_EQ(rung->GetElementAt(0, column)->GetType(), ElemId::HLINE) << column;

    // "VN5控制器" > "Compile Project(编译工程)...": compiled, no error in the output pane.
    wxCommandEvent compile(wxEVT_MENU, Cmd::CompileProject);
    frame->ProcessWindowEvent(compile);
    guitest::Yield();
    EXPECT_TRUE(doc->IsCompiled());
    COutputListBox* out = frame->GetOutputPane();
    ASSERT_NE(out, nullptr);
    wxString lines;
    for (unsigned i = 0; i < out->GetCount(); ++i)
        lines += out->GetString(i) + "\n";
    EXPECT_FALSE(lines.Lower().Contains("error")) << lines;
    EXPECT_TRUE(lines.Contains("code:")) << lines;
    // The walk's project is not saved: closing asks nothing.
    doc->SetModified(false);
}
