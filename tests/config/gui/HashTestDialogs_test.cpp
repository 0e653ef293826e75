// The hash and JSON test dialog, the JSON preview dialog and the test-data
// dialog on real windows.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "config/InstallPoints.h"
#include "config/shell/ConfigShell.h"
#include "config/gui/tagedit/DlgHashTest.h"
#include "config/gui/benches/DlgTagTestData.h"
#include "config/gui/benches/DlgTxtView.h"
#include "config/gui/HashFilesCommand.h"
#include "config/gui/tagedit/TagGridTable.h"
#include "config/tag/HashFiles.h"
#include "config/tag/HashImage.h"
#include "config/tagjson/TagJson.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"
#include "support/firmware/JsonText.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"

namespace {

using guitest::Enabled;

using guitest::Click;

// The tag name checks, the JSON store, the shell record and g_TagDataMode are shared by the whole
// process, so they are reset on both sides of a test. Tests declare Env first: their dialogs,
// built later on the stack, are then destroyed before the parent frame. A test that needs
// developer mode or a data mode must set it after Env, whose constructor would undo it.
struct Env {
    Env() : frame(new wxFrame(nullptr, wxID_ANY, "host"))
    {
        TagName_Reset();
        TagName_RegexInit();
        TagJsonStore().Reset();
        ConfigShellRecord() = CConfigShellRecord();
        g_TagDataMode = 0;
        frame->Show();
    }
    ~Env()
    {
        InstallHashTestFileChooser(nullptr);
        // Destroy only queues a top-level window for deletion; the Yield that follows lets the
        // event loop carry it out before the next test starts.
        frame->Destroy();
        guitest::Yield();
        TagName_Reset();
        TagJsonStore().Reset();
        ConfigShellRecord() = CConfigShellRecord();
        g_TagDataMode = 0;
    }
    wxFrame* frame;
};

// Shows the dialog as the user sees it, saves its screenshot and checks that
// it drew its controls (more than a couple of colours).
void Screenshot(wxDialog& dialog, const std::string& name)
{
    // Shown modeless, so the call returns and the capture can run; the waiting Yield gives the
    // window time to paint before its pixels are read.
    dialog.Show();
    dialog.Raise();
    guitest::Yield(100);
    const wxBitmap shot = guitest::Capture(&dialog);
    EXPECT_FALSE(guitest::SaveScreenshot(shot, name).empty()) << name;
    const wxImage image = shot.ConvertToImage();
    std::set<unsigned long> colours;
    // Every third pixel in both directions is enough to tell a drawn dialog from a blank one. The
    // three channels are packed into one 24-bit number, so the set counts distinct colours.
    for (int y = 0; y < image.GetHeight(); y += 3)
        for (int x = 0; x < image.GetWidth(); x += 3)
            colours.insert((static_cast<unsigned long>(image.GetRed(x, y)) << 16) |
                           (static_cast<unsigned long>(image.GetGreen(x, y)) << 8) | image.GetBlue(x, y));
    EXPECT_GT(colours.size(), 4u) << name;
    dialog.Hide();
    guitest::Yield(20);
}

// One tag per line as name, address and comment. T4 and T5 have an empty comment, and S1 is the
// one string tag. The five lines account for the five nodes counted in the listing test, and T4's
// address is used again for the memory offset in the last test.
const char kTags[] = "T1,vw0,first\r\nS1,vb10[16]s,text\r\nT3,v0.1,bit\r\nT4,vw20,\r\nT5,vd30,\r\n";

} // namespace

TEST(HashTestDialog, EmptyTableAndFind)
{
    Env env;
    CTagList list;
    CTagGridTable table(&list);
    dlghashtest dialog(env.frame, 10000, "dlghashtest");
    dialog.SetTagTable(&table);
    // Even without tags the list keeps one row, the summary of bytes and keys.
    ASSERT_EQ(dialog.m_List->GetItemCount(), 1);
    EXPECT_EQ(dialog.m_List->GetItemText(0, 2), "all bytes:8, all key_val:0\n");
    // ChangeValue sends no text event, so what appears below comes from the click on "find" alone.
    dialog.m_TagField->ChangeValue("any");
    Click(&dialog, dlghashtest::ID_FIND);
    EXPECT_TRUE(dialog.m_Value->GetValue().empty());
    // A name that is not in the table still gives valid JSON, with null as its value, while the
    // value field stays empty.
    EXPECT_TRUE(dialog.m_Output->GetValue().Contains("{\"any\":null}"));
}

TEST(HashTestDialog, ListingFindAndActivation)
{
    Env env;
    CTagList list;
    list.LoadText(kTags);
    CTagGridTable table(&list);
    dlghashtest dialog(env.frame, 10000, "dlghashtest");
    dialog.SetTagTable(&table);
    // Every bucket its row, every node its row; outside developer mode no values.
    int buckets = 0, nodes = 0;
    for (long r = 0; r < dialog.m_List->GetItemCount(); ++r) {
        // Buckets are recognised by their text and nodes by a key in Rows(), which runs parallel
        // to the list: index r means the same row in both. Rows that are not nodes have an empty
        // key.
        if (dialog.m_List->GetItemText(r, 1).StartsWith("vict "))
            ++buckets;
        if (!dialog.Rows()[static_cast<size_t>(r)].key.empty()) {
            ++nodes;
            EXPECT_FALSE(dialog.m_List->GetItemText(r, 2).Contains("(")) << r;
        }
    }
    EXPECT_EQ(buckets, 5);
    EXPECT_EQ(nodes, 5);
    EXPECT_FALSE(dialog.m_Ext->IsEnabled());
    for (wxButton* b : dialog.m_DevButtons)
        EXPECT_FALSE(b->IsShown()) << b->GetLabel();
    EXPECT_FALSE(dialog.FindWindow(dlghashtest::ID_JSON_VIEW)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(wxID_CLEAR)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(wxID_COPY)->IsEnabled());

    // Activating a node row gives what typing its name and "find" give.
    long row = -1;
    for (size_t r = 0; r < dialog.Rows().size(); ++r)
        if (dialog.Rows()[r].key == "S1")
            row = static_cast<long>(r);
    ASSERT_GE(row, 0);
    dialog.ActivateRow(row);
    const wxString activated = dialog.m_Output->GetValue();
    EXPECT_EQ(dialog.m_TagField->GetValue(), "S1");
    // Cleared so that the comparison cannot pass on text left over from the activation.
    dialog.m_Output->Clear();
    dialog.m_TagField->ChangeValue("S1");
    Click(&dialog, dlghashtest::ID_FIND);
    EXPECT_EQ(dialog.m_Output->GetValue(), activated);
    // The string tag's template, indented after the 34 dashes, the compact
    // text and the parser's report.
    wxString indented;
    // The expected indented text comes from the same formatter that the firmware support code
    // offers, so the test pins how the output is put together and not the indentation itself.
    ASSERT_TRUE(JsonText_Reformat("{\"S1\":\"15 bytes string\"}", indented, 1));
    EXPECT_EQ(activated, "S1->vb10[16]s\n----------------------------------\n" + indented +
                             "\npMiniBuf\n{\"S1\":\"15 bytes string\"}\n{\"eMsg\":\"JSON parse ok. rc = 3\"}\n\n");
    EXPECT_EQ(dialog.m_Value->GetValue(), "vb10[16]s");
    Screenshot(dialog, "hash_test_dialog");
}

TEST(HashTestDialog, DeveloperFilesAndRows)
{
    Env env;
    // Set before the dialog is built, and after Env, which resets the record.
    ConfigShellRecord().devMode = true;
    testutil::TempDir dir;
    CTagList list;
    list.LoadText(kTags);
    CTagGridTable table(&list);
    dlghashtest dialog(env.frame, 10000, "dlghashtest");
    dialog.SetTagTable(&table);
    EXPECT_TRUE(dialog.m_Ext->IsEnabled());
    bool valueShown = false;
    // "5v0" is the stored form of T1's address vw0; the end of this test shows the same pairing,
    // where "5v4" is displayed as "vw4". One row that ends with it is enough, since the listing
    // test has shown that no node row has a bracket outside developer mode.
    for (long r = 0; r < dialog.m_List->GetItemCount(); ++r)
        valueShown = valueShown || dialog.m_List->GetItemText(r, 2).EndsWith("(5v0)");
    EXPECT_TRUE(valueShown);

    // Saved paths: an ending is not doubled; ".C" gets ".c".
    wxString answer;
    // The chooser captures `answer` by reference, so each assignment below decides the path that
    // the next click receives. Env's destructor removes the chooser.
    InstallHashTestFileChooser([&](const wxString&, const wxString&, const wxString&, bool) { return answer; });
    answer = wxString::FromUTF8(dir.file("t.hash"));
    Click(&dialog, dlghashtest::ID_SAVE);
    answer = wxString::FromUTF8(dir.file("t.txt"));
    Click(&dialog, dlghashtest::ID_TO_TXT);
    // The ending is compared with its case: "t.C" does not count as ending in ".c" and becomes
    // "t.C.c", while "t.hash" and "t.txt" are kept as they are.
    answer = wxString::FromUTF8(dir.file("t.C"));
    Click(&dialog, dlghashtest::ID_TO_C);
    for (const char* name : {"t.hash", "t.txt", "t.C.c"})
        EXPECT_TRUE(wxFileExists(wxString::FromUTF8(dir.file(name)))) << name;
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(dir.file("t.hash.hash"))));
    std::string gcc;
    // The generated source is compiled but not linked. With -Wall -Werror a mere warning fails the
    // test too, and 2>&1 sends the compiler's messages into `gcc`, which is printed on failure.
    EXPECT_EQ(testutil::Run("gcc -std=c99 -Wall -Werror -c -x c " + dir.file("t.C.c") + " -o " + dir.file("t.o") +
                                " 2>&1",
                            &gcc),
              0)
        << gcc;

    // "ext hash" without a file: the image commands are off.
    dialog.m_Ext->SetValue(true);
    // A name is typed so that an empty tag field cannot be the reason why "find" is off; the
    // missing file is.
    dialog.m_TagField->ChangeValue("T1");
    for (int id : {dlghashtest::ID_FIND, dlghashtest::ID_ANALYSE, dlghashtest::ID_TO_TXT, dlghashtest::ID_TO_C,
                   dlghashtest::ID_SAVE})
        EXPECT_FALSE(Enabled(&dialog, id)) << id;
    EXPECT_TRUE(Enabled(&dialog, dlghashtest::ID_LOAD));

    // Load twice; a row listed from the first image still works after the second.
    std::vector<uint8_t> first, second;
    // The two images share no key, so a lookup tells which of them is loaded: A2 can be found only
    // in the first and B1 only in the second.
    ASSERT_EQ(HashImage_Build(HashMagic_Tags, {{"A1", "5v0"}, {"A2", "5v2"}}, first), 0);
    ASSERT_EQ(HashImage_Build(HashMagic_Tags, {{"B1", "5v4"}}, second), 0);
    ASSERT_EQ(HashFile_Save(wxString::FromUTF8(dir.file("a.hash")), first.data()), 0);
    ASSERT_EQ(HashFile_Save(wxString::FromUTF8(dir.file("b.hash")), second.data()), 0);
    answer = wxString::FromUTF8(dir.file("a.hash"));
    Click(&dialog, dlghashtest::ID_LOAD);
    // Loading alone does not decide the rows here; the analysis is clicked so that the list shows
    // the nodes of the first image, A2 among them.
    Click(&dialog, dlghashtest::ID_ANALYSE);
    long old = -1;
    for (size_t r = 0; r < dialog.Rows().size(); ++r)
        if (dialog.Rows()[r].key == "A2")
            old = static_cast<long>(r);
    ASSERT_GE(old, 0);
    const std::vector<HashListRow> kept = dialog.Rows();
    answer = wxString::FromUTF8(dir.file("b.hash"));
    Click(&dialog, dlghashtest::ID_LOAD);
    // The list was not analysed again, so this row still dates from the first image. Activation
    // has to work from the key kept in the row and look it up in the image loaded now, where A2 is
    // absent and gives null.
    dialog.ActivateRow(old);
    EXPECT_EQ(dialog.m_TagField->GetValue(), "A2");
    EXPECT_TRUE(dialog.m_Output->GetValue().Contains("{\"A2\":null}")); // not in the second image
    // A file that is not a hash keeps the loaded one.
    ASSERT_TRUE(testutil::WriteFile(dir.file("bad.hash"), "not a hash file"));
    answer = wxString::FromUTF8(dir.file("bad.hash"));
    Click(&dialog, dlghashtest::ID_LOAD);
    dialog.m_TagField->ChangeValue("B1");
    Click(&dialog, dlghashtest::ID_FIND);
    // B1 is still found after the refused file, so a failed load must not drop or overwrite the
    // image in use.
    EXPECT_EQ(dialog.m_Value->GetValue(), "vw4");
}

TEST(HashTestDialog, DeveloperDialogsAndConverter)
{
    Env env;
    ConfigShellRecord().devMode = true;
    testutil::TempDir dir;
    CTagList list;
    list.LoadText(kTags);
    CTagGridTable table(&list);
    dlghashtest dialog(env.frame, 10000, "dlghashtest");
    dialog.SetTagTable(&table);

    // ">>" and "Json Parse..." each run their dialog modally over this one.
    std::vector<bool> kinds;
    // Has to exist before the clicks: each click runs a modal dialog, and the scripted answers,
    // taken in order, are what end it.
    ScriptedDialogs dialogs;
    dialogs
        .Then([&](wxDialog* d) {
            // Recorded here and compared after the clicks. The cast proves the class, and the
            // parent check proves that the dialog is modal over this one and not over the frame.
            kinds.push_back(dynamic_cast<dlg_tag_test_data*>(d) != nullptr && d->GetParent() == &dialog);
            return wxID_CANCEL;
        })
        .Then([&](wxDialog* d) {
            kinds.push_back(d->GetParent() == &dialog && d->GetId() == 10000);
            return wxID_CANCEL;
        });
    Click(&dialog, dlghashtest::ID_TEST_DATA);
    Click(&dialog, dlghashtest::ID_JSON_PARSE);
    ASSERT_EQ(dialogs.Shown(), 2);
    EXPECT_EQ(dialogs.titles[0], "Json tag test data set");
    EXPECT_EQ(dialogs.titles[1], "dlg_json_parse_test");
    EXPECT_EQ(kinds, (std::vector<bool>{true, true}));

    // "hashFiles 2c": the chosen hash files become one C source that compiles.
    std::vector<uint8_t> first, second;
    ASSERT_EQ(HashImage_Build(HashMagic_Tags, {{"A1", "5v0"}, {"A2", "5v2"}}, first), 0);
    ASSERT_EQ(HashImage_Build(HashMagic_Tags, {{"B1", "5v4"}}, second), 0);
    ASSERT_EQ(HashFile_Save(wxString::FromUTF8(dir.file("a.hash")), first.data()), 0);
    ASSERT_EQ(HashFile_Save(wxString::FromUTF8(dir.file("b.hash")), second.data()), 0);
    int asked = 0;
    bool give = false;
    // The folder, names and output are filled in even when the answer is false, so the first click
    // proves that the return value alone decides whether a file is written.
    InstallHashFiles2cChooser([&](wxString& folder, wxArrayString& names, wxString& output) {
        ++asked;
        folder = wxString::FromUTF8(dir.path());
        names.Add("a.hash");
        names.Add("b.hash");
        output = wxString::FromUTF8(dir.file("Hashc_RTE.c"));
        return give;
    });
    Click(&dialog, dlghashtest::ID_FILES_TO_C); // the user gives up: nothing written
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(dir.file("Hashc_RTE.c"))));
    give = true;
    Click(&dialog, dlghashtest::ID_FILES_TO_C);
    // Env removes only the chooser of the hash test dialog. This one holds references to locals of
    // the test and must be taken out before they go out of scope.
    InstallHashFiles2cChooser(nullptr);
    std::string source;
    ASSERT_TRUE(testutil::ReadFile(dir.file("Hashc_RTE.c"), source));
    // Both input names appear in the one source, which shows that the second file was added and
    // did not replace the first.
    EXPECT_NE(source.find("a.hash"), std::string::npos);
    EXPECT_NE(source.find("b.hash"), std::string::npos);
    std::string gcc;
    EXPECT_EQ(testutil::Run("gcc -std=c99 -Wall -Werror -c -x c " + dir.file("Hashc_RTE.c") + " -o " +
                                dir.file("h.o") + " 2>&1",
                            &gcc),
              0)
        << gcc;
}

TEST(PreviewDialog, ViewAndFormats)
{
    Env env;
    dlgtxtview dialog(env.frame, 10000, "dlgtxtview");
    EXPECT_FALSE(Enabled(&dialog, dlgtxtview::ID_FORMAT));
    EXPECT_FALSE(dialog.FindWindow(dlgtxtview::ID_COPY)->IsEnabled());
    // Set before SetText, because SetText renders the view at once and puts the tags line in
    // front. A later change of m_Tags alone needs UpdateView, as below.
    dialog.m_Tags = "a,b";
    dialog.SetText("{\"a\":1,\"b\":[1,2]}");
    const wxString first = dialog.m_View->GetValue();
    wxString indented;
    ASSERT_TRUE(JsonText_Reformat("{\"a\":1,\"b\":[1,2]}", indented, 1));
    // The 7 equals the number of JSON parts in the text: the object, two keys, the number 1, the
    // array and its two elements. The hash test dialog's {"S1":"..."} has three parts and reports
    // 3.
    EXPECT_EQ(first, "Tags: a,b\n----------------------------------------------\n" + indented +
                         "\npMiniBuf\n{\"a\":1,\"b\":[1,2]}{\"eMsg\":\"JSON parse ok. rc = 7\"}\n\n");
    EXPECT_TRUE(Enabled(&dialog, dlgtxtview::ID_FORMAT));
    Screenshot(dialog, "json_preview_dialog");
    // "delete space", then "format": the first rendering again.
    for (int choice : {1, 0}) {
        // Selecting from code sends no event, so the radio box event is built by hand. Going to 1
        // and back to 0 shows that the view is made anew from the original text and not from what
        // it displayed last.
        dialog.m_Format->SetSelection(choice);
        wxCommandEvent changed(wxEVT_RADIOBOX, dlgtxtview::ID_FORMAT);
        dialog.ProcessWindowEvent(changed);
        if (choice == 1)
            EXPECT_NE(dialog.m_View->GetValue(), first);
    }
    EXPECT_EQ(dialog.m_View->GetValue(), first);
    // No tags: no dash line. A text that does not parse: the tags line and the failure.
    dialog.m_Tags.clear();
    dialog.UpdateView();
    EXPECT_TRUE(dialog.m_View->GetValue().StartsWith(indented));
    dialog.m_Tags = "x";
    dialog.SetText("{\"x\":");
    // The dash line belongs to the indented text, so it is missing as well when there is nothing
    // to indent.
    EXPECT_EQ(dialog.m_View->GetValue(), "Tags: x\n\npMiniBuf\n{\"eMsg\":\"JSON object expected.\"}\n");
}

TEST(TestDataDialog, FillsAndMode)
{
    Env env;
    // Set before the dialog is built, which takes the state of its mode box from this global.
    g_TagDataMode = 1;
    dlg_tag_test_data dialog(env.frame, 10000, "Json tag test data set");
    EXPECT_TRUE(dialog.m_Mode->GetValue());
    EXPECT_TRUE(dialog.m_Acc->GetValue());
    dialog.m_Type->SetSelection(1);
    Click(&dialog, wxID_APPLY);
    // With the box ticked each 16-bit value is one higher than the last: 5, 6, 7, low byte first.
    // Without it, the second Apply below writes 5 three times over the same bytes.
    EXPECT_EQ(testutil::Hex(TagJsonStore().memory, 6), "05 00 06 00 07 00");
    dialog.m_Acc->SetValue(false);
    Click(&dialog, wxID_APPLY);
    EXPECT_EQ(testutil::Hex(TagJsonStore().memory, 6), "05 00 05 00 05 00");
    Screenshot(dialog, "tag_test_data_dialog");
    // "string" switches the fields; "Tag" stays editable.
    dialog.m_Type->SetSelection(6);
    EXPECT_TRUE(Enabled(&dialog, dlg_tag_test_data::ID_STRING));
    EXPECT_FALSE(Enabled(&dialog, dlg_tag_test_data::ID_NUMBER));
    EXPECT_TRUE(dialog.m_Tag->IsEditable());
    dialog.m_Type->SetSelection(0);
    EXPECT_FALSE(Enabled(&dialog, dlg_tag_test_data::ID_STRING));

    // Clearing "TagDataMode" without Apply: the test dialog shows templates.
    ConfigShellRecord().devMode = true;
    {
        const uint16_t v = 777;
        // T4 is vw20, so its word lies at byte 20 of the shared memory. This must come after the
        // last Apply, which could fill over it; memcpy writes the two bytes without relying on
        // alignment.
        std::memcpy(TagJsonStore().memory + 20, &v, 2);
    }
    CTagList list;
    list.LoadText(kTags);
    CTagGridTable table(&list);
    dlghashtest test(env.frame, 10000, "dlghashtest");
    test.SetTagTable(&table);
    test.ShowTag("T4");
    EXPECT_TRUE(test.m_Output->GetValue().Contains("{\"T4\":777}"));
    dialog.m_Mode->SetValue(false);
    // SetValue sends no event either, and the global changes in the box's handler. The data in
    // memory is untouched, so T4 still holds 777 there.
    wxCommandEvent toggled(wxEVT_CHECKBOX, dlg_tag_test_data::ID_MODE);
    dialog.ProcessWindowEvent(toggled);
    EXPECT_EQ(g_TagDataMode, 0);
    test.ShowTag("T4");
    // The same dialog object now shows 0 where it showed 777, so ShowTag has to look at the mode
    // on each call and not keep the one found at its creation.
    EXPECT_TRUE(test.m_Output->GetValue().Contains("pMiniBuf\n{\"T4\":0}\n")) << test.m_Output->GetValue();
}
