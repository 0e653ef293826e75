// The tag grid on a real window: clipboard text through the test display's
// own clipboard (read and written with xclip), row deletion, read-only
// tables, row insertion, the popup menu, label clicks and label icons.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/stockitem.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "support/gui/grid/TagGrid.h"
#include "support/gui/images/ImageBitmaps.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/support/gui/RecordTable.h"

namespace {

// Records where the popup menu would open, and whether there would be one.
class ProbeGrid : public TagGrid
{
public:
    using TagGrid::TagGrid;
    using wxGrid::GetColLeft;
    using wxGrid::GetColRight;
    using wxGrid::GetRowTop;
    // One request for a popup; `menu` is false when CreatePopupMenu returned null.
    struct Popup {
        wxPoint at;
        bool menu;
    };
    std::vector<Popup> popups;
    void ShowPopupMenu(int x, int y) override
    {
        // Builds the menu the grid would show and deletes it at once. A menu really shown would
        // wait for the user and hold up the test. Deleting null is allowed, so a refused menu
        // needs no case of its own.
        wxMenu* menu = CreatePopupMenu();
        popups.push_back({wxPoint(x, y), menu != nullptr});
        delete menu;
    }
};

// Each test starts with 5 rows of 4 columns, of which rows 0 to 3 are records and row 4 is an
// entry row. A test that needs another shape, or a fresh table for each of its cases, calls Make
// again.
class TagGridTest : public ::testing::Test
{
protected:
    void SetUp() override { Make(5, 4, 4); }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield();
    }

    // Replaces the window with a new one. Destroy only schedules the deletion of a frame, so the
    // yield lets the old one go before the next is made. The old grid and table go with it: after
    // a second call, pointers copied from `grid` or `table` earlier are no longer valid.
    void Make(int rows, int cols, int records)
    {
        if (frame) {
            frame->Destroy();
            guitest::Yield();
        }
        frame = new wxFrame(nullptr, wxID_ANY, "tag grid", wxPoint(0, 0), wxSize(640, 360));
        grid = new ProbeGrid(frame);
        table = new RecordTable(rows, cols, records);
        // With true the grid owns the table and deletes it, so neither the tests nor TearDown may.
        grid->SetTable(table, true);
        // Keys and clicks go to the cells once they are on the screen.
        guitest::EventCounter painted(wxEVT_PAINT, grid->GetGridWindow());
        frame->Show();
        ASSERT_TRUE(painted.WaitForMoreThan(0)) << "the grid never showed";
    }

    static std::string ClipboardText()
    {
        // xclip is another process and gets the text by asking the clipboard's owner, which after
        // a copy is this program. Events must therefore be served while xclip runs, or it would
        // wait for an answer that cannot come.
        std::string out;
        EXPECT_EQ(guitest::RunPumping("xclip -o -selection clipboard", &out), 0);
        return out;
    }
    // The display's clipboard holds `text` once the program reads it from the
    // xclip that owns it (until then an earlier owner may still answer).
    static void SetClipboard(const std::string& text, const std::string& target = "UTF8_STRING")
    {
        // xclip stays in the background to serve the clipboard. Its output goes to /dev/null so
        // that it does not keep the caller's output open after the command is done.
        ASSERT_EQ(testutil::Run("xclip -i -selection clipboard -t " + target + " >/dev/null 2>&1",
                                nullptr, &text),
                  0);
        // Polled until true. A clipboard that cannot be opened yet just means another try. Text is
        // compared in full, since an earlier owner may offer text as well; for another target it
        // is enough that the format is on offer. The clipboard is closed before the result is
        // returned, so that the next Open can succeed.
        auto holds = [&] {
            if (!wxTheClipboard->Open())
                return false;
            bool same = false;
            if (target != "UTF8_STRING") {
                same = wxTheClipboard->IsSupported(wxDataFormat(target));
            } else if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
                wxTextDataObject data;
                same = wxTheClipboard->GetData(data) && data.GetText() == wxString::FromUTF8(text);
            }
            wxTheClipboard->Close();
            return same;
        };
        ASSERT_TRUE(guitest::YieldUntil(holds)) << "xclip never owned the clipboard";
    }
    // The key is pressed on the cells and handled: its release has come.
    void PressKey(int key, int modifiers = wxMOD_NONE)
    {
        wxUIActionSimulator sim;
        wxWindow* cells = grid->GetGridWindow();
        // The simulator works in screen coordinates, so the point in the cell window has to be
        // converted. The key is sent only after the pointer is reported there and the cells have
        // been given the focus.
        const wxPoint at = cells->ClientToScreen(wxPoint(5, 5));
        sim.MouseMove(at);
        ASSERT_TRUE(guitest::YieldUntil([&] { return wxGetMousePosition() == at; }));
        cells->SetFocus();
        guitest::Yield();
        // Created before the key is sent, so the release cannot slip by uncounted. The yield after
        // the wait lets work queued by the key finish before the test looks at the table.
        guitest::EventCounter released(wxEVT_KEY_UP);
        sim.Char(key, modifiers);
        ASSERT_TRUE(released.WaitForMoreThan(0)) << "the key never came";
        guitest::Yield();
    }

    wxFrame* frame = nullptr;
    ProbeGrid* grid = nullptr;
    RecordTable* table = nullptr;
};

// Lets a braced list stand inside EXPECT_EQ: the parentheses of the call protect its commas, which
// would otherwise split the macro's arguments.
std::vector<std::string> Rows(std::initializer_list<const char*> rows)
{
    return std::vector<std::string>(rows.begin(), rows.end());
}

} // namespace

TEST_F(TagGridTest, CopiesSelectionAsTabSeparatedText)
{
    struct Case {
        const char* name;
        std::set<int> clip;
        std::function<void(wxGrid*)> select;
        const char* expected;
    };
    // Two rules meet here. Whole rows are cut down to the clipboard columns, so rows 0 and 2 with
    // columns 1 and 3 give "r0c1, r0c3" and "r2c1, r2c3"; without clipboard columns each row still
    // gives its line end. A block is copied as it stands, unless it touches column 0: then it
    // counts as whole rows, and the block (3,0) to (4,1) yields column 3 although that lies
    // outside it. Row 4, an entry row, is copied like the others.
    const std::vector<Case> cases = {
        {"no selection: the current cell", {1, 3}, [](wxGrid* g) { g->SetGridCursor(1, 2); },
         "r1c2\r\n"},
        {"no selection, empty current cell",
         {1, 3},
         [](wxGrid* g) {
             g->SetGridCursor(1, 2);
             g->SetCellValue(1, 2, "");
         },
         "\r\n"},
        {"two whole rows, clipboard columns 1 and 3",
         {1, 3},
         [](wxGrid* g) {
             g->SelectRow(0);
             g->SelectRow(2, true);
         },
         "r0c1\tr0c3\r\nr2c1\tr2c3\r\n"},
        {"whole rows without clipboard columns",
         {},
         [](wxGrid* g) {
             g->SelectRow(0);
             g->SelectRow(1, true);
         },
         "\r\n\r\n"},
        {"2x2 block away from column 0 ignores clipboard columns",
         {1, 3},
         [](wxGrid* g) { g->SelectBlock(1, 1, 2, 2); },
         "r1c1\tr1c2\r\nr2c1\tr2c2\r\n"},
        {"block touching column 0 copies its rows",
         {1, 3},
         [](wxGrid* g) { g->SelectBlock(3, 0, 4, 1); },
         "r3c1\tr3c3\r\nr4c1\tr4c3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case, as a case may change cells: one of them empties cell (1, 2).
        Make(5, 4, 4);
        table->clipColumns = c.clip;
        c.select(grid);
        grid->CopySelection();
        EXPECT_EQ(ClipboardText(), c.expected);
    }
}

TEST_F(TagGridTest, CtrlCAndCtrlXReachTheGrid)
{
    table->clipColumns = {0, 1, 2, 3};
    // Sent as real key presses, so this covers the way from the keyboard to the grid and not just
    // the copying. All four columns are clipboard columns, which makes the whole row appear in the
    // text.
    grid->SelectRow(1);
    PressKey('C', wxMOD_CONTROL);
    EXPECT_EQ(ClipboardText(), "r1c0\tr1c1\tr1c2\tr1c3\r\n");
    EXPECT_EQ(grid->GetNumberRows(), 5);

    // Selecting without the second argument replaces the selection of row 1. The cut therefore
    // takes row 0 alone: 5 rows become 4 and the old row 1 moves up to index 0.
    grid->SelectRow(0);
    PressKey('X', wxMOD_CONTROL);
    EXPECT_EQ(ClipboardText(), "r0c0\tr0c1\tr0c2\tr0c3\r\n");
    EXPECT_EQ(grid->GetNumberRows(), 4);
    EXPECT_EQ(table->Dump()[0], "r1c0|r1c1|r1c2|r1c3");
}

TEST_F(TagGridTest, PastesClipboardTextFromTheCurrentCell)
{
    struct Case {
        const char* name;
        std::string text;
        std::set<int> clip;
        int row, col;
        std::vector<std::string> expected;
    };
    // Cells go to the clipboard columns from the cursor to the right: "A\tB" at column 1 with
    // columns 0, 1 and 3 puts A in column 1, passes over column 2 and puts B in column 3. Lines go
    // downwards and may end in \n or \r\n. Three lines from row 3 fill rows 3 and 4 and need a new
    // row 5, whose other cells are empty. A blank line takes no row, so y lands directly below x.
    const std::vector<Case> cases = {
        {"a column that is not a clipboard column is skipped", "A\tB", {0, 1, 3}, 0, 1,
         Rows({"r0c0|A|r0c2|B", "r1c0|r1c1|r1c2|r1c3", "r2c0|r2c1|r2c2|r2c3", "r3c0|r3c1|r3c2|r3c3",
               "r4c0|r4c1|r4c2|r4c3"})},
        {"a trailing TAB empties the next clipboard column", "A\t", {0, 1, 2, 3}, 1, 0,
         Rows({"r0c0|r0c1|r0c2|r0c3", "A||r1c2|r1c3", "r2c0|r2c1|r2c2|r2c3", "r3c0|r3c1|r3c2|r3c3",
               "r4c0|r4c1|r4c2|r4c3"})},
        {"three lines at the second-to-last row append one row", "a\nb\r\nc", {0, 1, 2, 3}, 3, 0,
         Rows({"r0c0|r0c1|r0c2|r0c3", "r1c0|r1c1|r1c2|r1c3", "r2c0|r2c1|r2c2|r2c3",
               "a|r3c1|r3c2|r3c3", "b|r4c1|r4c2|r4c3", "c|||"})},
        {"an empty line between two lines fills two rows", "x\r\n\r\ny\r\n", {0, 1, 2, 3}, 0, 0,
         Rows({"x|r0c1|r0c2|r0c3", "y|r1c1|r1c2|r1c3", "r2c0|r2c1|r2c2|r2c3", "r3c0|r3c1|r3c2|r3c3",
               "r4c0|r4c1|r4c2|r4c3"})},
        {"cells beyond the last column are dropped", "1\t2\t3\t4", {0, 1, 2, 3}, 4, 2,
         Rows({"r0c0|r0c1|r0c2|r0c3", "r1c0|r1c1|r1c2|r1c3", "r2c0|r2c1|r2c2|r2c3",
               "r3c0|r3c1|r3c2|r3c3", "r4c0|r4c1|1|2"})},
        {"Chinese text", "甲\t乙", {0, 1, 2, 3}, 2, 0,
         Rows({"r0c0|r0c1|r0c2|r0c3", "r1c0|r1c1|r1c2|r1c3", "甲|乙|r2c2|r2c3",
               "r3c0|r3c1|r3c2|r3c3", "r4c0|r4c1|r4c2|r4c3"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(5, 4, 4);
        table->clipColumns = c.clip;
        SetClipboard(c.text);
        // The cursor decides where the text lands, not the selected row. In the case that starts
        // at row 3, row 0 is selected and still keeps its texts.
        grid->SetGridCursor(c.row, c.col);
        grid->SelectRow(0); // a selection is dropped, not pasted into
        grid->PasteClipboard();
        EXPECT_EQ(table->Dump(), c.expected);
        EXPECT_FALSE(grid->IsSelection());
    }
}

TEST_F(TagGridTest, PasteWithoutTextOrOnReadOnlyTableChangesNothing)
{
    table->clipColumns = {0, 1, 2, 3};
    const std::vector<std::string> before = table->Dump();

    // Offers a picture format and no text. The bytes need not form a whole picture, since only the
    // offered format is waited for.
    SetClipboard("\x89PNG", "image/png");
    grid->SetGridCursor(0, 0);
    grid->PasteClipboard();
    EXPECT_EQ(table->Dump(), before);

    // Six lines for five rows, so a paste that went through would also change the number of rows.
    // The menu command and the key are both tried, as each is a way into the paste.
    SetClipboard("A\tB\nC\tD\nE\nF\nG\nH");
    table->readOnly = true;
    wxCommandEvent paste(wxEVT_MENU, wxID_PASTE);
    grid->ProcessWindowEvent(paste);
    PressKey('V', wxMOD_CONTROL);
    EXPECT_EQ(table->Dump(), before);
    // The unchanged dump alone would not show a write that put back the same text; the counter
    // does.
    EXPECT_EQ(table->setCalls, 0);

    // The same key with the same clipboard now works, which shows that the table's state stopped
    // the paste before and not a lost key press. Six lines from row 0 make the table grow from 5
    // rows to 6.
    table->readOnly = false;
    PressKey('V', wxMOD_CONTROL);
    EXPECT_EQ(table->Dump()[0], "A|B|r0c2|r0c3");
    EXPECT_EQ(grid->GetNumberRows(), 6);
}

TEST_F(TagGridTest, DeletesOnlySelectedRowsThatHoldRecords)
{
    Make(6, 2, 4); // rows 4 and 5 are entry rows
    // Rows 1, 3 and 4 are selected, but row 4 is an entry row and stays. The expected rows are
    // those with the old indices 0, 2, 4 and 5, so removing row 1 must not shift which row counts
    // as row 3. Of 4 records 2 remain.
    grid->SelectRow(1);
    grid->SelectRow(3, true);
    grid->SelectRow(4, true);
    grid->DeleteSelection();
    EXPECT_EQ(table->Dump(), Rows({"r0c0|r0c1", "r2c0|r2c1", "r4c0|r4c1", "r5c0|r5c1"}));
    EXPECT_EQ(table->GetRecordCount(), 2);
    EXPECT_EQ(table->setCalls, 0) << "no cell is emptied when rows were selected";

    // The Delete key deletes through the same path.
    grid->SelectRow(0);
    PressKey(WXK_DELETE);
    EXPECT_EQ(table->Dump(), Rows({"r2c0|r2c1", "r4c0|r4c1", "r5c0|r5c1"}));
}

TEST_F(TagGridTest, DeleteEmptiesCellsOfBlocksOrTheCurrentCell)
{
    // Without whole rows selected, deleting empties cells and keeps the rows: here the four cells
    // from (1,1) to (2,2). The selection is dropped too, so the next DeleteSelection falls back to
    // the current cell.
    grid->SelectBlock(1, 1, 2, 2);
    grid->DeleteSelection();
    EXPECT_EQ(table->Dump(), Rows({"r0c0|r0c1|r0c2|r0c3", "r1c0|||r1c3", "r2c0|||r2c3",
                                   "r3c0|r3c1|r3c2|r3c3", "r4c0|r4c1|r4c2|r4c3"}));
    EXPECT_FALSE(grid->IsSelection());

    // Row 4 is an entry row. That protects it from being removed but not from having a cell
    // emptied.
    grid->SetGridCursor(4, 3);
    grid->DeleteSelection();
    EXPECT_EQ(table->Dump()[4], "r4c0|r4c1|r4c2|");
    EXPECT_EQ(grid->GetNumberRows(), 5);
}

TEST_F(TagGridTest, ReadOnlyTableRefusesDeleteAndPopup)
{
    table->readOnly = true;
    const std::vector<std::string> before = table->Dump();
    grid->SelectRow(1);
    // Three ways to delete are tried on the read-only table: the menu command, the key and the
    // direct call. None of them may remove a row or write a cell.
    wxCommandEvent del(wxEVT_MENU, wxID_DELETE);
    grid->ProcessWindowEvent(del);
    PressKey(WXK_DELETE);
    grid->SetGridCursor(2, 2);
    grid->DeleteSelection();
    EXPECT_EQ(table->Dump(), before);
    EXPECT_EQ(table->setCalls, 0);
    EXPECT_EQ(grid->CreatePopupMenu(), nullptr);
}

TEST_F(TagGridTest, InsertsRowsAtTheCurrentRow)
{
    // The new row goes in front of the current one: row 1 is blank afterwards and the old row 1 is
    // found at index 2.
    grid->SetGridCursor(1, 0);
    wxCommandEvent one(wxEVT_MENU, TagGrid::ID_INSERT_ROW);
    grid->ProcessWindowEvent(one);
    ASSERT_EQ(grid->GetNumberRows(), 6);
    EXPECT_EQ(table->Dump()[1], "|||");
    EXPECT_EQ(table->Dump()[2], "r1c0|r1c1|r1c2|r1c3");

    // The row-count dialog: its texts and limits, then confirmed (10 rows) or cancelled.
    class CountDialog : public wxExpectModalBase<wxNumberEntryDialog, CountDialog>
    {
    public:
        explicit CountDialog(int answer) : answer_(answer) {}

    protected:
        // Called in place of showing the dialog, and its return value is what the code that opened
        // the dialog gets as the pressed button. The checks are EXPECTs because an ASSERT cannot
        // be used in a function that returns a value.
        int OnInvoked(wxNumberEntryDialog* dlg) const override
        {
            // These texts are compared letter by letter with the dialog's own, so a changed
            // wording there must be changed here too.
            EXPECT_EQ(dlg->GetTitle(), "inster mulit rows");
            EXPECT_NE(dlg->FindWindowByLabel("how much rows do yo inster"), nullptr);
            EXPECT_NE(dlg->FindWindowByLabel("rows"), nullptr);
            wxSpinCtrl* spin = nullptr;
            // Takes the first spin control among the dialog's children, found by its type. If
            // there is none, the test fails below instead of using a null pointer.
            for (wxWindow* w : dlg->GetChildren()) {
                if (!spin)
                    spin = dynamic_cast<wxSpinCtrl*>(w);
            }
            if (spin) {
                EXPECT_EQ(spin->GetValue(), 10);
                EXPECT_EQ(spin->GetMin(), 1);
                EXPECT_EQ(spin->GetMax(), 1000);
            } else {
                ADD_FAILURE() << "no spin control";
            }
            return answer_;
        }

    private:
        int answer_;
    };
    wxCommandEvent many(wxEVT_MENU, TagGrid::ID_INSERT_ROWS);
    // Cancelling must leave the 6 rows alone. The confirmed run then starts at row 0 and takes the
    // preset 10: 6 + 10 = 16 rows, with the old row 0 pushed to index 10.
    wxTEST_DIALOG(grid->ProcessWindowEvent(many), CountDialog(wxID_CANCEL));
    EXPECT_EQ(grid->GetNumberRows(), 6);
    grid->SetGridCursor(0, 0);
    wxTEST_DIALOG(grid->ProcessWindowEvent(many), CountDialog(wxID_OK));
    EXPECT_EQ(grid->GetNumberRows(), 16);
    EXPECT_EQ(table->Dump()[10], "r0c0|r0c1|r0c2|r0c3");
}

TEST_F(TagGridTest, PopupMenuEntries)
{
    // The caller owns the menu, since it is never attached to a window here.
    std::unique_ptr<wxMenu> menu(grid->CreatePopupMenu());
    ASSERT_TRUE(menu);
    // An id of wxID_ANY means that the item's id is not compared. For separators nothing but their
    // kind is checked, so their other fields are fillers.
    struct Entry {
        int id;
        const wchar_t* label;
        wxString help;
        bool bitmap;
    };
    const std::vector<Entry> entries = {
        {wxID_CUT, L"Cu&t(剪切)\tCtrl+X", L"剪切选定的内容到剪切板。", true},
        {wxID_COPY, L"&Copy(拷贝)\tCtrl+C", L"拷贝选定的内容到剪切板。", true},
        {wxID_PASTE, L"&Paste(粘贴)\tCtrl+V", L"粘贴剪切板内容到当前光标处。", true},
        {wxID_SELECTALL, L"&Select All(全选)\tCtrl+A", L"全部选择。", false},
        {wxID_SEPARATOR, L"", L"", false},
        {wxID_ANY, L"&Insert插入", L"", false},
        {wxID_SEPARATOR, L"", L"", false},
        // wx gives stock items without a help text its own.
        {wxID_DELETE, L"&Delete Selection(删除选定)\tDel", wxGetStockHelpString(wxID_DELETE), false},
    };
    // Fatal, because the loop below looks up an item for each expected position and uses it
    // without a null check.
    ASSERT_EQ(menu->GetMenuItemCount(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const wxMenuItem* item = menu->FindItemByPosition(i);
        if (entries[i].id == wxID_SEPARATOR) {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        if (entries[i].id != wxID_ANY) {
            EXPECT_EQ(item->GetId(), entries[i].id);
        }
        // GetItemLabel keeps the & marks and the key after the tab, so the shortcuts are checked
        // along with the words.
        EXPECT_EQ(item->GetItemLabel(), entries[i].label);
        EXPECT_EQ(item->GetHelp(), entries[i].help);
        EXPECT_EQ(item->GetBitmap().IsOk(), entries[i].bitmap);
    }
    // Position 5 counts the separator at 4: cut, copy, paste, select all, separator, insert.
    const wxMenu* insert = menu->FindItemByPosition(5)->GetSubMenu();
    ASSERT_TRUE(insert);
    ASSERT_EQ(insert->GetMenuItemCount(), 3u);
    EXPECT_EQ(insert->FindItemByPosition(0)->GetId(), TagGrid::ID_INSERT_ROW);
    EXPECT_EQ(insert->FindItemByPosition(0)->GetItemLabel(), L"&Row(行)");
    EXPECT_TRUE(insert->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(insert->FindItemByPosition(2)->GetId(), TagGrid::ID_INSERT_ROWS);
    EXPECT_EQ(insert->FindItemByPosition(2)->GetItemLabel(), L"&Rows 多行...");
}

TEST_F(TagGridTest, LabelAndCellClicksMoveTheCursorAndOpenThePopup)
{
    wxUIActionSimulator sim;
    // A click is over once the window has seen the button go up.
    auto click = [&](wxWindow* w, wxPoint at, int button) {
        const wxPoint screen = w->ClientToScreen(at);
        sim.MouseMove(screen);
        ASSERT_TRUE(guitest::YieldUntil([&] { return wxGetMousePosition() == screen; }));
        // Set up before the click, for the button and the window in question, so that the release
        // is sure to be counted.
        guitest::EventCounter up(button == wxMOUSE_BTN_RIGHT ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP, w);
        sim.MouseClick(button);
        ASSERT_TRUE(up.WaitForMoreThan(0)) << "the click never came";
        guitest::Yield();
    };
    // Half a row down, and 5 pixels in from a column's left edge, keep the clicks away from the
    // borders between labels, where wxGrid would start resizing.
    const int rowMid = grid->GetRowSize(0) / 2;
    const wxPoint row2(5, grid->GetRowTop(2) + rowMid);
    const wxPoint col3(grid->GetColLeft(3) + 5, grid->GetColLabelSize() / 2);

    grid->SelectBlock(1, 1, 2, 2);
    // A right click on the label of column 3 moves the cursor to the top cell of that column.
    click(grid->GetGridColLabelWindow(), col3, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(grid->GetGridCursorRow(), 0);
    EXPECT_EQ(grid->GetGridCursorCol(), 3);
    EXPECT_TRUE(grid->popups.empty()) << "no popup on a column label";

    // On a row label the cursor goes to column 0 and the whole row is selected, which is why cell
    // (2, 3) is asked for. The click was measured in the row label window, which begins below the
    // column labels; the popup position is relative to the whole grid and so is larger by their
    // height.
    click(grid->GetGridRowLabelWindow(), row2, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(grid->GetGridCursorRow(), 2);
    EXPECT_EQ(grid->GetGridCursorCol(), 0);
    EXPECT_TRUE(grid->IsInSelection(2, 3)) << "the row is selected";
    ASSERT_EQ(grid->popups.size(), 1u);
    EXPECT_TRUE(grid->popups[0].menu);
    EXPECT_EQ(grid->popups[0].at.y, row2.y + grid->GetColLabelSize());

    click(grid->GetGridWindow(), wxPoint(grid->GetColLeft(1) + 5, grid->GetRowTop(3) + rowMid),
          wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(grid->GetGridCursorRow(), 3);
    EXPECT_EQ(grid->GetGridCursorCol(), 1);
    ASSERT_EQ(grid->popups.size(), 2u);

    // The cursor stands at (3, 1) from the click before, so its arrival at (0, 3) can only come
    // from this one.
    click(grid->GetGridColLabelWindow(), col3, wxMOUSE_BTN_LEFT);
    EXPECT_EQ(grid->GetGridCursorRow(), 0);
    EXPECT_EQ(grid->GetGridCursorCol(), 3);

    // The grid still asks for a popup, so a third entry is recorded; it is the menu itself that is
    // null.
    table->readOnly = true;
    click(grid->GetGridWindow(), wxPoint(grid->GetColLeft(1) + 5, grid->GetRowTop(1) + rowMid),
          wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(grid->popups.size(), 3u);
    EXPECT_FALSE(grid->popups[2].menu) << "a read-only table gets no popup menu";
}

TEST_F(TagGridTest, NotifyChangedPostsToTheParent)
{
    int seen = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetString(), "");
        EXPECT_EQ(e.GetInt(), 0);
        ++seen;
    }, TagGrid::ID_CHANGED);
    // The event is put in the queue, so the handler on the frame runs only when events are served.
    // The count is therefore checked on both sides of the yield.
    grid->NotifyChanged();
    EXPECT_EQ(seen, 0) << "queued, not sent";
    guitest::Yield();
    EXPECT_EQ(seen, 1);
}

TEST_F(TagGridTest, ImportFileClearsAndLoadsThroughTheTable)
{
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFile(dir.file("tags.txt"), "a,b\nc,d\n"));
    // The five rows from SetUp are gone and two lines were loaded. Each line has two cells for
    // four columns, hence the two empty ones at the end.
    EXPECT_EQ(grid->ImportFile(dir.file("tags.txt").c_str()), 0);
    EXPECT_EQ(table->Dump(), Rows({"a|b||", "c|d||"}));
    EXPECT_EQ(grid->GetNumberRows(), 2);

    EXPECT_EQ(grid->ImportFile(dir.file("missing.txt").c_str()), -1);
    // Now the file exists, but LoadText answers -1 and ImportFile has to pass that on.
    table->hasLoader = false;
    EXPECT_EQ(grid->ImportFile(dir.file("tags.txt").c_str()), -1);
}

TEST_F(TagGridTest, ColumnLabelShowsItsIcon)
{
    // Column 0 carries picture 97 from the start; column 2 gets one here.
    grid->SetColLabelBitmap(myXpm_GetBitmap16(3), 2);
    EXPECT_TRUE(grid->GetColLabelBitmap(0).IsOk());
    EXPECT_FALSE(grid->GetColLabelBitmap(1).IsOk());
    guitest::EventCounter painted(wxEVT_PAINT, grid->GetGridColLabelWindow());
    grid->GetGridColLabelWindow()->Refresh();
    ASSERT_TRUE(painted.WaitForMoreThan(0));
    guitest::Yield();
    const wxImage labels = guitest::Capture(grid->GetGridColLabelWindow()).ConvertToImage();
    // Counts the pixels of exactly this colour in the label strip of one column, over its full
    // height.
    auto count = [&](int col, unsigned char r, unsigned char g, unsigned char b) {
        int n = 0;
        for (int x = grid->GetColLeft(col); x < grid->GetColRight(col); ++x)
            for (int y = 0; y < labels.GetHeight(); ++y)
                if (labels.GetRed(x, y) == r && labels.GetGreen(x, y) == g && labels.GetBlue(x, y) == b)
                    ++n;
        return n;
    };
    EXPECT_GT(count(0, 0xFF, 0xD7, 0x00), 10) << "the yellow of picture 97";
    // No yellow in column 1 shows that the picture stays within its own label.
    EXPECT_EQ(count(1, 0xFF, 0xD7, 0x00), 0);
    EXPECT_GT(count(2, 0x00, 0xA0, 0x00), 10) << "the green of picture 3";
    // Centred: x = left + (width - 16) / 2 - 1.
    auto firstGreen = [](const wxImage& img) {
        // Goes through the picture column by column, so the result is the smallest x with this
        // green. In the label image nothing left of column 2's picture may have that colour, or
        // the search would end too early.
        for (int x = 0; x < img.GetWidth(); ++x)
            for (int y = 0; y < img.GetHeight(); ++y)
                if (img.GetRed(x, y) == 0x00 && img.GetGreen(x, y) == 0xA0 && img.GetBlue(x, y) == 0)
                    return x;
        return -1;
    };
    // The green need not begin at the picture's left edge, so its offset within the picture is
    // measured and added. With a column 80 wide, the picture starts at left + (80 - 16) / 2 - 1 =
    // left + 31, and the first green pixel lies `inPicture` further right.
    const int inPicture = firstGreen(myXpm_GetBitmap16(3).ConvertToImage());
    ASSERT_GE(inPicture, 0);
    EXPECT_EQ(firstGreen(labels), grid->GetColLeft(2) + (grid->GetColSize(2) - 16) / 2 - 1 + inPicture);
}
