// The model package converter dialog, created by class name on a real display.
#include <gtest/gtest.h>

#include <deque>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tools/InstallPoints.h"
#include "tools/gui/ModelPackConvertDlg.h"
#include "tests/tools/gui/ScriptedFolders.h"

namespace {

using packtest::ScriptedFolders;

// Drives the model package converter dialog with synthetic events and checks its lists, its status
// text and the files it writes. The environment creates the dialog by class name after
// registration and installs its folders member as the folder chooser, so a browse click gets a
// scripted answer or, with none queued, an empty string that stands for cancel. Click, Toggle and
// Select return after the dialog's handlers have run, so the outcome can be checked on the next
// line. The destructor body destroys the dialog before the chooser and the temporary folder go.
struct ModelDlgEnv {
    testutil::TempDir dir;
    ScriptedFolders folders;
    dlg_plc_dataz_convert* dlg = nullptr;

    ModelDlgEnv()
    {
        PackConvert_RegisterClasses();
        wxObject* made = wxCreateDynamicObject("dlg_plc_dataz_convert");
        dlg = dynamic_cast<dlg_plc_dataz_convert*>(made);
        EXPECT_TRUE(dlg && dlg->Create(nullptr));
        dlg->Show();
        guitest::Yield(50);
    }
    ~ModelDlgEnv()
    {
        if (dlg)
            dlg->Destroy();
        // wxWidgets deletes a destroyed dialog later, from the event loop, so events are run here
        // while the chooser is still installed.
        guitest::Yield(20);
    }
    template <class T> T* Get(int id) { return dynamic_cast<T*>(dlg->FindWindow(id)); }
    // The event goes straight to the dialog, so the button is not really pressed and its enabled
    // state plays no part.
    void Click(int id)
    {
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(dlg->FindWindow(id));
        dlg->GetEventHandler()->ProcessEvent(e);
    }
    void Toggle()
    {
        auto* box = Get<wxCheckBox>(ModelPackId::ToDatz);
        // SetValue raises no event, so the box is flipped first and the event sent by hand; a
        // handler sees the new state in both.
        box->SetValue(!box->GetValue());
        wxCommandEvent e(wxEVT_CHECKBOX, ModelPackId::ToDatz);
        e.SetInt(box->GetValue());
        e.SetEventObject(box);
        dlg->GetEventHandler()->ProcessEvent(e);
    }
    void Select(int row)
    {
        Get<wxCheckListBox>(ModelPackId::PackList)->SetSelection(row);
        wxCommandEvent e(wxEVT_LISTBOX, ModelPackId::PackList);
        e.SetInt(row);
        e.SetEventObject(dlg->FindWindow(ModelPackId::PackList));
        dlg->GetEventHandler()->ProcessEvent(e);
    }
    wxArrayString Items(int id) { return Get<wxListBox>(id)->GetStrings(); }
    wxString Status()
    {
        // The status text is the first static text of the last row.
        wxStaticText* status = nullptr;
        // Children are kept in creation order and the loop has no break, so the last direct static
        // text wins; "?" tells a missing control from an empty status.
        for (wxWindow* w : dlg->GetChildren())
            if (auto* t = dynamic_cast<wxStaticText*>(w))
                status = t;
        return status ? status->GetLabel() : wxString("?");
    }
    void Put(const std::string& rel, const std::string& text)
    {
        const std::string path = dir.path() + "/" + rel;
        // Cuts at the last slash to get the parent folder: src/M1/hw.csv needs src/M1.
        testutil::Run("mkdir -p " + testutil::ShellQuote(path.substr(0, path.rfind('/'))));
        EXPECT_TRUE(testutil::WriteFile(path, text));
    }
};

wxArrayString ModelNames(std::initializer_list<const char*> names)
{
    wxArrayString a;
    for (const char* n : names)
        a.Add(n);
    return a;
}

TEST(ModelPackConvertDlg, InitialStateAndLists)
{
    ModelDlgEnv env;
    EXPECT_EQ(env.dlg->GetName(), "dialog");
    EXPECT_TRUE(env.dlg->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    EXPECT_EQ(env.Get<wxTextCtrl>(ModelPackId::SourceText)->GetValue(), "");
    EXPECT_EQ(env.Get<wxTextCtrl>(ModelPackId::OutputText)->GetValue(), "");
    EXPECT_TRUE(env.Get<wxCheckListBox>(ModelPackId::PackList)->IsEmpty());
    EXPECT_TRUE(env.Get<wxCheckBox>(ModelPackId::ToDatz)->GetValue());
    EXPECT_FALSE(env.Get<wxButton>(ModelPackId::ToData)->IsEnabled());
    EXPECT_EQ(env.Get<wxGauge>(ModelPackId::Gauge)->GetValue(), 1);
    EXPECT_EQ(env.Get<wxGauge>(ModelPackId::Gauge)->GetRange(), 100);
    EXPECT_EQ(env.Status(), "");

    // "convert" with an empty list changes nothing.
    env.Click(ModelPackId::Convert);
    EXPECT_EQ(env.Status(), "");

    // Near misses surround the expected entries: X.CSV and upper.DATZ differ in case, notes.txt
    // has another extension and .hidden is a hidden folder. other/Z would show up if the wrong
    // folder were listed.
    env.Put("src/M1/hw.csv", "1");
    env.Put("src/M1/ins.csv", "2");
    env.Put("src/M1/X.CSV", "3");
    env.Put("src/M1/notes.txt", "4");
    env.Put("src/M2/api.csv", "5");
    env.Put("src/.hidden/a.csv", "6");
    env.Put("src/plain.datz", "7");
    env.Put("src/upper.DATZ", "8");
    env.Put("other/Z/z.csv", "9");
    const wxString src = env.dir.path() + "/src";

    // The source picker, even cancelled, takes the typed text and lists it.
    env.Get<wxTextCtrl>(ModelPackId::SourceText)->ChangeValue(src);
    env.Click(ModelPackId::SourceBrowse);
    // No answer was queued, so the pick counts as cancelled; the chooser still recorded title and
    // start folder, joined by a bar.
    ASSERT_EQ(env.folders.asked.size(), 1u);
    EXPECT_EQ(env.folders.asked[0], "Choose src directory|" + src);
    EXPECT_EQ(env.Items(ModelPackId::PackList), ModelNames({"M1", "M2"}));
    env.Select(0);
    EXPECT_EQ(env.Items(ModelPackId::MemberList), ModelNames({"hw.csv", "ins.csv"}));

    // Clears the box, which starts checked, so the list turns from folders to packages.
    env.Toggle();
    EXPECT_EQ(env.Items(ModelPackId::PackList), ModelNames({"plain.datz"}));
    env.Select(0);
    EXPECT_TRUE(env.Items(ModelPackId::MemberList).empty());

    // A typed folder is not taken by the toggle: the stored one is listed.
    env.Get<wxTextCtrl>(ModelPackId::SourceText)->ChangeValue(env.dir.path() + "/other");
    env.Toggle();
    // Had the typed folder been taken, the list would hold Z instead.
    EXPECT_EQ(env.Items(ModelPackId::PackList), ModelNames({"M1", "M2"}));

    env.Click(wxID_OK);
    guitest::Yield(20);
    EXPECT_FALSE(env.dlg->IsShown());
}

TEST(ModelPackConvertDlg, ConvertPacksAndUnpacksEveryItem)
{
    ModelDlgEnv env;
    env.Put("src/A/hw.csv", "1,2\n");
    env.Put("src/B/ins.csv", "3\n");
    const wxString src = env.dir.path() + "/src";
    env.folders.answers.push_back(src);
    env.Click(ModelPackId::SourceBrowse);
    EXPECT_EQ(env.Get<wxTextCtrl>(ModelPackId::SourceText)->GetValue(), src);
    ASSERT_EQ(env.Items(ModelPackId::PackList).size(), 2u);

    // Nothing checked: every item is converted; an empty output takes the source.
    env.Click(ModelPackId::Convert);
    EXPECT_EQ(env.Status(), "convert finished.");
    EXPECT_EQ(env.Get<wxTextCtrl>(ModelPackId::OutputText)->GetValue(), src);
    EXPECT_TRUE(wxFileExists(src + "/A.datz"));
    EXPECT_TRUE(wxFileExists(src + "/B.datz"));

    // Unpacked into another folder.
    const wxString out = env.dir.path() + "/out";
    env.Get<wxTextCtrl>(ModelPackId::OutputText)->ChangeValue(out);
    // The toggle lists the stored source folder again, which brings up the two packages just
    // written there.
    env.Toggle();
    ASSERT_EQ(env.Items(ModelPackId::PackList), ModelNames({"A.datz", "B.datz"}));
    env.Click(ModelPackId::Convert);
    EXPECT_EQ(env.Status(), "convert finished.");
    std::string data;
    ASSERT_TRUE(testutil::ReadFile(std::string(out.utf8_str()) + "/A/hw.csv", data));
    EXPECT_EQ(data, "1,2\n");

    // A package that cannot be read is counted.
    env.Put("src/C.datz", "not a package");
    // Another cancelled pick, clicked to list the folder anew: C.datz was written after the last
    // listing and would otherwise not be converted.
    env.Click(ModelPackId::SourceBrowse);
    env.Click(ModelPackId::Convert);
    EXPECT_EQ(env.Status(), "convert finished, 1 failed.");
}

} // namespace
