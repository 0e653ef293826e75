// Every window of the ladder editor and its views, made directly by the editor
// or by class name, shown at the default font and at one and a half times that
// size: no control may be cut and GTK may report no critical or warning; the
// lists the user picks from show at least eight rows. The windows that show a
// project get one on the test models.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/tabmdi.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include "editor/InstallPoints.h"
#include "editor/editing/LadderCommands.h"
#include "editor/gui/ElementPropDlg.h"
#include "editor/gui/InsNavigateDlg.h"
#include "editor/gui/InsertDlg.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderChildFrame.h"
#include "editor/gui/LadderFindDialog.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/LocalVarGrid.h"
#include "editor/gui/monitor/WriteValueDlg.h"
#include "editor/gui/views/CrossChildFrame.h"
#include "editor/gui/views/LockedFrame.h"
#include "editor/gui/views/MemoryChildFrame.h"
#include "editor/gui/views/MemorySetDlg.h"
#include "editor/gui/views/ProjectTreePanel.h"
#include "editor/gui/views/StatusChildFrame.h"
#include "editor/gui/views/StlChildFrame.h"
#include "editor/gui/views/SymbolChildFrame.h"
#include "editor/gui/views/WelcomeFrame.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/editor/gui/views/ViewsGuiEnv.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace {

constexpr int kMemoryModel = 8;
constexpr int kLeastPickRows = 8;
using ViewsProject = crosstest::ProjectEnv<viewstest::ViewsDocHost>;

// The open project of the windows that show one: made when a window first
// asks, gone after the case (its windows are destroyed before).
std::unique_ptr<ViewsProject>& OpenProjectSlot()
{
    static std::unique_ptr<ViewsProject> project;
    return project;
}

ViewsProject& OpenProject()
{
    std::unique_ptr<ViewsProject>& slot = OpenProjectSlot();
    if (!slot) {
        slot = std::make_unique<ViewsProject>();
        slot->Fill(slot->Main(), {{"||:M0.1 |/|:M0.1 OUT:Q0.0"}, {"||:I0.1 |/|:M0.1 OUT:M0.1"}});
        slot->Fill(slot->Sbr(), {{"|/|:M0.1 OUT:Q0.1"}});
        slot->Fill(slot->Int(), {{"||:I0.0 OUT:M0.1"}});
        slot->doc->SetTitle("demo.devx");
        CSymbolTable* user = slot->doc->GetSymbolTables()->GetTable(1);
        user->Symbols().Append("Pump", "Q0.0", "main pump");
        user->Symbols().Append("Fan", "Q0.1", "");
        user->Symbols().Rebuild();
    }
    return *slot;
}

// The main frame the views are children of, over the owner.
wxAuiMDIParentFrame* MainFrame(wxFrame* owner)
{
    auto* main = new guitest::StudioMainFrame(owner);
    OpenProject().docHost.main = main;
    return main;
}

// An element the properties dialog edits; it outlives the dialog.
CElement* ElementOf(const char* type)
{
    static std::vector<std::unique_ptr<CElement>> elements;
    elements.push_back(std::make_unique<CElement>());
    elements.back()->Init(ElemType_FromName(type), nullptr, nullptr, 0);
    return elements.back().get();
}

// An operand the value dialog writes; it outlives the dialog.
CElementParam* OperandOf(int kind, const char* text)
{
    static std::vector<std::unique_ptr<CElementParam>> operands;
    operands.push_back(std::make_unique<CElementParam>(kind, nullptr));
    operands.back()->SetText(text);
    operands.back()->Parse();
    return operands.back().get();
}

// Every list box of the picker's pages shows enough rows to pick from.
std::vector<std::string> PickerRows(wxWindow* window)
{
    std::vector<std::string> out;
    auto* picker = dynamic_cast<CInsNavigateDlg*>(window);
    if (!picker)
        return {"not the instruction picker"};
    wxNotebook* book = picker->GetNotebook();
    for (size_t page = 0; page < book->GetPageCount(); ++page) {
        book->SetSelection(page);
        guitest::WaitLaidOut(book->GetPage(page));
        std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
            for (wxWindow* child : w->GetChildren()) {
                if (auto* list = dynamic_cast<wxListBox*>(child)) {
                    const int rows = guitest::VisibleRows(list);
                    if (list->GetCount() > 0 && rows < kLeastPickRows)
                        out.push_back("page " + std::to_string(page) + " list " + std::to_string(list->GetId()) +
                                      ": " + std::to_string(rows) + " rows shown");
                }
                walk(child);
            }
        };
        walk(book->GetPage(page));
    }
    return out;
}

// Tool bars anywhere in the window, inside a grid's corner too (the walk does
// not look into composite controls), hold their tools.
std::vector<std::string> ToolBarsHoldTheirTools(wxWindow* window)
{
    std::vector<std::string> out;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShown())
                continue;
            if (auto* bar = dynamic_cast<wxToolBar*>(child)) {
                const wxSize best = bar->GetBestSize();
                const wxSize size = bar->GetSize();
                if (best.x > size.x || best.y > size.y)
                    out.push_back("tool bar " + std::string(bar->GetName().utf8_str()) + " in " +
                                  std::string(w->GetName().utf8_str()) + ": best size " + std::to_string(best.x) +
                                  "x" + std::to_string(best.y) + " does not fit " + std::to_string(size.x) + "x" +
                                  std::to_string(size.y));
                const wxSize room = w->GetClientSize();
                const wxRect r = bar->GetRect();
                if (r.x < 0 || r.y < 0 || r.GetRight() >= room.x || r.GetBottom() >= room.y)
                    out.push_back("tool bar " + std::string(bar->GetName().utf8_str()) + " leaves " +
                                  std::string(w->GetName().utf8_str()));
            }
            walk(child);
        }
    };
    walk(window);
    return out;
}

// The ladder frame with the main block's page.
CLadderChildFrame* WalkLadderFrame(wxFrame* owner)
{
    MainFrame(owner);
    ViewsProject& project = OpenProject();
    project.docHost.realLadder = true;
    project.doc->GetBlocks()->ShowBlock(&project.Main());
    return project.docHost.Ladder();
}

// The rung comment's dialog over the ladder frame, as a double click on the
// first rung's comment opens it.
std::vector<std::string> RungCommentDialog(wxWindow* window)
{
    auto* frame = dynamic_cast<CLadderChildFrame*>(window);
    CLadderPanel* panel = frame ? frame->GetCurrentPanel() : nullptr;
    CLadderCanvas* canvas = panel ? panel->GetEditCanvas() : nullptr;
    CRung* rung = canvas && canvas->GetNetworkList() ? canvas->GetNetworkList()->GetFirstRung() : nullptr;
    if (!rung)
        return {"no ladder canvas with a rung"};
    std::vector<std::string> out;
    for (const std::string& line : guitest::ModalDialogFaults([&] { canvas->Editor().EditRungComment(rung); }))
        out.push_back("rung comment: " + line);
    return out;
}

// The ladder frame's find and replace window on `page`, after a search that found elements.
wxWindow* FindOverProject(wxFrame* owner, int command)
{
    CLadderChildFrame* frame = WalkLadderFrame(owner);
    if (!frame)
        return nullptr;
    wxCommandEvent open(wxEVT_MENU, command);
    frame->GetEventHandler()->ProcessEvent(open);
    CladderFindReplaceDialog* dialog = frame->GetFindDialog();
    if (!dialog)
        return nullptr;
    // The frame showed it: until it is drawn, so that no size asked for at
    // its showing comes after the one the search gives it.
    guitest::YieldUntil([&] { return dialog->IsShownOnScreen(); });
    {
        guitest::EventCounter paints(wxEVT_PAINT);
        dialog->Refresh();
        guitest::YieldUntil([&] { return paints.Count() > 0; });
    }
    const int page = command == LadderCommand::Find ? 0 : 1;
    wxComboBox* box = dialog->GetFindBox(page);
    box->ChangeValue("M0.1");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, box->GetId());
    enter.SetEventObject(box);
    enter.SetString("M0.1");
    box->GetEventHandler()->ProcessEvent(enter);
    return dialog;
}

// The workspace tree's part of the main frame.
struct WalkTreeHost : IProjectTreeHost {
    wxWindow* main = nullptr;
    CLadderDoc* Document() override { return OpenProject().doc.get(); }
    wxWindow* MainWindow() override { return main; }
    bool Monitoring() override { return false; }
    std::vector<wxString> SystemSymbolFiles() override { return {}; }
    void Beep() override {}
    void ShowMemoryTable(CMemoryTable&) override {}
};

// The welcome page's part of the application: no quick-start file, the HTML window.
struct WalkWelcomeHost : IWelcomePageHost {
    wxString QuickStartPath() const override { return wxString(); }
    wxString AboutHtml() const override { return "<html><body><p>About KavelStudio</p></body></html>"; }
    void OpenOutside(const wxString&) override {}
    void PageClosed(CWelcomeFrame&) override {}
    bool UseWebView() const override { return false; }
};

const guitest::WalkedWindows& Windows()
{
    static WalkTreeHost treeHost;
    static WalkWelcomeHost welcomeHost;
    static const guitest::WalkedWindows windows = {
        {"CInsertDlg", [](wxFrame* o) -> wxWindow* { return new CInsertDlg(o); }},
        {"CInsNavigateDlg", [](wxFrame* o) -> wxWindow* { return new CInsNavigateDlg(o, kMemoryModel); }, PickerRows},
        {"dlg_MemorySet", [](wxFrame* o) -> wxWindow* { return new dlg_MemorySet(o, kMemoryModel); }},
        {"CElementPropDlg",
         [](wxFrame* o) -> wxWindow* { return new CElementPropDlg(ElementOf("LD"), o, wxPoint(40, 40)); }},
        {"CElementPropDlg_Box",
         [](wxFrame* o) -> wxWindow* { return new CElementPropDlg(ElementOf("ADD_I"), o, wxPoint(40, 40)); }},
        {"CladderFindReplaceDialog", [](wxFrame* o) { return FindOverProject(o, LadderCommand::Find); }},
        {"CladderFindReplaceDialog_Replace", [](wxFrame* o) { return FindOverProject(o, LadderCommand::Replace); }},
        {"CWriteValueDlg",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new CWriteValueDlg(o, wxID_ANY, wxString::FromUTF8("数字输入"));
             d->SetOperand(OperandOf(OperandKind::TAB_INTOUTPUT, "VW100"));
             return d;
         }},
        {"CWriteValueDlg_Float",
         [](wxFrame* o) -> wxWindow* {
             // The longest hint, two lines of float ranges.
             auto* d = new CWriteValueDlg(o, wxID_ANY, wxString::FromUTF8("数字输入"));
             d->SetOperand(OperandOf(OperandKind::TAB_REALOUTPUT, "VD100"));
             return d;
         }},
        {"local_val_view",
         [](wxFrame* o) -> wxWindow* {
             auto* view = new local_val_view(o);
             view->BindTable(OpenProject().Sbr().GetNetworks());
             return guitest::FitOwnerToPanel(o, view);
         }},
        {"CLadderChildFrame", [](wxFrame* o) -> wxWindow* { return WalkLadderFrame(o); }},
        {"RungCommentDialog", [](wxFrame* o) -> wxWindow* { return WalkLadderFrame(o); }, RungCommentDialog, false},
        {"CStlChildFrame",
         [](wxFrame* o) -> wxWindow* {
             MainFrame(o);
             ViewsProject& project = OpenProject();
             EXPECT_EQ(project.Compile(), 0) << ::testing::PrintToString(project.out.lines);
             project.doc->GetBlocks()->ShowBlockStl(&project.Main());
             return project.docHost.Stl();
         }},
        {"CMemoryChildFrame",
         [](wxFrame* o) -> wxWindow* {
             CMemoryTables* tables = OpenProject().doc->GetMemoryTables();
             auto* frame = new CMemoryChildFrame(MainFrame(o), wxID_ANY, wxString::FromUTF8("Memory View 内存表"));
             frame->AddTablePage(*tables->GetTable(0), true);
             return frame;
         }},
        {"CStatusChildFrame",
         [](wxFrame* o) -> wxWindow* {
             CStatusTables* charts = OpenProject().doc->GetStatusTables();
             auto* frame = new CStatusChildFrame(MainFrame(o), wxID_ANY, wxString::FromUTF8("Status View 状态表"));
             if (charts->GetCount() == 0)
                 charts->AddTable();
             frame->AddTablePage(*charts->GetTable(0), true);
             return frame;
         }},
        {"CSymbolChildFrame",
         [](wxFrame* o) -> wxWindow* {
             CSymbolTables* tables = OpenProject().doc->GetSymbolTables();
             auto* frame = new CSymbolChildFrame(MainFrame(o), wxID_ANY, wxString::FromUTF8("Symbol View 符合表"));
             frame->AddTablePage(*tables->GetTable(0), false);
             frame->AddTablePage(*tables->GetTable(1), true);
             return frame;
         }},
        {"CCrossChildFrame",
         [](wxFrame* o) -> wxWindow* {
             MainFrame(o);
             ViewsProject& project = OpenProject();
             project.Table().ShowView();
             return project.docHost.Cross();
         }},
        {"CLockedFrame",
         [](wxFrame* o) -> wxWindow* {
             return new CLockedFrame(MainFrame(o), wxString::FromUTF8("Ladder View 梯形图"), "ld");
         }},
        {"CWelcomeFrame",
         [](wxFrame* o) -> wxWindow* {
             InstallWelcomePageHost(&welcomeHost);
             return new CWelcomeFrame(MainFrame(o), wxID_ANY, "::Welcome::");
         }},
        {"CProjectTreePanel",
         [](wxFrame* o) -> wxWindow* {
             treeHost.main = o;
             return guitest::FitOwnerToPanel(o, new CProjectTreePanel(o, treeHost));
         }},
    };
    return windows;
}

// Windows of the editor this walk does not show, with the reason.
const guitest::SkippedWindows& Skipped()
{
    static const guitest::SkippedWindows skipped = {
        {"wxPreviewFrame", "the print preview is the library's frame"},
        {"CLadderInPlaceEdit", "a text field on the canvas at the cell it edits, no window of its own"},
        {"dlg_LadderOptions", "the ladder options dialog is the shell's (app walk)"},
    };
    return skipped;
}

class EditorWindowLayout : public ::testing::TestWithParam<guitest::LayoutCase>
{
protected:
    void SetUp() override
    {
        previousLog_ = wxLog::SetActiveTarget(&stderrLog_);
        env_.style->Install();
        InstallLadderViewStyle(env_.style.get());
    }
    void TearDown() override
    {
        // The main frame the document host knew is gone with the case's windows.
        if (OpenProjectSlot())
            OpenProjectSlot()->docHost.main = nullptr;
        OpenProjectSlot().reset();
        InstallWelcomePageHost(nullptr);
        InstallLadderViewStyle(nullptr);
        wxLog::SetActiveTarget(previousLog_);
    }

    editortest::StyleEnv env_;
    laddertest::LadderEnv ladder_;
    moduletest::ModuleTable modules_;
    RecordingHost host_;
    wxLogStderr stderrLog_;
    wxLog* previousLog_ = nullptr;
};

TEST_P(EditorWindowLayout, NoControlCutNoGtkMessage)
{
    EXPECT_EQ(guitest::WalkFaults(Windows(), GetParam(), ToolBarsHoldTheirTools), "") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorWindowLayout, ::testing::ValuesIn(guitest::LayoutCases(Windows())),
                         guitest::LayoutCaseName);

// Every window class of the editor registered for creation by name is shown
// above or skipped with its reason.
TEST(EditorWindowLayoutCoverage, EveryRegisteredWindowClassIsWalked)
{
    EXPECT_EQ(guitest::UnwalkedWindowClasses(Windows(), Skipped()), std::vector<std::string>());
}

} // namespace
