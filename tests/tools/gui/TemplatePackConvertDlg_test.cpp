// The code-template package converter dialog, created by class name on a real display.
#include <gtest/gtest.h>

#include <deque>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ladder/codegen/plccore/TemplatePack.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tools/InstallPoints.h"
#include "tools/gui/ModelPackConvertDlg.h"
#include "tools/gui/TemplatePackConvertDlg.h"
#include "tests/tools/gui/ScriptedFolders.h"

namespace {

using packtest::ScriptedFolders;

namespace Id = TemplatePackId;

// Drives the code-template converter dialog with synthetic events and checks what it lists,
// stores, reports and writes. Each test builds its own environment with a temporary folder, a
// scripted folder chooser and a dialog created by class name; this helper turns literals into an
// array for comparing whole lists, order included. Field text is set without raising events, and
// the dialog reads it at a later click. The tests therefore fill the fields, click, and then read
// the lists, the stored values or the files on disk.
wxArrayString TemplateNames(std::initializer_list<const char*> names)
{
    wxArrayString a;
    for (const char* n : names)
        a.Add(n);
    return a;
}

// Members are destroyed in reverse order after the destructor body, so the dialog is dismissed
// first, then the chooser uninstalls itself and the temporary folder goes last.
struct TemplateDlgEnv {
    testutil::TempDir dir;
    ScriptedFolders folders;
    dlg_c_plc_dataz_convert* dlg = nullptr;

    TemplateDlgEnv()
    {
        PackConvert_RegisterClasses();
        wxObject* made = wxCreateDynamicObject("dlg_c_plc_dataz_convert");
        dlg = dynamic_cast<dlg_c_plc_dataz_convert*>(made);
        EXPECT_TRUE(dlg && dlg->Create(nullptr));
        dlg->Show();
        guitest::Yield(50);
    }
    ~TemplateDlgEnv()
    {
        if (dlg)
            dlg->Destroy();
        // Destroy only queues a dialog for deletion; running events lets that happen before the
        // members go.
        guitest::Yield(20);
    }
    template <class T> T* Get(int id) { return dynamic_cast<T*>(dlg->FindWindow(id)); }
    wxTextCtrl* Text(int id) { return Get<wxTextCtrl>(id); }
    wxCheckListBox* Files() { return Get<wxCheckListBox>(Id::FileList); }
    wxChoice* Families() { return Get<wxChoice>(Id::FamilyChoice); }
    void Click(int id)
    {
        // ProcessEvent runs the handlers before it returns, so results can be checked at once. The
        // button's enabled state is not consulted.
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(dlg->FindWindow(id));
        dlg->GetEventHandler()->ProcessEvent(e);
    }
    void Toggle()
    {
        auto* box = Get<wxCheckBox>(Id::ToDatz);
        // Setting the value raises no event, so the box is flipped first and the event then
        // carries the new state to the dialog.
        box->SetValue(!box->GetValue());
        wxCommandEvent e(wxEVT_CHECKBOX, Id::ToDatz);
        e.SetInt(box->GetValue());
        e.SetEventObject(box);
        dlg->GetEventHandler()->ProcessEvent(e);
    }
    wxArrayString Items() { return Files()->GetStrings(); }
    // The result runs parallel to Items(): entry i is the check mark of row i.
    std::vector<bool> Checks()
    {
        std::vector<bool> c;
        for (unsigned i = 0; i < Files()->GetCount(); ++i)
            c.push_back(Files()->IsChecked(i));
        return c;
    }
    wxString Status()
    {
        // The status text is the last static text.
        wxStaticText* status = nullptr;
        // Later children overwrite earlier ones, so the static text created last is used; "?"
        // means that none was found.
        for (wxWindow* w : dlg->GetChildren())
            if (auto* t = dynamic_cast<wxStaticText*>(w))
                status = t;
        return status ? status->GetLabel() : wxString("?");
    }
    void Put(const std::string& rel, const std::string& text)
    {
        const std::string path = dir.path() + "/" + rel;
        testutil::Run("mkdir -p " + testutil::ShellQuote(path.substr(0, path.rfind('/'))));
        EXPECT_TRUE(testutil::WriteFile(path, text));
    }
    std::string Path(const std::string& rel) const { return dir.path() + "/" + rel; }
};

TEST(TemplatePackConvertDlg, InitialState)
{
    TemplateDlgEnv env;
    EXPECT_EQ(env.dlg->GetName(), "dialog");
    EXPECT_TRUE(env.dlg->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    EXPECT_EQ(env.Text(Id::SourceText)->GetValue(), "");
    EXPECT_EQ(env.Text(Id::DatzText)->GetValue(), "");
    EXPECT_EQ(env.Text(Id::FamilyText)->GetValue(), "c_stm8s,c_cortex_m0,c_cortex_m3,c_cortex_asm,c2_cortex_asm");
    EXPECT_EQ(env.Text(Id::FilterText)->GetValue(), "*.h;*.c;*.lib");
    EXPECT_EQ(env.Families()->GetStrings(),
              TemplateNames({"c_stm8s", "c_cortex_m0", "c_cortex_m3", "c_cortex_asm", "c2_cortex_asm"}));
    EXPECT_EQ(env.Families()->GetSelection(), 0);
    EXPECT_TRUE(env.Files()->IsEmpty());
    EXPECT_TRUE(env.Get<wxListBox>(Id::SecondList)->IsEmpty());
    EXPECT_TRUE(env.Get<wxCheckBox>(Id::ToDatz)->GetValue());
    EXPECT_FALSE(env.Get<wxCheckBox>(Id::AllFamilies)->GetValue());
    EXPECT_FALSE(env.Get<wxButton>(Id::ToData)->IsEnabled());
    EXPECT_EQ(env.Get<wxGauge>(Id::Gauge)->GetValue(), 1);
    EXPECT_EQ(env.Get<wxGauge>(Id::Gauge)->GetRange(), 100);
    EXPECT_EQ(env.Status(), "");
    // The choice already shows c_stm8s, yet no family is stored: that happens at an update or
    // convert click.
    EXPECT_EQ(env.dlg->ChipFamily(), "");
    EXPECT_EQ(env.dlg->SourceFolder(), "");
    EXPECT_FALSE(guitest::SaveScreenshot(guitest::Capture(env.dlg), "template_pack_convert_dialog").empty());

    env.Click(wxID_OK);
    guitest::Yield(20);
    EXPECT_FALSE(env.dlg->IsShown());
}

TEST(TemplatePackConvertDlg, ListsFollowThePatternsAndTheToggle)
{
    TemplateDlgEnv env;
    // Apart from the plain matches, notes.txt fits no pattern, .y.h is hidden, sub/c.h lies a
    // level too deep and Q.DATZ differs in case. b.h is written before a.h so that sorting shows.
    env.Put("src/b.h", "b");
    env.Put("src/a.h", "a");
    env.Put("src/m.c", "m");
    env.Put("src/x.lib", "x");
    env.Put("src/notes.txt", "n");
    env.Put("src/.y.h", "y");
    env.Put("src/sub/c.h", "c");
    env.Put("src/p.datz", "p");
    env.Put("src/Q.DATZ", "q");
    const wxString src = env.Path("src");

    // Nothing is listed without a source folder.
    env.Click(Id::UpdateFiles);
    EXPECT_TRUE(env.Files()->IsEmpty());

    env.Text(Id::SourceText)->ChangeValue(src);
    env.Click(Id::UpdateFiles);
    EXPECT_EQ(env.Text(Id::SourceText)->GetValue(), src + "/");
    EXPECT_EQ(env.dlg->SourceFolder(), src + "/");
    // Rows follow the order of the patterns, and names are sorted within each: *.h gives a.h and
    // b.h, then come *.c and *.lib.
    EXPECT_EQ(env.Items(), TemplateNames({"a.h", "b.h", "m.c", "x.lib"}));
    EXPECT_EQ(env.Checks(), std::vector<bool>(4, true));

    // Headers first, then C files; a file matching two patterns twice.
    env.Text(Id::FilterText)->ChangeValue("*.c; a.*");
    // The blank after the semicolon is dropped, or the second pattern would not find a.h.
    env.Click(Id::UpdateFiles);
    EXPECT_EQ(env.Items(), TemplateNames({"m.c", "a.h"}));
    env.Text(Id::FilterText)->ChangeValue("*.h;a.h");
    env.Click(Id::UpdateFiles);
    EXPECT_EQ(env.Items(), TemplateNames({"a.h", "b.h", "a.h"}));

    // Cleared "2datz": the packages (exactly ".datz"), unchecked; checked again: the files.
    env.Toggle();
    EXPECT_EQ(env.Items(), TemplateNames({"p.datz"}));
    EXPECT_EQ(env.Checks(), std::vector<bool>{false});
    env.Toggle();
    EXPECT_EQ(env.Items(), TemplateNames({"a.h", "b.h", "a.h"}));

    // A folder that does not exist lists nothing; an emptied field keeps the list.
    env.Text(Id::SourceText)->ChangeValue(env.Path("none"));
    env.Click(Id::UpdateFiles);
    EXPECT_TRUE(env.Files()->IsEmpty());
    env.Text(Id::SourceText)->ChangeValue(src + "\\");
    env.Click(Id::UpdateFiles);
    EXPECT_EQ(env.Text(Id::SourceText)->GetValue(), src + "/");
    env.Text(Id::SourceText)->ChangeValue("");
    env.Click(Id::UpdateFiles);
    EXPECT_EQ(env.Items().size(), 3u);
}

TEST(TemplatePackConvertDlg, UpdataKeepsTheFamilyWhileItIsListed)
{
    TemplateDlgEnv env;
    env.Families()->SetSelection(2);
    // Row 2 is c_cortex_m3; the update stores the chosen row as the family.
    env.Click(Id::UpdateFamilies);
    EXPECT_EQ(env.dlg->ChipFamily(), "c_cortex_m3");

    // The cases run in order on one dialog, each starting from the family the previous one left.
    // c_cortex_m3 survives the first list at row 1, is missing from the second, so c_a takes over,
    // and c_a is missing from the third, so c_b does. The empty list leaves nothing to keep, and
    // c_z then comes in as the first entry.
    const std::pair<const char*, const char*> cases[] = {
        {"c_a, c_cortex_m3", "c_cortex_m3"},  // still listed, at another place
        {"c_a,C_CORTEX_M3", "c_a"},           // differs in case: another family
        {"c_b,c_x", "c_b"},                   // gone: the first
        {"", ""},                             // none
        {"c_z", "c_z"},
    };
    for (auto [list, want] : cases) {
        env.Text(Id::FamilyText)->ChangeValue(list);
        env.Click(Id::UpdateFamilies);
        EXPECT_EQ(env.dlg->ChipFamily(), want) << list;
        EXPECT_EQ(env.Families()->GetStringSelection(), want) << list;
    }
    // A single entry after five lists shows that the choice is refilled, not appended to.
    EXPECT_EQ(env.Families()->GetCount(), 1u);
}

TEST(TemplatePackConvertDlg, ConvertPacksAndUnpacks)
{
    TemplateDlgEnv env;
    env.Put("src/plccore.h", "#define X 1\n");
    env.Put("src/plccore.c", "int x;\n");
    env.Put("src/api.lib", std::string(2000, 'l'));
    const wxString src = env.Path("src");

    // The source picker: titled, opened at the typed text; cancelled, nothing changes.
    env.Text(Id::SourceText)->ChangeValue("typed");
    // The answer queue is empty, so this pick is cancelled, and the text does not even gain a
    // trailing slash.
    env.Click(Id::SourceBrowse);
    ASSERT_EQ(env.folders.asked.size(), 1u);
    EXPECT_EQ(env.folders.asked[0], "Choose src directory|typed");
    EXPECT_EQ(env.Text(Id::SourceText)->GetValue(), "typed");
    env.folders.answers.push_back(src);
    env.Click(Id::SourceBrowse);
    EXPECT_EQ(env.Text(Id::SourceText)->GetValue(), src + "/");
    EXPECT_TRUE(env.Files()->IsEmpty()); // the picker lists nothing by itself
    env.Click(Id::UpdateFiles);
    ASSERT_EQ(env.Items(), TemplateNames({"plccore.h", "plccore.c", "api.lib"}));

    // Packed for the chosen family; an empty package field: into the source folder.
    env.Families()->SetSelection(2);
    // Convert takes the family from the choice itself, with no update click before it. The family
    // also names the package file.
    env.Click(Id::Convert);
    EXPECT_EQ(env.Status(), "2datz success.");
    EXPECT_EQ(env.dlg->ChipFamily(), "c_cortex_m3");
    auto pack = c_plc_PackLoad(env.Path("src/c_cortex_m3.datz"));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->count, 3u);

    // Nothing checked: "convert" only empties the status.
    for (unsigned i = 0; i < env.Files()->GetCount(); ++i)
        env.Files()->Check(i, false);
    // This path has no trailing slash; finding it unchanged below shows that the field was not
    // even normalised.
    env.Text(Id::DatzText)->ChangeValue(env.Path("untouched"));
    env.Click(Id::Convert);
    EXPECT_EQ(env.Status(), "");
    EXPECT_EQ(env.Text(Id::DatzText)->GetValue(), env.Path("untouched"));

    // The package picker, then the checked files only, into that folder.
    const wxString out = env.Path("out");
    ASSERT_TRUE(wxMkdir(out));
    env.folders.answers.push_back(out);
    env.Click(Id::DatzBrowse);
    EXPECT_EQ(env.folders.asked.back(), "Choose datzDir directory|" + env.Path("untouched"));
    EXPECT_EQ(env.Text(Id::DatzText)->GetValue(), out + "/");
    // Row 1 is plccore.c, since headers are listed first.
    env.Files()->Check(1);
    env.Click(Id::Convert);
    EXPECT_EQ(env.Status(), "2datz success.");
    pack = c_plc_PackLoad(out + "/c_cortex_m3.datz");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->count, 1u);
    EXPECT_TRUE(c_plc_PackFindFile(pack.get(), "plccore.c"));

    // An empty family list: refused, nothing written.
    env.Text(Id::FamilyText)->ChangeValue("");
    env.Click(Id::Convert);
    EXPECT_EQ(env.Status(), "2datz fault.");
    // With an empty family the package name would shrink to .datz, so that is the file looked for.
    EXPECT_FALSE(wxFileExists(out + "/.datz"));
    env.Text(Id::FamilyText)->ChangeValue("c_stm8s");

    // Unpacking the checked packages of the source folder into the package folder.
    env.Put("src/bad.datz", "not a package");
    // The toggle builds the package list, so bad.datz had to be written before it.
    env.Toggle();
    ASSERT_EQ(env.Items(), TemplateNames({"bad.datz", "c_cortex_m3.datz"}));
    env.Files()->Check(1);
    env.Click(Id::Convert);
    EXPECT_EQ(env.Status(), "2dat success.");
    std::string data;
    // api.lib shows which package was opened: the one in src holds three files, the one in out
    // just plccore.c. The folder takes the package's name, although the family list now holds
    // c_stm8s.
    ASSERT_TRUE(testutil::ReadFile(env.Path("out/c_cortex_m3/api.lib"), data));
    EXPECT_EQ(data, std::string(2000, 'l'));
    // One refused package makes the run a fault; the good one is still unpacked.
    testutil::Run("rm -rf " + testutil::ShellQuote(env.Path("out/c_cortex_m3")));
    // Row 1 is still checked, so both packages are converted, the bad one standing first in the
    // list. The earlier output was removed, so the plccore.h found below must come from this run.
    env.Files()->Check(0);
    env.Click(Id::Convert);
    EXPECT_EQ(env.Status(), "2dat fault.");
    EXPECT_TRUE(wxFileExists(env.Path("out/c_cortex_m3/plccore.h")));
    EXPECT_FALSE(wxDirExists(env.Path("out/bad")));
}

} // namespace
