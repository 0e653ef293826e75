// The new configuration dialog over a configuration tree of two series of our
// own device models, and the main frame's New through it: the project's
// configuration, controller model and status field, and the retentive page's
// limits for that model.
#include <gtest/gtest.h>

#include <functional>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include "app/InstallPoints.h"
#include "app/gui/frame/MainStatusBar.h"
#include "app/gui/frame/ProjectDialogs.h"
#include "app/gui/frame/ShellHosts.h"
#include "app/gui/ProjectDialogWindows.h"
#include "app/shell/CommandIds.h"
#include "config/controller/gui/RetentiveRangePage.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/model/CfgPaths.h"
#include "config/doc/model/DevSeries.h"
#include "config/gui/DlgFileNew.h"
#include "ladder/InstallPoints.h"
#include "ladder/compiler/RetentiveRanges.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "tests/app/gui/ShellTestEnv.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Copies the rows in display order, so comparing with an expected vector checks the count, the
// texts and their order together.
std::vector<wxString> Items(wxListBox* list)
{
    std::vector<wxString> items;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        items.push_back(list->GetString(i));
    return items;
}

// Runs `action` on the modal dialog once it is up.
class ModalAction : public wxModalDialogHook
{
public:
    // Registration lasts as long as the object, so it must be created before the dialog is opened
    // and stay in scope until the dialog has closed; the deferred call below uses this.
    explicit ModalAction(std::function<void(dlgFileNew&)> action) : action_(std::move(action)) { Register(); }
    ~ModalAction() override { Unregister(); }
    bool seen = false;

protected:
    // wxWidgets calls this just before the dialog's modal loop starts. Running the action here
    // would be too early, so it is queued and runs inside that loop.
    int Enter(wxDialog* dialog) override
    {
        auto* dlg = dynamic_cast<dlgFileNew*>(dialog);
        // Other kinds of dialog pass through untouched, and a second dlgFileNew under the same
        // hook gets no action.
        if (dlg && !seen) {
            seen = true;
            wxTheApp->CallAfter([this, dlg] {
                guitest::Yield(100);
                action_(*dlg);
                guitest::Yield(50);
                // Without this a dialog the action failed to close would block ShowModal, and the
                // test run would hang instead of failing.
                if (dlg->IsModal()) {
                    ADD_FAILURE() << "the dialog stayed open";
                    dlg->EndModal(wxID_CANCEL);
                }
            });
        }
        // wxID_NONE lets the dialog open as usual; another value would be returned as the result
        // without showing it.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(dlgFileNew&)> action_;
};

// Delivers the button event directly and synchronously, with no pointer involved. A disabled
// button would therefore still get it, and an id the dialog lacks would dereference null.
void Click(wxWindow* dialog, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->ProcessWindowEvent(click);
}

void ChooseRow(wxListBox* list, int n)
{
    // SetSelection sends no event in wxWidgets, so the event a user's click would cause is built
    // by hand; without it the dialog would not react to the new row.
    list->SetSelection(n);
    wxCommandEvent e(wxEVT_LISTBOX, list->GetId());
    e.SetInt(n);
    e.SetEventObject(list);
    list->ProcessWindowEvent(e);
}

class NewFileDialog : public ModelTest
{
protected:
    void SetUp() override
    {
        const wxString shipped = AppPaths_ShareDir() + "/cfgMachinez/KV-Series/";
        ModelTest::SetUp();
        // Two series of our own models: the controllers, then the remote unit.
        cfgPath_Init();
        const struct {
            const char* series;
            const char* type;
        } copies[] = {{"KV-Controllers", "KV-M20"}, {"KV-Controllers", "KV-S10"}, {"KV-Remote", "KV-R4"}};
        // KV-Controllers occurs twice. With wxPATH_MKDIR_FULL an existing directory is no error,
        // so the second row simply adds its file there.
        for (const auto& c : copies) {
            const wxString dir = cfgPath_Machinez() + c.series;
            wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            // A failed copy leaves SetUp at once with frame still null; the test framework then
            // skips the test body but still runs TearDown.
            ASSERT_TRUE(wxCopyFile(shipped + c.type + ".datz", dir + "/" + c.type + ".datz")) << c.type;
        }
        // The catalogue is read after the copies are in place, and the frame is made last, once
        // the models are loaded.
        cfgMachine_LoadAll();
        frame = env.MakeFrame();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the frame goes before the configuration document,
        // and the base fixture last.
        env.DestroyFrame();
        ConfigDoc_Release();
        ModelTest::TearDown();
    }
    wxString PlcCoreField() const { return frame->GetMainStatusBar()->GetStatusText(StatusField::PlcCore); }

    shelltest::ShellEnv env;
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(NewFileDialog, SeriesTypesAndResults)
{
    {
        // The dialog is built but not shown, so its lists and handlers can be checked without a
        // modal loop.
        dlgFileNew dlg(frame, wxID_ANY, "new");
        EXPECT_EQ(Items(dlg.SeriesList()), (std::vector<wxString>{"KV-Controllers", "KV-Remote"}));
        EXPECT_EQ(dlg.SeriesList()->GetSelection(), 0);
        EXPECT_EQ(Items(dlg.TypeList()), (std::vector<wxString>{"KV-M20", "KV-S10"}));
        EXPECT_EQ(dlg.TypeList()->GetSelection(), 0);
        EXPECT_EQ(dlg.TypeList()->GetId(), dlgFileNew::ID_TypeList);
        EXPECT_EQ(dlg.SeriesList()->GetId(), dlgFileNew::ID_SeriesList);
        // Choosing a series must refill the type list and select its first row again; the old rows
        // must not remain.
        ChooseRow(dlg.SeriesList(), 1);
        EXPECT_EQ(Items(dlg.TypeList()), (std::vector<wxString>{"KV-R4"}));
        EXPECT_EQ(dlg.TypeList()->GetSelection(), 0);
        // Nothing chosen: OK is off and does nothing.
        dlg.TypeList()->SetSelection(wxNOT_FOUND);
        // No idle loop runs here to send update events, so one is sent by hand. GetSetEnabled is
        // checked too, because GetEnabled is also false on an event that no handler touched.
        wxUpdateUIEvent update(wxID_OK);
        update.SetEventObject(&dlg);
        dlg.ProcessWindowEvent(update);
        EXPECT_TRUE(update.GetSetEnabled() && !update.GetEnabled());
        EXPECT_TRUE(wxClassInfo::FindClass("dlgFileNew") != nullptr);
    }

    const struct Case {
        const char* name;
        std::function<void(dlgFileNew&)> action;
        bool ok;
        const char* type;
    } cases[] = {
        {"OK at once", [](dlgFileNew& d) { Click(&d, wxID_OK); }, true, "KV-M20"},
        {"second series",
         [](dlgFileNew& d) {
             ChooseRow(d.SeriesList(), 1);
             Click(&d, wxID_OK);
         },
         true, "KV-R4"},
        {"Cancel after a type",
         [](dlgFileNew& d) {
             ChooseRow(d.TypeList(), 1);
             Click(&d, wxID_CANCEL);
         },
         false, ""},
        {"arrow down in the types, Enter",
         [](dlgFileNew& d) {
             d.TypeList()->SetFocus();
             guitest::Yield(50);
             wxUIActionSimulator keys;
             // The arrow key must have been processed before Enter is sent, or Enter could accept
             // the first row, KV-M20, instead of KV-S10.
             keys.Char(WXK_DOWN);
             EXPECT_TRUE(guitest::SettleInput(keys));
             keys.Char(WXK_RETURN);
         },
         true, "KV-S10"},
        {"Escape", [](dlgFileNew&) { wxUIActionSimulator().Char(WXK_ESCAPE); }, false, ""},
    };
    for (const Case& c : cases) {
        // A new hook for each case starts with seen false and is unregistered at the end of the
        // round, so no action reaches the next case's dialog.
        ModalAction run(c.action);
        // The marker text shows that a cancelled dialog leaves the caller's variable alone; an
        // empty result would hide a write.
        wxString type = "unchanged";
        EXPECT_EQ(dlgFileNew_Choose(frame, type), c.ok) << c.name;
        EXPECT_TRUE(run.seen) << c.name;
        EXPECT_EQ(type, c.ok ? wxString(c.type) : wxString("unchanged")) << c.name;
    }
}

TEST_F(NewFileDialog, NewStartsAProjectForTheChosenType)
{
    ShellHosts hosts;  // the configuration document and the open project as the program has them
    ProjectDialogWindows_Install();
    env.AddWindows(ProjectFrameWindows);

    // Cancel: no project is made, and the frame shows none, as after Close.
    {
        wxString shownTitle;
        ModalAction cancel([&](dlgFileNew& d) {
            shownTitle = d.GetTitle();
            // A row other than the preselected one is chosen before Cancel, so a choice that
            // leaked out would be noticed.
            ChooseRow(d.TypeList(), 1);
            Click(&d, wxID_CANCEL);
        });
        // Taken before the command, since what matters is that Cancel leaves the field as it was,
        // whatever it showed.
        const wxString field = PlcCoreField();
        shelltest::PostCommand(frame, Cmd::New);
        EXPECT_TRUE(cancel.seen);
        EXPECT_EQ(shownTitle, wxString::FromUTF8("新建文件选项"));
        EXPECT_EQ(frame->GetDocument(), nullptr);
        EXPECT_EQ(frame->GetTitle(), "KavelStudio");
        EXPECT_EQ(PlcCoreField(), field);
        EXPECT_EQ(ConfigDoc_Get(), nullptr);
    }
    // OK on the second type of the first series.
    {
        ModalAction ok([](dlgFileNew& d) {
            ChooseRow(d.TypeList(), 1);
            Click(&d, wxID_OK);
        });
        shelltest::PostCommand(frame, Cmd::New);
        EXPECT_TRUE(ok.seen);
    }
    ConfigDoc* config = ConfigDoc_Get();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(ConfigDoc_PlcTypeName(), "KV-S10");
    CLadderDoc* project = frame->GetDocument();
    ASSERT_NE(project, nullptr);
    const int model = static_cast<int>(project->GetPlcType());
    // Ties two sources together: the model number held by the project and the controller core that
    // the configuration catalogue lists for KV-S10.
    EXPECT_EQ(PlcModule_DisplayName(model), cfgMachine_FindPlcCore("KV-S10"));
    EXPECT_EQ(PlcCoreField(), "PlcCore:" + PlcModule_DisplayName(model));

    // The retentive page of that project offers the model's limits.
    auto* page = dynamic_cast<retentiverange*>(retentiverange::CreatePage(frame, 0, 0x10100, 0));
    ASSERT_NE(page, nullptr);
    page->CreateControls();
    AreaLimitTable want;
    compile_AreaLimitsFor(model, want);
    ASSERT_TRUE(page->HasLimits());
    // If both tables were empty, the comparison below would pass without proving anything, so one
    // area must have a real count.
    EXPECT_GT(want[RetentiveType::VB].count, 0);
    for (int t = 0; t < RetentiveType::Count; ++t) {
        EXPECT_EQ(page->Limits()[t].count, want[t].count) << t;
        EXPECT_EQ(page->Limits()[t].lastStart, want[t].lastStart) << t;
    }
    page->Destroy();

    // Takes back the dialogs installed at the start, so that later tests in this process do not
    // get them.
    InstallProjectDialogs(nullptr);
}
