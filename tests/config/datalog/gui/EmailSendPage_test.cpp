// The e-mail sending page on real windows: the account checks of Apply, the
// labels, limits and masked password, the footer cut, the Apply button's
// state, the receivers of the stored block and their sorting, and the page
// copy that leaves the password out.
#include <gtest/gtest.h>

#include <cstring>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "config/datalog/EmailBlocks.h"
#include "config/datalog/PageClipRecord.h"
#include "config/datalog/gui/DlgEmailReceive.h"
#include "config/datalog/gui/EmailSendPage.h"
#include "config/datalog/gui/EmailToList.h"
#include "config/datalog/gui/PageCopy.h"
#include "config/doc/image/DevParam.h"
#include "tests/common/LogRecorder.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"
#include "tests/config/datalog/EmailReceiverRecord.h"
#include "tests/config/datalog/gui/EventPageTestEnv.h"

namespace {

using emailtest::Bytes;
using emailtest::Receiver;
using eventpage::Click;
using eventpage::Enabled;
using eventpage::Type;

// Each test drives the page and its receiver list through clicks or synthesized events, then
// compares the controls with the raw bytes of three stored blocks. The usual path is to store
// receivers in the live image, call LoadFromDoc so that the page takes them up, act on the page,
// call Apply and read the blocks back. A direct store does not by itself show on the page, so the
// order of store, load and apply matters. The helpers that send events finish with a yield before
// a test looks at the result. A modal dialog must have its script registered before the command
// that opens it.
const char kWarning[] = "One of the parameters of the current page is not configured correctly, please check!";

// Finds the control by window id. The cast yields null when the id names no text control, so the
// ids passed here must belong to text controls of the page.
wxTextCtrl* Text(wxWindow* page, int id)
{
    return dynamic_cast<wxTextCtrl*>(page->FindWindow(id));
}

// Joins the account, footer and receiver blocks in that order, so the footer starts at
// EmailSend_Bytes and the receivers at EmailSend_Bytes + EmailFoot_Bytes. With 114, 200 and 242
// bytes these offsets are 114 and 314.
std::string Blocks()
{
    return eventpage::StoredBlock(DevBlk::EmailSend, EmailSend_Bytes) +
           eventpage::StoredBlock(DevBlk::EmailFoot, EmailFoot_Bytes) +
           eventpage::StoredBlock(DevBlk::EmailTo, EmailTo_Bytes);
}

// Writes straight into the live image, past the page. The cast is there because the request takes
// a non-const pointer. A failed ASSERT here ends only this helper, not the test that called it.
void Store(int32_t code, const uint8_t* bytes)
{
    DevParamOpReq req(code, DevOp::ap_w, const_cast<uint8_t*>(bytes));
    ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), req));
}

// Builds the block by hand: the count in byte 0, byte 1 left zero, then records of 40 bytes from
// offset 2, so record i starts at 2 + 40 * i and six records fill the 242 bytes. More than six
// would run past the buffer. The count is passed separately so that a test can store one that
// disagrees with the records.
void StoreReceivers(const std::vector<_str_eMailTox1>& receivers, uint8_t count)
{
    uint8_t to[EmailTo_Bytes] = {};
    to[0] = count;
    for (size_t i = 0; i < receivers.size(); ++i)
        std::memcpy(to + 2 + EmailTo_RecordBytes * i, &receivers[i], EmailTo_RecordBytes);
    Store(DevBlk::EmailTo, to);
}

std::vector<wxString> Column(wxListCtrl* list, int col)
{
    std::vector<wxString> texts;
    for (long i = 0; i < list->GetItemCount(); ++i)
        texts.push_back(list->GetItemText(i, col));
    return texts;
}

// Sends the header click as an event, which ProcessWindowEvent handles before it returns. No mouse
// or window position is involved, only the column number.
void ColClick(EmailToList* list, int col)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, list->GetId());
    event.SetEventObject(list);
    event.m_col = col;
    list->ProcessWindowEvent(event);
    guitest::Yield();
}

class EmailSendPageTest : public eventpage::PageTest<emailsend>
{
protected:
    EmailSendPageTest() : PageTest(DevBlk::EmailSend, "emailsend", 800) {}

    // A page showing a valid account.
    emailsend* ValidPage()
    {
        // ChangeValue sends no text event, so filling the fields this way does not count as user
        // input. A test that wants the page modified must set the flag itself or use WriteText.
        emailsend* page = Page();
        Text(page, EmailSendId::Service)->ChangeValue("smtp.example.org");
        Text(page, EmailSendId::Port)->ChangeValue("25");
        Text(page, EmailSendId::From)->ChangeValue("a@b.c");
        return page;
    }
};

} // namespace

TEST_F(EmailSendPageTest, ApplyChecksPortSenderAndServer)
{
    struct Case {
        int id;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {EmailSendId::Port, "0", false},          {EmailSendId::Port, "65535", false},
        {EmailSendId::Port, "-1", false},         {EmailSendId::Port, "12a", false},
        {EmailSendId::Port, "", false},           {EmailSendId::Port, "1", true},
        {EmailSendId::Port, "65534", true},       {EmailSendId::Service, "192.168.0.1", false},
        {EmailSendId::Service, "a..b.c", false},  {EmailSendId::Service, "a b.c", false},
        {EmailSendId::Service, "邮件.cn", false}, {EmailSendId::Service, "", false},
        {EmailSendId::Service, "smtp.example.org", true},
        {EmailSendId::From, "a@bc", false},       {EmailSendId::From, "a@b..c", false},
        {EmailSendId::From, "a@@b.c", false},     {EmailSendId::From, "@b.c", false},
        {EmailSendId::From, "a b@c.d", false},    {EmailSendId::From, "a@b.c", true},
    };
    emailsend* page = ValidPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Refills all three fields, because the case before left its own text in one of them.
        page = ValidPage();
        Text(page, c.id)->ChangeValue(wxString::FromUTF8(c.text));
        // The text was set without an event, so the flag is raised by hand; the click needs an
        // enabled Apply button.
        page->m_Flags |= WidgetsPage_Modified;
        // A refused Apply must write none of the three blocks, so the snapshot is taken just
        // before the click and compared whole.
        const std::string before = Blocks();
        testutil::LogRecorder log;
        Click(page, wxID_APPLY);
        if (c.accepted) {
            EXPECT_TRUE(log.lines.empty());
            EXPECT_FALSE(Enabled(page, wxID_APPLY));
        } else {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0], kWarning);
            EXPECT_EQ(Blocks(), before);
            EXPECT_TRUE(Enabled(page, wxID_APPLY));
        }
    }

    // Blanks around the port are dropped; the texts stay trimmed after a refusal.
    page = ValidPage();
    Text(page, EmailSendId::Port)->ChangeValue(" 25 ");
    ASSERT_TRUE(page->Apply());
    // Port 25 is stored as two bytes, low byte first: 0x19, 0x00. The explicit length keeps the
    // zero byte in the expected string.
    EXPECT_EQ(Blocks().substr(EmailSendOfs::Port, 2), std::string("\x19\x00", 2));
    // Only the port is invalid here, yet the server text must come back trimmed too, so the
    // trimming of both fields comes before the refusal.
    Text(page, EmailSendId::Port)->ChangeValue(" 0 ");
    Text(page, EmailSendId::Service)->ChangeValue("  smtp.example.org ");
    EXPECT_FALSE(page->Apply());
    EXPECT_EQ(Text(page, EmailSendId::Port)->GetValue(), "0");
    EXPECT_EQ(Text(page, EmailSendId::Service)->GetValue(), "smtp.example.org");
}

TEST_F(EmailSendPageTest, LabelsLimitsAndTheMaskedPassword)
{
    emailsend* page = Page();
    EXPECT_EQ(page->m_Title, "emailsend");
    EXPECT_EQ(page->ReceiverBox()->GetLabel(), "Max 4 emails to...");
    EXPECT_EQ(page->FootBox()->GetLabel(), "email foot signature block(199 bytes max).");
    EXPECT_TRUE(Text(page, EmailSendId::Password)->HasFlag(wxTE_PASSWORD));
    EXPECT_FALSE(Text(page, EmailSendId::Password)->CanCopy());

    struct Limit {
        int id;
        long chars;
    };
    // A text limit is one less than the length of its field, leaving room for a terminator: 31 of
    // 32, 15 of 16, 199 of 200. Typing 250 characters overshoots each limit, so the last position
    // shows where input stopped.
    for (const Limit& l : {Limit{EmailSendId::Service, 31}, Limit{EmailSendId::Name, 31},
                           Limit{EmailSendId::From, 31}, Limit{EmailSendId::Password, 15},
                           Limit{EmailSendId::Foot, 199}, Limit{EmailSendId::Port, 40}}) {
        SCOPED_TRACE(l.id);
        wxTextCtrl* text = Text(page, l.id);
        Type(text, 250);
        EXPECT_EQ(text->GetLastPosition(), l.chars);
    }

    // A model of other lengths, and one asking for more than the fields hold.
    page->Destroy();
    // Lengths from the model count the terminator, so lenService=11 allows 10 characters and
    // lenFoot=51 allows 50. Values above the stored layout are capped: toCount=9 gives 6
    // receivers, and lenPassword=40 still gives 15 characters.
    page = Page("[EMAIL]\nlenService=11\nlenFoot=51\ntoCount=9\nlenPassword=40\n");
    EXPECT_EQ(page->ReceiverBox()->GetLabel(), "Max 6 emails to...");
    EXPECT_EQ(page->FootBox()->GetLabel(), "email foot signature block(50 bytes max).");
    for (const Limit& l : {Limit{EmailSendId::Service, 10}, Limit{EmailSendId::Password, 15}}) {
        wxTextCtrl* text = Text(page, l.id);
        Type(text, 60);
        EXPECT_EQ(text->GetLastPosition(), l.chars);
    }
}

// The footer text is set past the typing limit, so Apply itself has to cut it. 150 characters go
// in and 100 come back, at two bytes each, which fills the 200 bytes exactly. A cut in the middle
// of a character would spoil the last one on reload.
TEST_F(EmailSendPageTest, EmptyAccountTextsTheFooterCutAndTheApplyButton)
{
    emailsend* page = ValidPage();
    EXPECT_TRUE(Text(page, EmailSendId::Password)->GetValue().empty());
    Text(page, EmailSendId::Name)->ChangeValue("");
    Text(page, EmailSendId::Password)->ChangeValue("");
    wxString chinese;
    for (int i = 0; i < 150; ++i)
        chinese += wxString::FromUTF8("签");
    Text(page, EmailSendId::Foot)->ChangeValue(chinese);
    ASSERT_TRUE(page->Apply());
    const std::string blocks = Blocks();
    // The 48 bytes span the name (32) and the password (16). Both must be zero throughout, so an
    // empty text leaves no old bytes behind.
    EXPECT_EQ(blocks.substr(EmailSendOfs::Name, 48), std::string(48, '\0'));
    const std::string foot = blocks.substr(EmailSend_Bytes, EmailFoot_Bytes);
    // The full field has no terminator, so a reader must stop at the field length and not search
    // for a zero byte.
    EXPECT_EQ(foot.find('\0'), std::string::npos);
    page->LoadFromDoc();
    EXPECT_EQ(Text(page, EmailSendId::Foot)->GetValue(), chinese.Left(100));

    // Apply clears the button, a reload leaves it clear, one character sets it.
    Text(page, EmailSendId::Name)->WriteText("u");
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    Click(page, wxID_APPLY);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    page->LoadFromDoc();
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    EXPECT_EQ(Text(page, EmailSendId::Name)->GetValue(), "u");
    Text(page, EmailSendId::Foot)->WriteText("x");
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
}

TEST_F(EmailSendPageTest, ReceiversOfTheBlockAndTheirSorting)
{
    emailsend* page = Page();
    StoreReceivers({Receiver("c@x.y", 1), Receiver("a@x.y", 3, 10, 1), Receiver("b@x.y", 1, 0, 0x102),
                    Receiver("a@x.y", 4)},
                   4);
    page->LoadFromDoc();
    EmailToList* list = page->List();
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetColumnCount(), 4);
    const std::vector<wxString> titles = {"to address", "es8-edlog16", "trigger mode", "time"};
    for (int c = 0; c < 4; ++c) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, item);
        EXPECT_EQ(item.GetText(), titles[static_cast<size_t>(c)]);
    }
    // Bit n of the event mask appears as the n-th digit from the left, counted from 0, with bits 0
    // to 7 before the dash. Mask 1 sets the first digit; 0x102 sets bits 1 and 8, so the second
    // digit and the first one after the dash are 1.
    EXPECT_EQ(Column(list, 1)[1], "1000 0000 - 0000 0000 0000 0000");
    EXPECT_EQ(Column(list, 1)[2], "0100 0000 - 1000 0000 0000 0000");
    EXPECT_EQ(Column(list, 2), (std::vector<wxString>{"ExTrigger", "Hour_Ex", "ExTrigger", "<Unknown>"}));
    EXPECT_EQ(Column(list, 3)[1], "10");

    // The events and time columns sort nothing and leave the page unmodified.
    ColClick(list, EmailToList::ColEvents);
    ColClick(list, EmailToList::ColTime);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"c@x.y", "a@x.y", "b@x.y", "a@x.y"}));

    ColClick(list, EmailToList::ColAddress);
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"a@x.y", "a@x.y", "b@x.y", "c@x.y"}));
    EXPECT_EQ(Column(list, 2)[0], "Hour_Ex"); // equal keys keep their order
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    // A second click on the same column turns the direction round. Equal addresses still keep
    // their order, so this is a stable descending sort and not a reversal of the rows: Hour_Ex
    // stays ahead of <Unknown>.
    ColClick(list, EmailToList::ColAddress);
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"c@x.y", "b@x.y", "a@x.y", "a@x.y"}));
    EXPECT_EQ(Column(list, 2)[2], "Hour_Ex");
    // The direction carries over to the trigger column: descending.
    ColClick(list, EmailToList::ColTrigger);
    EXPECT_EQ(Column(list, 2), (std::vector<wxString>{"<Unknown>", "Hour_Ex", "ExTrigger", "ExTrigger"}));
    EXPECT_EQ(Column(list, 0)[2], "c@x.y");
    ASSERT_TRUE(page->Apply());
    // Apply stores the rows in the order shown. The first record starts at byte 2 with its
    // trigger, now 4, and its address lies 8 bytes further on.
    const std::string to = Blocks().substr(EmailSend_Bytes + EmailFoot_Bytes);
    EXPECT_EQ(to[0], 4);
    EXPECT_EQ(std::string(to.c_str() + 2 + 8), "a@x.y");
    EXPECT_EQ(to[2], 4);
}

// The stored count of 9 is more than the block can hold, so loading takes the six records that fit
// and logs one line naming that number. Six is also above the four the page normally offers; the
// surplus must survive a load and an Apply, or opening the page would lose receivers.
TEST_F(EmailSendPageTest, MoreStoredReceiversThanTheModelTakesAreKept)
{
    emailsend* page = Page();
    std::vector<_str_eMailTox1> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(Receiver(wxString::Format("r%d@x.y", i).utf8_str(), 1));
    StoreReceivers(six, 9);
    testutil::LogRecorder log;
    page->LoadFromDoc();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("6"), wxString::npos);
    EXPECT_EQ(page->List()->GetItemCount(), 6);
    Text(page, EmailSendId::Service)->ChangeValue("smtp.example.org");
    Text(page, EmailSendId::From)->ChangeValue("a@b.c");
    ASSERT_TRUE(page->Apply());
    const std::string to = Blocks().substr(EmailSend_Bytes + EmailFoot_Bytes);
    EXPECT_EQ(to[0], 6);
    // The sixth record starts at 2 + 5 * 40 = 202 and its address at 210.
    EXPECT_EQ(std::string(to.c_str() + 2 + 5 * 40 + 8), "r5@x.y");
}

TEST_F(EmailSendPageTest, PageCopyLeavesThePasswordOut)
{
    emailsend* page = ValidPage();
    Text(page, EmailSendId::Password)->ChangeValue("secret1");
    Text(page, EmailSendId::Foot)->ChangeValue("foot one");
    ASSERT_TRUE(page->Apply());
    // Stored after Apply, because Apply would write the page's own receiver rows over this block.
    // The page is not reloaded, yet the copied record below must match the stored bytes.
    StoreReceivers({Receiver("a@x.y", 1)}, 1);
    const std::string copied = Blocks();
    Click(page, wxID_COPY);
    EXPECT_TRUE(page->CanPaste());
    std::string record;
    ASSERT_EQ(PrivateClip_Get(PageClip_EmailFormat, record), PrivateClipFetch::Fetched);
    // An 8-byte head plus the three blocks: 8 + 114 + 200 + 242 = 564. Each offset in the record
    // is therefore the offset in Blocks() plus 8, as with 122 for the footer at 114.
    ASSERT_EQ(record.size(), 564u);
    EXPECT_EQ(record.substr(8, EmailSendOfs::Password), copied.substr(0, EmailSendOfs::Password));
    // The password's 16 bytes stay in the record as zeros, so the fields behind it keep their
    // offsets. The later search for the text makes sure it is nowhere else in the record.
    EXPECT_EQ(record.substr(8 + EmailSendOfs::Password, 16), std::string(16, '\0'));
    EXPECT_EQ(record.substr(122, 200), copied.substr(114, 200));
    EXPECT_EQ(record.substr(322, 242), copied.substr(314, 242));
    EXPECT_EQ(record.find("secret1"), std::string::npos);

    // Another account with its own password takes the copy but keeps its password.
    Text(page, EmailSendId::Service)->ChangeValue("other.example.org");
    Text(page, EmailSendId::Password)->ChangeValue("mine22");
    Text(page, EmailSendId::Foot)->ChangeValue("foot two");
    ASSERT_TRUE(page->Apply());
    // The receivers are emptied and reloaded so that the one row seen after the paste can come
    // only from the clipboard.
    StoreReceivers({}, 0);
    page->LoadFromDoc();
    // With the flag cleared first, an enabled Apply button proves that the paste itself marks the
    // page as modified.
    page->m_Flags &= ~WidgetsPage_Modified;
    Click(page, wxID_PASTE);
    EXPECT_EQ(Text(page, EmailSendId::Service)->GetValue(), "smtp.example.org");
    EXPECT_EQ(Text(page, EmailSendId::Password)->GetValue(), "mine22");
    EXPECT_EQ(Text(page, EmailSendId::Foot)->GetValue(), "foot one");
    EXPECT_EQ(page->List()->GetItemCount(), 1);
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    // The paste writes the live image at once, without an Apply. The result equals the copied
    // blocks except for the 16 password bytes, which are the target's own: six characters and ten
    // zeros.
    std::string expected = copied;
    std::memcpy(&expected[EmailSendOfs::Password], "mine22\0\0\0\0\0\0\0\0\0\0", 16);
    EXPECT_EQ(Blocks(), expected);
}

namespace {

// The event carries a key code but no row, so the list must work out from its own state which row
// a key such as Delete or F3 applies to.
void Key(EmailToList* list, int code)
{
    wxListEvent event(wxEVT_LIST_KEY_DOWN, list->GetId());
    event.SetEventObject(list);
    event.m_code = code;
    list->ProcessWindowEvent(event);
    guitest::Yield();
}

void Menu(EmailToList* list, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(list);
    list->ProcessWindowEvent(event);
    guitest::Yield();
}

// Leaves exactly the given rows selected. The state mask names only the selected bit, so the
// focused row does not change.
void SelectReceivers(EmailToList* list, std::initializer_list<long> rows)
{
    for (long i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    for (long row : rows)
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// Builds a new menu on each call, so the answer reflects the selection, current row and clipboard
// at that moment. The menu is never shown.
bool ReceiverMenuEnabled(EmailToList* list, int id)
{
    wxMenu menu;
    list->BuildMenu(menu);
    return menu.IsEnabled(id);
}

const std::vector<_str_eMailTox1> kFour = {Receiver("r0@x.y", 1), Receiver("r1@x.y", 1), Receiver("r2@x.y", 1),
                                           Receiver("r3@x.y", 1)};

} // namespace

// A row is copied first, so that Paste is off because the list is full and not because the
// clipboard is empty. F2 then asks with a message box, and none of its three answers may add a row
// or mark the page as modified.
TEST_F(EmailSendPageTest, AFullListRefusesAddAndPaste)
{
    emailsend* page = Page();
    StoreReceivers(kFour, 4);
    page->LoadFromDoc();
    EmailToList* list = page->List();
    SelectReceivers(list, {0});
    Menu(list, wxID_COPY);
    ASSERT_TRUE(PrivateClip_Has(EmailTo_ClipFormat));
    EXPECT_FALSE(ReceiverMenuEnabled(list, EmailToListId::Add));
    EXPECT_FALSE(ReceiverMenuEnabled(list, wxID_PASTE));
    EXPECT_FALSE(ReceiverMenuEnabled(list, EmailToListId::ClearAll));
    EXPECT_FALSE(ReceiverMenuEnabled(list, EmailToListId::Sort));

    for (int answer : {wxID_YES, wxID_NO, wxID_CANCEL}) {
        ScriptedDialogs dialogs;
        wxString message;
        long style = 0;
        // The callback runs while the Key call below is blocked in the message box, so capturing
        // the locals of this loop pass by reference works. The value returned becomes the answer
        // of the box.
        dialogs.Then([&](wxDialog* d) {
            auto* box = dynamic_cast<wxMessageDialog*>(d);
            if (box) {
                message = box->GetMessage();
                style = box->GetMessageDialogStyle();
            }
            return answer;
        });
        Key(list, WXK_F2);
        ASSERT_EQ(dialogs.Shown(), 1);
        EXPECT_EQ(dialogs.titles[0], "Confirm");
        EXPECT_EQ(message, "m_ArrayOfEmailTO Max Count:4, remain:0");
        EXPECT_EQ(style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
        EXPECT_EQ(list->GetItemCount(), 4);
        EXPECT_FALSE(Enabled(page, wxID_APPLY));
    }
}

// One list goes through the whole sequence, so each step relies on the rows and the clipboard left
// by the step before.
TEST_F(EmailSendPageTest, ReceiverListDeleteCutCopyAndPaste)
{
    emailsend* page = Page();
    StoreReceivers(kFour, 4);
    page->LoadFromDoc();
    EmailToList* list = page->List();

    // No current row: Edit and Delete are off; a stale row is checked against the vector.
    list->SetCurrentRow(-1);
    EXPECT_FALSE(ReceiverMenuEnabled(list, EmailToListId::Edit));
    EXPECT_FALSE(ReceiverMenuEnabled(list, EmailToListId::Delete));
    list->SetCurrentRow(7);
    EXPECT_FALSE(ReceiverMenuEnabled(list, EmailToListId::Delete));
    Menu(list, EmailToListId::Delete);
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // Copy three, delete two (menu and Delete key), paste: two fit, the third is dropped.
    SelectReceivers(list, {0, 1, 2});
    EXPECT_TRUE(ReceiverMenuEnabled(list, wxID_COPY));
    Menu(list, wxID_COPY);
    // The menu's Delete works on the current row, not on the selection: rows 0 to 2 are selected,
    // but only r3 goes. The Delete key then removes the focused row 0 alone, leaving r1 and r2.
    list->SetCurrentRow(3);
    EXPECT_TRUE(ReceiverMenuEnabled(list, EmailToListId::Delete));
    Menu(list, EmailToListId::Delete);
    list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    Key(list, WXK_DELETE);
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"r1@x.y", "r2@x.y"}));
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    EXPECT_TRUE(ReceiverMenuEnabled(list, wxID_PASTE));
    Menu(list, wxID_PASTE);
    // Pasted rows go to the end in the order they were copied, and duplicates are allowed: r1 now
    // appears twice. With two places free out of four, r0 and r1 fit and r2 is dropped.
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"r1@x.y", "r2@x.y", "r0@x.y", "r1@x.y"}));
    EXPECT_EQ(page->Receivers().size(), 4u);

    // Cutting rows 1 and 3 removes exactly those.
    SelectReceivers(list, {1, 3});
    Menu(list, wxID_CUT);
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"r1@x.y", "r0@x.y"}));
    std::string record;
    ASSERT_EQ(PrivateClip_Get(EmailTo_ClipFormat, record), PrivateClipFetch::Fetched);
    // A 12-byte head followed by the two cut records of 40 bytes.
    EXPECT_EQ(record.size(), 12u + 80u);

    // A record whose head does not match its size changes nothing.
    record[4] = 13;
    ASSERT_TRUE(PrivateClip_Put(EmailTo_ClipFormat, record));
    Menu(list, wxID_PASTE);
    EXPECT_EQ(list->GetItemCount(), 2);

    // Nothing selected: Cut and Copy are off; rows the page applies are the list's.
    SelectReceivers(list, {});
    EXPECT_FALSE(ReceiverMenuEnabled(list, wxID_CUT));
    EXPECT_FALSE(ReceiverMenuEnabled(list, wxID_COPY));
    Text(page, EmailSendId::Service)->ChangeValue("smtp.example.org");
    Text(page, EmailSendId::From)->ChangeValue("a@b.c");
    ASSERT_TRUE(page->Apply());
    const std::string to = Blocks().substr(EmailSend_Bytes + EmailFoot_Bytes);
    EXPECT_EQ(to[0], 2);
    EXPECT_EQ(std::string(to.c_str() + 2 + 40 + 8), "r0@x.y");
    // The block is written whole: the four unused places after the two records, 4 * 40 = 160
    // bytes, must be zero although they held receivers before.
    EXPECT_EQ(to.substr(2 + 80), std::string(160, '\0'));
}

namespace {

std::vector<wxString> ListRow(wxListCtrl* list, long row)
{
    std::vector<wxString> texts;
    for (int col = 0; col < list->GetColumnCount(); ++col)
        texts.push_back(list->GetItemText(row, col));
    return texts;
}

void Activate(EmailToList* list, long row)
{
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    event.SetEventObject(list);
    event.m_itemIndex = row;
    list->ProcessWindowEvent(event);
    guitest::Yield();
}

// Runs `action` in the receiver dialog the next list command opens.
void InDialog(const std::function<void(dlg_emailrecive*)>& action)
{
    guitest::WhenModal<dlg_emailrecive>(action);
}

// A list whose popup is looked at instead of shown.
class WatchedList : public EmailToList
{
public:
    using EmailToList::EmailToList;
    int shown = 0;
    bool add = false, edit = false, remove = false;

protected:
    void ShowMenu(wxMenu& menu, const wxPoint&) override
    {
        ++shown;
        add = menu.IsEnabled(EmailToListId::Add);
        edit = menu.IsEnabled(EmailToListId::Edit);
        remove = menu.IsEnabled(EmailToListId::Delete);
    }
};

} // namespace

// Covers the three ways a receiver dialog can end without a result, then an Add and an Edit that
// are accepted. The unchanged cases come first, because they compare against the row as it was
// loaded.
TEST_F(EmailSendPageTest, AddAndEditThroughTheReceiverDialog)
{
    emailsend* page = Page();
    StoreReceivers({Receiver("r0@x.y", 2, 30, 1)}, 1);
    page->LoadFromDoc();
    EmailToList* list = page->List();
    const std::vector<wxString> row0 = ListRow(list, 0);
    // The raw bytes are kept beside the shown texts, so a change in a part of the record that no
    // column displays is noticed too.
    const std::string record0 = Bytes(page->Receivers()[0]);
    EXPECT_EQ(row0, (std::vector<wxString>{"r0@x.y", "1000 0000 - 0000 0000 0000 0000", "Minute_Ex", "30"}));

    // Edits ended by Cancel, by closing the window, and by Cancel after an OK
    // whose address was refused leave the row's record and text as they were.
    const std::vector<std::function<void(dlg_emailrecive*)>> ends = {
        [](dlg_emailrecive* d) { Click(d, wxID_CANCEL); },
        [](dlg_emailrecive* d) { d->Close(); },
        [](dlg_emailrecive* d) {
            d->AddressText()->ChangeValue("no address");
            Click(d, wxID_OK);
            guitest::Yield(30);
            // A refused address must keep the dialog open with the other edits in it. The Cancel
            // that follows must still discard them all.
            EXPECT_TRUE(d->IsModal());
            Click(d, wxID_CANCEL);
        },
    };
    for (size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(i);
        InDialog([&, i](dlg_emailrecive* d) {
            EXPECT_EQ(d->GetParent(), list);
            EXPECT_EQ(d->GetId(), DlgEmailReceiveId::Dialog);
            EXPECT_EQ(d->GetTitle(), "email receive");
            EXPECT_EQ(d->AddressText()->GetValue(), "r0@x.y");
            EXPECT_EQ(d->TimeSpin()->GetValue(), 30);
            // Address, events, trigger and time are all changed before the dialog is ended, so a
            // dialog that wrote any of them directly into the row's record would be caught.
            d->AddressText()->ChangeValue("changed@x.y");
            d->EventBox(1)->SetValue(true);
            eventpage::Pick(d->TriggerChoice(), 3);
            d->TimeSpin()->SetValue(500);
            ends[i](d);
        });
        Activate(list, 0);
        EXPECT_EQ(ListRow(list, 0), row0);
        EXPECT_EQ(Bytes(page->Receivers()[0]), record0);
        EXPECT_FALSE(Enabled(page, wxID_APPLY));
    }

    // F2 opens the dialog on a zero record; OK appends the receiver.
    InDialog([](dlg_emailrecive* d) {
        EXPECT_EQ(d->AddressText()->GetValue(), "");
        EXPECT_EQ(d->TriggerChoice()->GetStringSelection(), "<None>");
        d->AddressText()->ChangeValue(" new@x.y ");
        eventpage::Pick(d->TriggerChoice(), 2);
        d->EventBox(8)->SetValue(true);
        Click(d, wxID_OK);
    });
    Key(list, WXK_F2);
    ASSERT_EQ(list->GetItemCount(), 2);
    // The address comes back without its blanks, and box 8 is the first digit after the dash. The
    // time was 0 in the new record and nobody set it; with trigger Minute_Ex it becomes 10.
    EXPECT_EQ(ListRow(list, 1), (std::vector<wxString>{"new@x.y", "0000 0000 - 1000 0000 0000 0000", "Minute_Ex", "10"}));
    EXPECT_TRUE(Enabled(page, wxID_APPLY));

    // F3 on the focused row, OK: the row takes the edit.
    list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    InDialog([](dlg_emailrecive* d) {
        d->AddressText()->ChangeValue("e@x.y");
        eventpage::Pick(d->TriggerChoice(), 1);
        Click(d, wxID_OK);
    });
    Key(list, WXK_F3);
    // Only the address and trigger were edited, yet the time falls from 30 to 0, because ExTrigger
    // carries none. The event mask stays as it was.
    EXPECT_EQ(ListRow(list, 0), (std::vector<wxString>{"e@x.y", "1000 0000 - 0000 0000 0000 0000", "ExTrigger", "0"}));
    EXPECT_EQ(page->Receivers()[0].triggerTime, 0);

    // A canceled Add appends nothing.
    InDialog([](dlg_emailrecive* d) {
        d->AddressText()->ChangeValue("other@x.y");
        Click(d, wxID_CANCEL);
    });
    Key(list, WXK_F2);
    EXPECT_EQ(list->GetItemCount(), 2);
}

// Uses real mouse input, because the row has to be found from the pointer position. The click on
// row 1 comes first, so the click below the rows must also reset the current row to -1 and not
// keep the 1.
TEST_F(EmailSendPageTest, RightClickBelowTheLastRowLeavesEditAndDeleteOff)
{
    Page();
    std::vector<_str_eMailTox1> receivers = {Receiver("r0@x.y", 1), Receiver("r1@x.y", 1)};
    // The list works on the vector through a pointer, so the vector must outlive it; the Destroy
    // at the end comes before the vector goes out of scope.
    auto* list = new WatchedList(&receivers, frame, wxID_ANY, wxPoint(0, 0), wxSize(500, 300));
    list->Raise();
    list->SetFocus();
    guitest::Yield(100);

    wxRect last;
    ASSERT_TRUE(list->GetItemRect(1, last));
    struct Case {
        wxPoint at;
        long row;
    };
    for (const Case& c : {Case{last.GetPosition() + wxPoint(20, last.height / 2), 1},
                          Case{wxPoint(20, last.GetBottom() + 40), -1}}) {
        SCOPED_TRACE(c.row);
        const int before = list->shown;
        wxUIActionSimulator mouse;
        mouse.MouseMove(list->ClientToScreen(c.at));
        EXPECT_TRUE(guitest::SettleInput(mouse));
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(guitest::SettleInput(mouse));
        ASSERT_EQ(list->shown, before + 1);
        EXPECT_EQ(list->CurrentRow(), c.row);
        EXPECT_TRUE(list->add);
        EXPECT_EQ(list->edit, c.row >= 0);
        EXPECT_EQ(list->remove, c.row >= 0);
    }
    list->Destroy();
}
