// The data-log definition page on real windows: its block loaded and applied,
// the model's trigger ranges and capacities, the object list with its popup,
// keys, sorting and clipboard, the object dialog, and the page copy and paste
// over the X clipboard.
#include <gtest/gtest.h>

#include <functional>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "config/InstallPoints.h"
#include "config/datalog/PageClipRecord.h"
#include "config/datalog/gui/DatalogPages.h"
#include "config/datalog/gui/DlgUserdef.h"
#include "config/datalog/gui/DlogCmdList.h"
#include "config/datalog/gui/DlogFilePage.h"
#include "config/datalog/gui/PageCopy.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/shell/ConfigShell.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/datalog/gui/EventPageTestEnv.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/config/gui/PageTestEnv.h"

namespace {

using eventpage::Click;
using eventpage::Pick;
using eventpage::Enabled;

// Runs `action` inside the modal loop of the next object dialog shown.
void WhenModal(const std::function<void(Dlg_userdef*)>& action)
{
    guitest::WhenModal<Dlg_userdef>(action);
}

// Hands the key event straight to the list, so its handler has finished when this returns. If the
// key opens a dialog, the call returns after that dialog ends, so WhenModal has to be set up
// first.
void ListKey(DlogCmdList* list, int key)
{
    wxListEvent event(wxEVT_LIST_KEY_DOWN, list->GetId());
    event.SetEventObject(list);
    event.m_code = key;
    list->ProcessWindowEvent(event);
}

void ListCommand(DlogCmdList* list, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(list);
    list->ProcessWindowEvent(event);
}

void ColumnClick(DlogCmdList* list, int column)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, list->GetId());
    event.SetEventObject(list);
    event.m_col = column;
    list->ProcessWindowEvent(event);
}

// Clears the old selection first, so that exactly the given rows are selected afterwards.
void SelectCommands(DlogCmdList* list, std::initializer_list<long> rows)
{
    for (long r = 0; r < list->GetItemCount(); ++r)
        list->SetItemState(r, 0, wxLIST_STATE_SELECTED);
    for (long r : rows)
        list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// Builds the popup without showing it. The answer reflects the list's current row, selection,
// capacity and clipboard at the time of the call, so the menu must be built afresh for each check.
bool CommandMenuEnabled(DlogCmdList* list, int id)
{
    wxMenu menu;
    list->BuildMenu(menu);
    return menu.IsEnabled(id);
}

// Reads the 104 bytes from the live image and not from a page. Edits on a page therefore do not
// show here until they are applied.
std::string StoredDlogBlock(int index)
{
    uint8_t bytes[104] = {};
    DevParamOpReq req(DevBlk::DlogFs | static_cast<uint32_t>(index), DevOp::ap_r, bytes);
    EXPECT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
    return std::string(reinterpret_cast<char*>(bytes), 104);
}

// Writes straight to the live image, padding a short block with zeros to 104 bytes. A page that is
// already open keeps its old values until LoadFromDoc is called.
void SetBlock(int index, const std::string& bytes)
{
    std::string b = bytes;
    b.resize(104, '\0');
    DevParamOpReq req(DevBlk::DlogFs | static_cast<uint32_t>(index), DevOp::ap_w, reinterpret_cast<uint8_t*>(&b[0]));
    ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
}

// A block of `n` objects, object i {i % 8, 2, i, 1}.
std::string BlockOf(int n, uint8_t trigger = 0)
{
    // Byte 0 is the trigger and byte 6 the object count. Objects follow from byte 8, six bytes
    // apart, and 8 + 16 * 6 = 104 fills the block exactly. The loop stops at 16 so that a larger
    // count cannot write past the end. The address of object i is i, which lets tests follow
    // objects through sorting and deleting.
    std::string b(104, '\0');
    b[0] = static_cast<char>(trigger);
    b[6] = static_cast<char>(n);
    for (int i = 0; i < n && i < 16; ++i) {
        b[8 + 6 * i] = static_cast<char>(i % 8);
        b[9 + 6 * i] = 2;
        b[10 + 6 * i] = static_cast<char>(i);
        b[12 + 6 * i] = 1;
    }
    return b;
}

// Reduces the objects to their start addresses, which are distinct in a BlockOf block. One
// comparison then shows both which objects are left and in what order.
std::vector<int> Addresses(const DlogObjects& objects)
{
    std::vector<int> a;
    for (const dlogCmdDef& d : objects)
        a.push_back(d.start);
    return a;
}

// Sets up what a page needs around it: a registered page kind, a main window and a configuration.
// A test calls Configuration, fills blocks with SetBlock and then calls Page, because a page shows
// the image as it was when loaded.
class DlogPageTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ConfigDoc_Release();
        DatalogPages_Register();
        main = new pagetest::AppliedFrame(wxSize(1000, 900));
        // The hook hands out whatever `main` holds at the time of the call, so it has to be
        // removed before the frame is destroyed.
        InstallWidgetsPageMainWindow([this] { return main; });
        main->Show();
    }
    void TearDown() override
    {
        // The hook goes first, so that nothing can ask for a main window that is being destroyed.
        // The yield then lets the frame and its pages be deleted.
        InstallWidgetsPageMainWindow(nullptr);
        main->Destroy();
        guitest::Yield();
        // The clipboard outlives a single test, and a record left on it would turn Paste on in the
        // next one.
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        ConfigDoc_Release();
        ModelTest::TearDown();
    }
    // The configuration of the default model (or `model`).
    void Configuration(const std::string& model = "[NAME]\nDevice=D\n")
    {
        WriteModel("S", "T", model);
        cfgMachine_LoadAll();
        ASSERT_NE(ConfigDoc_Create("T"), nullptr);
        // Clears the modified state, so that a later IsModified reports what the test did and not
        // the creation of the document.
        ConfigDoc_Get()->SetModified(false);
    }
    // The page of definition `index` as the system block frame makes it (one
    // of several), built.
    dlog_file* Page(int index)
    {
        const PageRegistry* r = PageRegistry_Find(DevBlk::DlogFs);
        EXPECT_NE(r, nullptr);
        EXPECT_EQ(r->name, "dlog");
        // The factory takes the block id with the definition index in its low bits, together with
        // 0x80 for a page that is one of several. The page's m_BlockId comes out without the 0x80.
        auto* page = dynamic_cast<dlog_file*>(r->factory(main, 0, DevBlk::DlogFs | 0x80 | index, 0));
        EXPECT_NE(page, nullptr);
        page->m_pDoc = ConfigDoc_Get();
        page->CreateControls();
        // This assigns the flags and does not add to them, so the page also starts without the
        // modified flag.
        page->m_Flags = WidgetsPage_Built;
        page->SetSize(main->GetClientSize());
        page->Layout();
        guitest::Yield();
        return page;
    }

    pagetest::AppliedFrame* main = nullptr;
};

} // namespace

TEST_F(DlogPageTest, NewConfigurationLoadsAndAppliesZeros)
{
    Configuration();
    SetBlock(0, std::string(104, '\0'));
    dlog_file* page = Page(0);
    EXPECT_EQ(page->m_Title, "dlog1");
    EXPECT_EQ(page->m_BlockId, DevBlk::DlogFs);
    EXPECT_EQ(page->TriggerChoice()->GetStringSelection(), "<None>");
    EXPECT_EQ(page->TriggerChoice()->GetCount(), 4u);
    EXPECT_EQ(page->TimeSpin()->GetValue(), 0);
    EXPECT_EQ(page->TimeSpin()->GetMin(), 0);
    EXPECT_EQ(page->TimeSpin()->GetMax(), 0);
    EXPECT_EQ(page->MarkChoice()->GetStringSelection(), "<None>");
    EXPECT_EQ(page->ModeChoice()->GetStringSelection(), "<None>");
    EXPECT_EQ(page->ModeChoice()->GetCount(), 2u);
    EXPECT_TRUE(page->ModeChoice()->IsShown());
    EXPECT_EQ(page->List()->GetItemCount(), 0);
    EXPECT_EQ(page->ObjectBox()->GetLabel(), "datalog object definition(up to 16)");
    EXPECT_FALSE(Enabled(page, wxID_APPLY)) << "loading never enables Apply";

    // Apply of the untouched page writes 104 zero bytes over whatever is there.
    SetBlock(0, std::string(104, '\x33'));
    EXPECT_TRUE(page->Apply());
    EXPECT_EQ(StoredDlogBlock(0), std::string(104, '\0'));

    // Each kind of edit enables Apply; a reload leaves the bit as it was.
    const std::vector<std::function<void()>> edits = {
        [&] { Pick(page->MarkChoice(), 1); },
        [&] { Pick(page->ModeChoice(), 1); },
        [&] {
            // Setting a spin control's value from code sends no event, so the event a user's click
            // would cause is built by hand.
            wxSpinEvent e(wxEVT_SPINCTRL, DlogFileId::Time);
            e.SetEventObject(page->TimeSpin());
            page->TimeSpin()->ProcessWindowEvent(e);
        },
        [&] { wxQueueEvent(page, new wxCommandEvent(wxEVT_CHOICE, wxID_ANY)); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        // Takes the modified flag off before each edit, so that an earlier edit cannot be what
        // keeps Apply enabled.
        page->m_Flags &= ~static_cast<uint32_t>(WidgetsPage_Modified);
        edits[i]();
        guitest::Yield();
        EXPECT_TRUE(Enabled(page, wxID_APPLY)) << i;
        // A reload resets the veto count to 0 whatever it was, so it is set to something else
        // first.
        g_PageVetoCount = 2;
        page->LoadFromDoc();
        EXPECT_TRUE(Enabled(page, wxID_APPLY)) << i;
        EXPECT_EQ(g_PageVetoCount, 0);
    }

    // Choosing a trigger sets its time range, capped at 4095 in the model.
    const struct {
        int trigger;
        int lowest, highest;
    } ranges[] = {{2, 100, 4095}, {3, 1, 4095}, {0, 0, 0}, {1, 0, 0}};
    for (const auto& r : ranges) {
        // Going from a wide range back to triggers 0 and 1 checks that the limits shrink as well
        // as grow.
        Pick(page->TriggerChoice(), r.trigger);
        EXPECT_EQ(page->TimeSpin()->GetMin(), r.lowest) << r.trigger;
        EXPECT_EQ(page->TimeSpin()->GetMax(), r.highest) << r.trigger;
    }
    // The cap is written into the shared model entry itself, not just into the spin control.
    EXPECT_EQ(cfgMachine().dlogfs.dlog[0].triggers[2].highest, 4095);

    // A successful Apply: the block, the button off, the document modified and one 6401.
    Pick(page->TriggerChoice(), 2);
    // 4095 is 0x0FFF and is stored low byte first, so the block begins 02 FF 0F, followed by 02
    // for the mark. The mode byte is 00 because the reloads above dropped the mode picked earlier.
    page->TimeSpin()->SetValue(4095);
    Pick(page->MarkChoice(), 2);
    g_PageVetoCount = 4;
    Click(page, wxID_APPLY);
    guitest::Yield();
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    EXPECT_TRUE(ConfigDoc_Get()->IsModified());
    // The frame counts the notifications it receives, so 1 means that a single click was reported
    // once.
    EXPECT_EQ(main->applied, 1);
    EXPECT_EQ(g_PageVetoCount, 0);
    EXPECT_EQ(testutil::Hex(StoredDlogBlock(0).substr(0, 8)), "02 FF 0F 02 00 00 00 00");
}

TEST_F(DlogPageTest, OtherDefinitionsAndStoredBlocks)
{
    Configuration();
    // A stored trigger beyond the list, unknown codes in an object, and a count of 0x20.
    std::string stored = BlockOf(16, 9);
    stored[3] = 7;
    stored[4] = 1;
    // 0x20 claims 32 objects where the block has room for 16. The list stops at 16, and Apply
    // writes the count back as 0x10.
    stored[6] = 0x20;
    stored[8] = 9;
    stored[9] = 8;
    SetBlock(1, stored);
    dlog_file* page = Page(1);
    EXPECT_EQ(page->m_Title, "dlog2");
    EXPECT_EQ(page->ObjectBox()->GetLabel(), "datalog object definition(up to 1)");
    EXPECT_FALSE(page->ModeChoice()->IsShown());
    EXPECT_FALSE(page->ModeLabel()->IsShown());
    EXPECT_EQ(page->Capacity(), 1);
    EXPECT_EQ(cfgMachine().dlogfs.dlog[1].triggers[2].highest, 4095) << "this page capped its own";
    // A stored value that has no entry in its choice shows as no selection and is not replaced by
    // the first entry. Apply relies on this to know which bytes it must leave alone.
    EXPECT_EQ(page->TriggerChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page->MarkChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page->ModeChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page->TimeSpin()->GetMax(), 0);
    DlogCmdList* list = page->List();
    // The capacity of 1 limits adding, not loading, so the 16 stored objects are all shown.
    ASSERT_EQ(list->GetItemCount(), 16);
    // An unknown type or format is shown as its number. Without a known format there is no size
    // per value, so the Bytes column reads 0.
    EXPECT_EQ(list->GetItemText(0, 0), "9");
    EXPECT_EQ(list->GetItemText(0, 3), "8");
    EXPECT_EQ(list->GetItemText(0, 4), "0");
    EXPECT_EQ(list->GetItemText(1, 0), "QB");

    // Apply keeps the stored bytes of choices without a selection, and stores the 16.
    ASSERT_TRUE(page->Apply());
    const std::string applied = StoredDlogBlock(1);
    // The 09, 07 and 01 are the trigger, mark and mode that had no selection, kept as stored.
    EXPECT_EQ(testutil::Hex(applied.substr(0, 8)), "09 00 00 07 01 00 10 00");
    EXPECT_EQ(applied.substr(8), stored.substr(8));

    // A model allowing 20 objects gives the list a capacity of 16.
    Configuration("[NAME]\nDevice=D\n[DLOGFS]\ndlog0=<None>,0,0|<None>|<None>|20\n");
    // The block has room for 16 objects, so the model's 20 cannot be taken as it stands.
    EXPECT_EQ(Page(0)->List()->Capacity(), 16);
}

TEST_F(DlogPageTest, RefusedWriteLogsOnceAndStaysModified)
{
    Configuration();
    const PageRegistry* r = PageRegistry_Find(DevBlk::DlogFs);
    ASSERT_NE(r, nullptr);
    // Beyond the image's sixteen definitions the block cannot be written.
    auto* page = dynamic_cast<dlog_file*>(r->factory(main, 0, DevBlk::DlogFs | 16, 0));
    ASSERT_NE(page, nullptr);
    page->m_pDoc = ConfigDoc_Get();
    page->CreateControls();
    Pick(page->MarkChoice(), 1);
    // The recorder starts after the page is built, so the one line it expects must come from the
    // click on Apply.
    testutil::LogRecorder log;
    Click(page, wxID_APPLY);
    guitest::Yield();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "One of the parameters of the current page is not configured correctly, please check!");
    // A refused write leaves the page as it was before the click: Apply stays enabled so the user
    // can try again, the main window gets no notice and the document is not marked as modified.
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    EXPECT_EQ(main->applied, 0);
    EXPECT_FALSE(ConfigDoc_Get()->IsModified());
}

TEST_F(DlogPageTest, ObjectListRowsMenuKeysAndSorting)
{
    Configuration();
    std::string b = BlockOf(0);
    // One object: type 4 (AIW), format 3 (int_16), address 10 and quantity 8. The Bytes column is
    // 8 values of 2 bytes, which makes 16.
    b[6] = 1;
    b[8] = 4;
    b[9] = 3;
    b[10] = 10;
    b[12] = 8;
    SetBlock(1, b);
    dlog_file* page = Page(1);
    DlogCmdList* list = page->List();
    ASSERT_EQ(list->GetItemCount(), 1);
    const char* row[] = {"AIW", "10", "8", "int_16", "16"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(list->GetItemText(0, c), row[c]) << c;
    const char* titles[] = {"MType", "Address", "Qty", "Format", "Bytes"};
    const int units[] = {6, 8, 6, 10, 6};
    for (int c = 0; c < 5; ++c) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, item);
        EXPECT_EQ(item.GetText(), titles[c]);
        // The widths are given in multiples of a capital W in the list's font, so the check does
        // not depend on which font is in use.
        EXPECT_EQ(list->GetColumnWidth(c), units[c] * list->GetTextExtent("W").x) << c;
    }

    // At capacity: Add and Paste are off, F2 does nothing.
    std::string one = DlogCmdClip_Build(page->Objects(), {0});
    // A valid object is put on the clipboard first, so the full list must be what turns Paste off.
    ASSERT_TRUE(PrivateClip_Put(DlogCmdList_ClipFormat, one));
    EXPECT_FALSE(CommandMenuEnabled(list, DlogCmdListId::Add));
    EXPECT_FALSE(CommandMenuEnabled(list, wxID_PASTE));
    ListKey(list, WXK_F2);
    guitest::Yield();
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // A point below the last row is no row: Edit and Delete are off.
    wxRect last;
    ASSERT_TRUE(list->GetItemRect(0, last));
    // RowAt gives -1 for a point on no row, and the popup is then built with no current row. Edit
    // and Delete depend on that row, while Copy depends on the selection.
    list->SetCurrentRow(list->RowAt(wxPoint(last.x + 5, last.GetBottom() + 40)));
    EXPECT_EQ(list->CurrentRow(), -1);
    EXPECT_FALSE(CommandMenuEnabled(list, DlogCmdListId::Edit));
    EXPECT_FALSE(CommandMenuEnabled(list, DlogCmdListId::Delete));
    list->SetCurrentRow(list->RowAt(wxPoint(last.x + 5, last.y + last.height / 2)));
    EXPECT_EQ(list->CurrentRow(), 0);
    EXPECT_TRUE(CommandMenuEnabled(list, DlogCmdListId::Edit));
    EXPECT_FALSE(CommandMenuEnabled(list, DlogCmdListId::ClearAll));
    EXPECT_FALSE(CommandMenuEnabled(list, DlogCmdListId::Sort));
    EXPECT_FALSE(CommandMenuEnabled(list, wxID_COPY)) << "no row selected";

    // Sorting on definition 1 with six objects.
    SetBlock(0, BlockOf(0));
    std::string six = BlockOf(6);
    // Objects 0 to 5 get these types. Sorted upwards they run 0, 1, 3, 3, 4, 7, which is the
    // address order 1, 3, 0, 5, 2, 4.
    const uint8_t types[] = {3, 0, 4, 1, 7, 3};
    for (int i = 0; i < 6; ++i)
        six[8 + 6 * i] = static_cast<char>(types[i]);
    SetBlock(0, six);
    dlog_file* first = Page(0);
    list = first->List();
    ASSERT_EQ(list->GetItemCount(), 6);
    // Other headers, "Clear all" and "Sort" change nothing and leave the page unmodified.
    for (int column : {1, 2, 3, 4})
        ColumnClick(list, column);
    ListCommand(list, DlogCmdListId::ClearAll);
    ListCommand(list, DlogCmdListId::Sort);
    guitest::Yield();
    EXPECT_EQ(Addresses(first->Objects()), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(Enabled(first, wxID_APPLY));
    // Objects 0 and 5 are both of type 3, and 0 stays ahead of 5 in either direction. The downward
    // order is therefore not simply the upward one reversed.
    const std::vector<int> orders[] = {{1, 3, 0, 5, 2, 4}, {4, 2, 0, 5, 3, 1}, {1, 3, 0, 5, 2, 4}};
    for (const auto& order : orders) {
        ColumnClick(list, 0);
        EXPECT_EQ(Addresses(first->Objects()), order);
    }
    guitest::Yield();
    EXPECT_EQ(list->GetItemText(0, 0), "IB");
    EXPECT_TRUE(Enabled(first, wxID_APPLY));
    // The page stores the order the list shows.
    Click(first, wxID_APPLY);
    // The low byte of an object's address is at 10 + 6 * i in the block. Three clicks end on the
    // upward order, so it must match orders[0].
    const std::string stored = StoredDlogBlock(0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<uint8_t>(stored[10 + 6 * i]), orders[0][static_cast<size_t>(i)]) << i;

    // Delete through the key on the focused row; a stale current row does nothing.
    list->SetItemState(2, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    ListKey(list, WXK_DELETE);
    EXPECT_EQ(Addresses(first->Objects()), (std::vector<int>{1, 3, 5, 2, 4}));
    EXPECT_EQ(list->GetItemCount(), 5);
    // Row 7 lies past the five rows left, as can happen when rows go away after the current row
    // was set. Both commands must check the row against the list before using it.
    list->SetCurrentRow(7);
    ListCommand(list, DlogCmdListId::Delete);
    ListCommand(list, DlogCmdListId::Edit);
    EXPECT_EQ(first->Objects().size(), 5u);
}

TEST_F(DlogPageTest, ObjectListClipboard)
{
    Configuration();
    SetBlock(0, BlockOf(6));
    dlog_file* page = Page(0);
    DlogCmdList* list = page->List();
    // Rows 2 and 4 are not neighbours, so the record must be built from the selection itself and
    // not from a span of rows.
    SelectCommands(list, {2, 4});
    EXPECT_TRUE(CommandMenuEnabled(list, wxID_COPY));
    EXPECT_TRUE(CommandMenuEnabled(list, wxID_CUT));
    ListCommand(list, wxID_COPY);
    std::string hex;
    // An X selection is handed over by the program that owns it, which is this test. The events
    // must keep being pumped while xclip runs, or it would wait for an answer that never comes.
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t KavelStudio.Format73 -o | od -An -tx1 -v | tr -d '\\n'",
                                  &hex),
              0);
    // The record is the word 1, the total size 0x1a = 26, and the count 2, each in four bytes. Two
    // objects of six bytes and two zero bytes follow: 12 + 12 + 2 = 26.
    EXPECT_EQ(hex, " 01 00 00 00 1a 00 00 00 02 00 00 00 02 02 02 00 01 00 04 02 04 00 01 00 00 00");
    guitest::Yield();
    EXPECT_FALSE(Enabled(page, wxID_APPLY)) << "a copy changes nothing";

    // Cutting rows 1 and 3 removes exactly those.
    SelectCommands(list, {1, 3});
    ListCommand(list, wxID_CUT);
    // Removing row 1 shifts the rows after it up by one. Both objects must be taken by their
    // positions before the cut, or row 3 would hit the wrong one.
    EXPECT_EQ(Addresses(page->Objects()), (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(list->GetItemCount(), 4);
    guitest::Yield();
    EXPECT_TRUE(Enabled(page, wxID_APPLY));

    // Five pasted into fourteen of sixteen: the first two.
    SetBlock(0, BlockOf(14));
    page->LoadFromDoc();
    DlogObjects five;
    for (uint16_t i = 0; i < 5; ++i)
        five.push_back(dlogCmdDef{1, 1, static_cast<uint16_t>(100 + i), 1});
    ASSERT_TRUE(PrivateClip_Put(DlogCmdList_ClipFormat, DlogCmdClip_Build(five, {0, 1, 2, 3, 4})));
    EXPECT_TRUE(CommandMenuEnabled(list, wxID_PASTE));
    ListCommand(list, wxID_PASTE);
    // The paste fills the 16 - 14 = 2 free places and drops the rest. It is not refused as a
    // whole.
    ASSERT_EQ(page->Objects().size(), 16u);
    EXPECT_EQ(page->Objects()[14].start, 100);
    EXPECT_EQ(page->Objects()[15].start, 101);
    EXPECT_EQ(list->GetItemCount(), 16);

    // A record claiming 1000 objects with the bytes of 2 appends at most 2.
    SetBlock(0, BlockOf(3));
    page->LoadFromDoc();
    std::string claims = DlogCmdClip_Build(five, {0, 1});
    // This leaves 12 bytes of header and 2 * 6 bytes of objects, while bytes 8 and 9 now read
    // 0x03E8 = 1000. The paste has to go by the bytes that are there and not by the count.
    claims.resize(24);
    claims[8] = static_cast<char>(0xE8);
    claims[9] = 0x03;
    ASSERT_TRUE(PrivateClip_Put(DlogCmdList_ClipFormat, claims));
    ListCommand(list, wxID_PASTE);
    EXPECT_EQ(Addresses(page->Objects()), (std::vector<int>{0, 1, 2, 100, 101}));
}

TEST_F(DlogPageTest, ObjectDialog)
{
    Configuration();
    dlogCmdDef object{DlogMem_VB, DlogVal_Uint16, 0, 1};
    Dlg_userdef dialog;
    ASSERT_TRUE(dialog.Create(&object, main, DlgUserdefId::Dialog, "datalog object definition"));
    EXPECT_EQ(dialog.GetName(), "dialog");
    EXPECT_EQ(dialog.TypeChoice()->GetStringSelection(), "VB");
    EXPECT_EQ(dialog.TypeChoice()->GetCount(), 8u);
    EXPECT_EQ(dialog.FormatChoice()->GetStringSelection(), "uint_16");
    EXPECT_EQ(dialog.FormatChoice()->GetCount(), 7u);
    EXPECT_EQ(dialog.AddressText()->GetValue(), "0");
    EXPECT_EQ(dialog.QuantityText()->GetValue(), "1");
    // Setting a selection from code sends no event, so the choice event is sent by hand to make
    // the dialog refill its formats.
    auto type = [&](int t) {
        dialog.TypeChoice()->SetSelection(t);
        wxCommandEvent e(wxEVT_CHOICE, DlgUserdefId::MemType);
        e.SetEventObject(dialog.TypeChoice());
        dialog.TypeChoice()->ProcessWindowEvent(e);
    };
    type(DlogMem_AIW);
    // The format already chosen is kept when the new type offers it too. The list itself shrinks
    // from 7 entries to 2.
    EXPECT_EQ(dialog.FormatChoice()->GetStringSelection(), "uint_16");
    ASSERT_EQ(dialog.FormatChoice()->GetCount(), 2u);
    EXPECT_EQ(dialog.FormatChoice()->GetString(1), "int_16");
    type(DlogMem_VB);
    dialog.FormatChoice()->SetStringSelection("float");
    type(DlogMem_TIM);
    // TIM does not offer "float", so the selection is dropped and not moved to another format. OK
    // is then refused until the user chooses one.
    EXPECT_EQ(dialog.FormatChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(dialog.TransferFromControls()) << "no format chosen";
    dialog.FormatChoice()->SetSelection(1);

    // A number is read from the front of the text and what follows it is ignored, so " 12abc"
    // gives 12. The value is cut to 16 bits: 70000 gives 4464 and -1 gives 65535. Text with no
    // number at its start, or none at all, is refused.
    const struct {
        const char* address;
        const char* quantity;
        bool accepted;
        uint16_t stored;
    } fields[] = {{" 12abc", "3", true, 12}, {"abc", "3", false, 0}, {"70000", "3", true, 4464},
                  {"-1", "0", true, 65535},  {"5", "", false, 0}};
    for (const auto& f : fields) {
        dialog.AddressText()->SetValue(f.address);
        dialog.QuantityText()->SetValue(f.quantity);
        EXPECT_EQ(dialog.TransferFromControls(), f.accepted) << f.address;
        if (f.accepted)
            EXPECT_EQ(object.start, f.stored) << f.address;
    }
    // The last accepted row had quantity 0. The refused row after it must leave the object as it
    // was, so the 0 is still there.
    EXPECT_EQ(object.count, 0);
    EXPECT_EQ(object.memType, DlogMem_TIM);
    EXPECT_EQ(object.valType, DlogVal_Int16);

    // Unknown codes open with nothing selected, and OK needs both.
    dlogCmdDef unknown{9, 8, 1, 1};
    Dlg_userdef odd;
    ASSERT_TRUE(odd.Create(&unknown, main));
    EXPECT_EQ(odd.TypeChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(odd.FormatChoice()->GetCount(), 0u);
    EXPECT_FALSE(odd.TransferFromControls());
    odd.TypeChoice()->SetSelection(DlogMem_MB);
    // The selection above sent no event, so the formats are filled here by a direct call. Filling
    // them selects none, and OK is still refused.
    odd.FillFormats(DlogMem_MB);
    EXPECT_FALSE(odd.TransferFromControls());
    odd.FormatChoice()->SetSelection(0);
    EXPECT_TRUE(odd.TransferFromControls());
    EXPECT_EQ(unknown.memType, DlogMem_MB);
    EXPECT_EQ(unknown.valType, DlogVal_Uint8);

    // The dialog is creatable by its class name.
    wxObject* made = wxCreateDynamicObject("Dlg_userdef");
    EXPECT_NE(dynamic_cast<Dlg_userdef*>(made), nullptr);
    // The dialog was never created as a window, so a plain delete does.
    delete made;
}

TEST_F(DlogPageTest, AddAndEditThroughTheDialog)
{
    Configuration();
    SetBlock(0, BlockOf(2));
    dlog_file* page = Page(0);
    DlogCmdList* list = page->List();

    // Cancel, Escape and the close box: no change and no notice.
    const std::vector<std::function<void(Dlg_userdef*)>> cancels = {
        [](Dlg_userdef* d) {
            wxCommandEvent e(wxEVT_BUTTON, wxID_CANCEL);
            e.SetEventObject(d->FindWindow(wxID_CANCEL));
            d->FindWindow(wxID_CANCEL)->ProcessWindowEvent(e);
        },
        [](Dlg_userdef* d) {
            // Escape is sent as a real key press, which goes to the window with the focus. The
            // focus must have settled in the dialog first.
            d->AddressText()->SetFocus();
            guitest::Yield(30);
            wxUIActionSimulator keys;
            keys.Char(WXK_ESCAPE);
            EXPECT_TRUE(guitest::SettleInput(keys));
        },
        [](Dlg_userdef* d) { d->Close(); },
    };
    for (size_t i = 0; i < cancels.size(); ++i) {
        // This has to be in place before F2, because ListKey does not return until the dialog is
        // closed. The 77 typed into it would turn up among the addresses if a cancel kept the
        // edit.
        WhenModal([&, i](Dlg_userdef* d) {
            d->AddressText()->SetValue("77");
            cancels[i](d);
        });
        ListKey(list, WXK_F2);
        guitest::Yield();
        EXPECT_EQ(Addresses(page->Objects()), (std::vector<int>{0, 1})) << i;
        EXPECT_FALSE(Enabled(page, wxID_APPLY)) << i;
    }

    // A new object: "VB", "uint_16", 0 and 1; OK with a refused address keeps
    // the dialog open, Enter then confirms it.
    bool stayed = false;
    WhenModal([&](Dlg_userdef* d) {
        EXPECT_EQ(d->TypeChoice()->GetStringSelection(), "VB");
        EXPECT_EQ(d->FormatChoice()->GetStringSelection(), "uint_16");
        EXPECT_EQ(d->AddressText()->GetValue(), "0");
        d->AddressText()->SetValue("abc");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(d->FindWindow(wxID_OK));
        d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        guitest::Yield(30);
        // OK was pressed with "abc" as the address, so the dialog must still be in its modal loop
        // here.
        stayed = d->IsModal();
        d->AddressText()->SetValue("40");
        d->AddressText()->SetFocus();
        guitest::Yield(30);
        wxUIActionSimulator keys;
        keys.Char(WXK_RETURN);
        EXPECT_TRUE(guitest::SettleInput(keys));
    });
    ListKey(list, WXK_F2);
    guitest::Yield();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(page->Objects().size(), 3u);
    EXPECT_EQ(page->Objects()[2].start, 40);
    EXPECT_EQ(page->Objects()[2].memType, DlogMem_VB);
    EXPECT_EQ(list->GetItemText(2, 0), "VB");
    EXPECT_TRUE(Enabled(page, wxID_APPLY));

    // Edit of row 0 through F3 on the focused row.
    list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    WhenModal([](Dlg_userdef* d) {
        EXPECT_EQ(d->TypeChoice()->GetStringSelection(), "IB");
        // The object has a 2-byte format, so 9 values make the 18 in the Bytes column below.
        d->QuantityText()->SetValue("9");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(d->FindWindow(wxID_OK));
        d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    ListKey(list, WXK_F3);
    guitest::Yield();
    EXPECT_EQ(page->Objects()[0].count, 9);
    EXPECT_EQ(list->GetItemText(0, 4), "18");

    // Tab goes round every control of the dialog. The two choices take the
    // focus in their inner button, which the toolkit reports as no window:
    // they are the two stops between the buttons and the address. The
    // toolkit's button order puts Cancel first.
    list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    WhenModal([](Dlg_userdef* d) {
        d->AddressText()->SetFocus();
        guitest::Yield(30);
        std::vector<wxWindow*> seen;
        for (int i = 0; i < 7; ++i) {
            // The focus is noted before each Tab, so the first entry is the starting control.
            // Seven entries cover the six stops and the return to the first.
            seen.push_back(wxWindow::FindFocus());
            wxUIActionSimulator keys;
            keys.Char(WXK_TAB);
            EXPECT_TRUE(guitest::SettleInput(keys));
        }
        wxWindow* const address = d->AddressText();
        const std::vector<wxWindow*> order = {address, d->QuantityText(), d->FindWindow(wxID_CANCEL),
                                              d->FindWindow(wxID_OK), nullptr, nullptr, address};
        EXPECT_EQ(seen, order);
        EXPECT_TRUE(d->FormatChoice()->IsFocusable());
        EXPECT_TRUE(d->TypeChoice()->IsFocusable());
        // The handler has to end the dialog itself, or ListKey below would never return.
        d->EndModal(wxID_CANCEL);
    });
    ListKey(list, WXK_F3);
    guitest::Yield();
}

TEST_F(DlogPageTest, PageCopyAndPasteBetweenDefinitions)
{
    Configuration();
    SetBlock(0, BlockOf(16, 2));
    // The second definition starts empty and takes 1 object, so a paste of 16 shows both the
    // copying and the cut.
    SetBlock(1, BlockOf(0));
    dlog_file* first = Page(0);
    EXPECT_TRUE(Enabled(first, wxID_COPY));
    Pick(first->MarkChoice(), 1);
    EXPECT_FALSE(Enabled(first, wxID_COPY)) << "unapplied changes";
    Click(first, wxID_APPLY);
    EXPECT_TRUE(Enabled(first, wxID_COPY));
    // Read after Apply, because this is the block the copy must carry, including the mark just
    // chosen.
    const std::string applied = StoredDlogBlock(0);
    Click(first, wxID_COPY);

    std::string hex;
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t KavelStudio.Format138 -o | od -An -tx1 -v | tr -d '\\n'",
                                  &hex),
              0);
    // The record is 8 header bytes and the 104 of the block. Each byte prints as a blank and two
    // digits, hence the factor of 3.
    EXPECT_EQ(hex.size(), 112u * 3);
    // The header is the word 1 and then the total size, 0x70 = 112, both low byte first.
    std::string want = " 01 00 00 00 70 00 00 00";
    for (char c : applied)
        want += wxString::Format(" %02x", static_cast<uint8_t>(c)).ToStdString();
    EXPECT_EQ(hex, want);

    main->applied = 0;
    ConfigDoc_Get()->SetModified(false);
    dlog_file* second = Page(1);
    EXPECT_TRUE(Enabled(second, wxID_PASTE));
    Click(second, wxID_PASTE);
    guitest::Yield();
    const std::string pasted = StoredDlogBlock(1);
    // The count is cut to this definition's capacity of 1. Bytes 8 to 13 hold the first object,
    // and the 104 - 14 = 90 bytes after it must be zero so that none of the other 15 is left
    // behind.
    EXPECT_EQ(pasted[6], 1);
    EXPECT_EQ(pasted.substr(8, 6), applied.substr(8, 6));
    EXPECT_EQ(pasted.substr(14), std::string(90, '\0'));
    EXPECT_EQ(pasted.substr(0, 6), applied.substr(0, 6));
    EXPECT_EQ(second->List()->GetItemCount(), 1);
    EXPECT_EQ(second->TriggerChoice()->GetSelection(), 2);
    // The paste writes the image at once and also marks the page as modified, so Apply is enabled
    // although the block is already stored.
    EXPECT_TRUE(Enabled(second, wxID_APPLY));
    EXPECT_TRUE(ConfigDoc_Get()->IsModified()) << "the image already holds the paste";

    // Another page kind's record leaves Paste off.
    ASSERT_TRUE(PrivateClip_Put(PageClip_SoeAiFormat, PageClipRecord_Build(*PageClipRecord_Member(137), "")));
    EXPECT_FALSE(Enabled(second, wxID_PASTE));
}

TEST_F(DlogPageTest, BadPageRecordsAreRefused)
{
    Configuration();
    SetBlock(1, BlockOf(1));
    dlog_file* page = Page(1);
    // Kept to show that a refused paste leaves the stored block untouched, byte for byte.
    const std::string before = StoredDlogBlock(1);
    std::string good = PageClipRecord_Build(*PageClipRecord_Member(138), BlockOf(5));
    std::string word2 = good;
    word2[0] = 2;
    // One byte is added and the size field raised to match, so the record agrees with itself. It
    // must still be refused, as a record of this kind is 112 bytes long.
    std::string size113 = good + "x";
    size113[4] = 113;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"50 bytes", good.substr(0, 50)}, {"format word 2", word2}, {"size field 113", size113}};
    for (const auto& c : cases) {
        ASSERT_TRUE(PrivateClip_Put(PageClip_DlogFormat, c.bytes)) << c.what;
        // Starts each case unmodified, so that an enabled Apply could only come from this paste.
        page->m_Flags &= ~static_cast<uint32_t>(WidgetsPage_Modified);
        testutil::LogRecorder log;
        EXPECT_FALSE(page->_Paste()) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_EQ(log.lines[0], wxString::FromUTF8("剪贴板获取数据错误！")) << c.what;
        EXPECT_EQ(StoredDlogBlock(1), before) << c.what;
        EXPECT_FALSE(Enabled(page, wxID_APPLY)) << c.what;
    }
    // Without data of the page's format a paste changes nothing and says nothing.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    testutil::LogRecorder log;
    // Finding nothing to paste counts as success, unlike a damaged record, which returns false and
    // logs a line.
    EXPECT_TRUE(page->_Paste());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(StoredDlogBlock(1), before);
}
