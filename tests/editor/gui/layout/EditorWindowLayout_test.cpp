// The ladder editor's dialogs, made directly by the editor rather than by
// class name, shown at the default font and at one and a half times that
// size: no control may be cut and GTK may report no critical or warning; the
// lists the user picks from show at least eight rows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/notebook.h>

#include "editor/InstallPoints.h"
#include "editor/gui/ElementPropDlg.h"
#include "editor/gui/InsNavigateDlg.h"
#include "editor/gui/InsertDlg.h"
#include "editor/gui/LadderFindDialog.h"
#include "editor/gui/views/MemorySetDlg.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace {

constexpr int kMemoryModel = 8;
constexpr int kLeastPickRows = 8;

// An element the properties dialog edits; it outlives the dialog.
CElement* ElementOf(const char* type)
{
    static std::vector<std::unique_ptr<CElement>> elements;
    elements.push_back(std::make_unique<CElement>());
    elements.back()->Init(ElemType_FromName(type), nullptr, nullptr, 0);
    return elements.back().get();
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
        guitest::Yield();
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

struct EditorWindow {
    const char* name;
    std::function<wxWindow*(wxFrame*)> make;
    std::function<std::vector<std::string>(wxWindow*)> check;
};

const std::vector<EditorWindow>& Windows()
{
    static const std::vector<EditorWindow> windows = {
        {"InsertDialog", [](wxFrame* o) -> wxWindow* { return new CInsertDlg(o); }, {}},
        {"InstructionPicker", [](wxFrame* o) -> wxWindow* { return new CInsNavigateDlg(o, kMemoryModel); }, PickerRows},
        {"MemoryRangeDialog", [](wxFrame* o) -> wxWindow* { return new dlg_MemorySet(o, kMemoryModel); }, {}},
        {"PropertiesOfAContact",
         [](wxFrame* o) -> wxWindow* { return new CElementPropDlg(ElementOf("LD"), o, wxPoint(40, 40)); }, {}},
        {"PropertiesOfABox",
         [](wxFrame* o) -> wxWindow* { return new CElementPropDlg(ElementOf("ADD_I"), o, wxPoint(40, 40)); }, {}},
        {"FindDialog",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new CladderFindReplaceDialog;
             d->Create(o, "M0.0", "Ladder find", 0);
             return d;
         },
         {}},
        {"ReplaceDialog",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new CladderFindReplaceDialog;
             d->Create(o, "M0.0", "Ladder replace", 1);
             return d;
         },
         {}},
    };
    return windows;
}

struct LayoutCase {
    std::string name;
    double fontScale;
};

void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name << " at " << c.fontScale << " times the default font";
}

std::vector<LayoutCase> Cases()
{
    std::vector<LayoutCase> cases;
    for (const EditorWindow& w : Windows())
        for (double scale : {1.0, 1.5})
            cases.push_back({w.name, scale});
    return cases;
}

class EditorWindowLayout : public ::testing::TestWithParam<LayoutCase>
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
    const LayoutCase& c = GetParam();
    const EditorWindow* window = nullptr;
    for (const EditorWindow& w : Windows())
        if (c.name == w.name)
            window = &w;
    ASSERT_NE(window, nullptr);
    const std::string faults = guitest::LayoutFaults(window->make, c.fontScale, window->check);
    EXPECT_TRUE(faults.empty()) << c.name << ":\n" << faults;
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorWindowLayout, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return info.param.name + (info.param.fontScale == 1.0 ? "_DefaultFont" : "_LargeFont");
                         });

} // namespace
