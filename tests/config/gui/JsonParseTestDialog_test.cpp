// The JSON parse test bench on real windows: the shared list, adding, loading,
// saving and deleting entries, activation, and its opening from the hash test
// dialog.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "config/InstallPoints.h"
#include "config/gui/tagedit/DlgHashTest.h"
#include "config/gui/benches/DlgJsonParseTest.h"
#include "config/gui/tagedit/TagGridTable.h"
#include "config/mqtt/JsonParseTest.h"
#include "config/tag/TagModel.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"

namespace {

using guitest::Click;

// JsonTest_Texts() is one list for the whole process that outlives the dialogs, so it is emptied
// before and after each test. The chooser is removed first at the end, because it may refer to
// locals of the test that are already gone.
struct Bench {
    Bench() : frame(new wxFrame(nullptr, wxID_ANY, "host"))
    {
        JsonTest_Texts().clear();
        frame->Show();
    }
    ~Bench()
    {
        InstallJsonTestFileChooser(nullptr);
        JsonTest_Texts().clear();
        frame->Destroy();
        guitest::Yield();
    }
    wxFrame* frame;
};

// Reads the first column, which is the only one the bench has.
std::vector<wxString> ListItems(wxListCtrl* list)
{
    std::vector<wxString> out;
    for (long i = 0; i < list->GetItemCount(); ++i)
        out.push_back(list->GetItemText(i));
    return out;
}

} // namespace

TEST(JsonParseBench, ListAddOpenSaveDelete)
{
    Bench env;
    testutil::TempDir dir;
    {
        // The inner scope destroys this dialog before the second one is built. What the second
        // shows can then come only from the shared list and not from a control.
        dlg_json_parse_test dialog(env.frame, 10000, "dlg_json_parse_test");
        EXPECT_EQ(wxString(dialog.GetClassInfo()->GetClassName()), "dlg_json_parse_test");
        ASSERT_EQ(dialog.m_List->GetColumnCount(), 1);
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        dialog.m_List->GetColumn(0, column);
        EXPECT_EQ(column.GetText(), "json text");
        EXPECT_EQ(dialog.m_List->GetItemCount(), 0);
        // Add: stripped; an empty input adds nothing; blanks and a comment add an empty entry.
        dialog.m_Input->ChangeValue("{ \"a\" : 1 } // note");
        // The blanks and the comment are removed on the way into the list, giving {"a":1}, while
        // the input field keeps the text as typed.
        Click(&dialog, dlg_json_parse_test::ID_ADD);
        EXPECT_EQ(dialog.m_Input->GetValue(), "{ \"a\" : 1 } // note");
        dialog.m_Input->ChangeValue("");
        Click(&dialog, dlg_json_parse_test::ID_ADD);
        dialog.m_Input->ChangeValue("  /* c */ ");
        Click(&dialog, dlg_json_parse_test::ID_ADD);
        EXPECT_EQ(ListItems(dialog.m_List), (std::vector<wxString>{"{\"a\":1}", ""}));
    }
    // A second opening shows the same entries.
    dlg_json_parse_test dialog(env.frame, 10000, "dlg_json_parse_test");
    EXPECT_EQ(ListItems(dialog.m_List), (std::vector<wxString>{"{\"a\":1}", ""}));

    // "add_tags": the non-empty lines as they stand; an empty file keeps the list.
    wxString answer;
    // The same answer serves opening and saving; the flag passed to the chooser is ignored.
    InstallJsonTestFileChooser([&](bool) { return answer; });
    ASSERT_TRUE(testutil::WriteFile(dir.file("three.txt"), "{ \"x\" : 1 }\n\n{\"y\":2}\n"));
    ASSERT_TRUE(testutil::WriteFile(dir.file("empty.txt"), ""));
    answer = wxString::FromUTF8(dir.file("three.txt"));
    Click(&dialog, dlg_json_parse_test::ID_OPEN);
    // Loading replaces the list, so the two earlier entries are gone. The blank line of the file
    // is skipped, and the blanks inside the first line stay because loading does not strip.
    EXPECT_EQ(ListItems(dialog.m_List), (std::vector<wxString>{"{ \"x\" : 1 }", "{\"y\":2}"}));
    answer = wxString::FromUTF8(dir.file("empty.txt"));
    Click(&dialog, dlg_json_parse_test::ID_OPEN);
    // A file without a single line must not wipe the list, unlike a file with lines, which
    // replaces it.
    EXPECT_EQ(ListItems(dialog.m_List), (std::vector<wxString>{"{ \"x\" : 1 }", "{\"y\":2}"}));
    // "btn_xxx" then "add_tags" gives the stripped entries.
    answer = wxString::FromUTF8(dir.file("saved.txt"));
    Click(&dialog, dlg_json_parse_test::ID_SAVE);
    std::string saved;
    ASSERT_TRUE(testutil::ReadFile(dir.file("saved.txt"), saved));
    // Stripping happens on saving: the list still held { "x" : 1 } with its blanks. Each entry
    // ends with a line feed, the last one too, and reading the file back adds no empty entry for
    // it.
    EXPECT_EQ(saved, "{\"x\":1}\n{\"y\":2}\n");
    Click(&dialog, dlg_json_parse_test::ID_OPEN);
    EXPECT_EQ(ListItems(dialog.m_List), (std::vector<wxString>{"{\"x\":1}", "{\"y\":2}"}));

    // "Del": nothing ticked changes nothing; the first and third ticked leave the second.
    dialog.m_Input->ChangeValue("{\"z\":3}");
    Click(&dialog, dlg_json_parse_test::ID_ADD);
    Click(&dialog, dlg_json_parse_test::ID_DELETE);
    EXPECT_EQ(JsonTest_Texts().size(), 3u);
    // The ticked rows surround the one to keep. Once row 0 is removed, row 2 becomes row 1, so a
    // deletion that kept counting with the old indices would miss it or remove the wrong entry.
    dialog.m_List->CheckItem(0, true);
    dialog.m_List->CheckItem(2, true);
    Click(&dialog, dlg_json_parse_test::ID_DELETE);
    EXPECT_EQ(ListItems(dialog.m_List), (std::vector<wxString>{"{\"y\":2}"}));
    // The shared list must shrink along with the control, or the deleted entries would be back at
    // the next opening.
    EXPECT_EQ(JsonTest_Texts().size(), 1u);
}

TEST(JsonParseBench, ActivationShowsTheCodecsAnswers)
{
    Bench env;
    // Added before the dialog exists, so that it lists them when it is built; the second is cut
    // off on purpose and is no valid JSON.
    JsonTest_Texts().Add("{\"t\":5}");
    JsonTest_Texts().Add("{\"t\":");
    dlg_json_parse_test dialog(env.frame, 10000, "dlg_json_parse_test");
    dialog.m_Output->ChangeValue("old");
    // Activation is simulated with a hand-made event. The handler is given the row through
    // m_itemIndex, so the one event object is used again below with another index.
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, dlg_json_parse_test::ID_LIST);
    event.SetEventObject(dialog.m_List);
    event.m_itemIndex = 0;
    dialog.m_List->GetEventHandler()->ProcessEvent(event);
    // Comparing with a direct call of JsonTest_Run ties the bench to the codec's answer and shows
    // that "old" was replaced and not added to.
    EXPECT_EQ(dialog.m_Output->GetValue(), JsonTest_Run("{\"t\":5}", false));
    EXPECT_EQ(dialog.LastTest(), "{\"t\":5}");
    // Formatted: an entry that is no JSON is tested as an empty text.
    dialog.m_Formatted->SetValue(true);
    event.m_itemIndex = 1;
    dialog.m_List->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(dialog.m_Output->GetValue().Contains("JSON object expected.")) << dialog.m_Output->GetValue();
    // LastTest gives the text that was really handed to the test: here the empty one, because the
    // entry could not be formatted, and not the entry as listed.
    EXPECT_TRUE(dialog.LastTest().empty());
    // A negative index does nothing.
    event.m_itemIndex = -1;
    dialog.m_List->GetEventHandler()->ProcessEvent(event);
    // The output of the previous activation is still there, so the negative index returned before
    // anything was cleared.
    EXPECT_TRUE(dialog.m_Output->GetValue().Contains("JSON object expected."));
}

TEST(JsonParseBench, OpenedFromTheHashTestDialog)
{
    Bench env;
    CTagList list;
    CTagGridTable table(&list);
    dlghashtest hash(env.frame, 10000, "dlghashtest");
    hash.SetTagTable(&table);
    wxString className;
    wxWindow* parent = nullptr;
    int id = 0;
    ScriptedDialogs dialogs;
    // The details are copied out inside the callback, because the pointer to the dialog need not
    // be valid after the click has returned. The cancel answer ends the modal loop.
    dialogs.Then([&](wxDialog* d) {
        className = d->GetClassInfo()->GetClassName();
        parent = d->GetParent();
        id = d->GetId();
        return wxID_CANCEL;
    });
    Click(&hash, dlghashtest::ID_JSON_PARSE);
    // Stops the test when no dialog came up, before titles[0] is read.
    ASSERT_EQ(dialogs.Shown(), 1);
    EXPECT_EQ(dialogs.titles[0], "dlg_json_parse_test");
    EXPECT_EQ(className, "dlg_json_parse_test");
    EXPECT_EQ(parent, &hash);
    EXPECT_EQ(id, 10000);
}
