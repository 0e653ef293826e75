// The device dialog and the list's Add, Insert, Edit and Delete on real
// windows, through commands, keys and double-clicks.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "tests/common/ProgramCatalogue.h"
#include "tests/tools/gui/IOConfigGuiEnv.h"
#include "tools/gui/IOConfigIds.h"

using iogui::DialogDriver;
using iogui::ToolEnv;

namespace {

// Exercises the device dialog by itself, then the list commands that open it, first by direct
// calls and then by simulated keys and double-clicks. The list commands run the dialog modally and
// return when it has ended, so a test first arms the driver with an action that reads or changes
// the controls and presses a button. What the dialog showed is copied into a Shown, since the
// dialog is out of reach afterwards. ListEnv supplies the window, the opened file and the driver;
// KeyedList adds pointer and keyboard focus for simulated input.
void Choose(CIODeviceDlg& dlg, int selection)
{
    dlg.TypeChoice()->SetSelection(selection);
    // SetSelection sends no event, so the choice is announced by hand; without it the labels and
    // counts would stay those of the former type.
    wxCommandEvent e(wxEVT_CHOICE, IOConfigId::TypeChoice);
    e.SetInt(selection);
    e.SetEventObject(dlg.TypeChoice());
    dlg.TypeChoice()->GetEventHandler()->ProcessEvent(e);
}

// Plain copies of the control values, which stay readable after a modal dialog has gone.
struct Shown {
    int type, controller, scan;
    wxString ip;
    int startIn, inputs, startOut, outputs;
    wxString inLabel, outLabel;
};

Shown Read(const CIODeviceDlg& dlg)
{
    wxString ip;
    for (int i = 0; i < 4; ++i)
        ip += (i ? "." : "") + dlg.OctetBox(i)->GetValue();
    // Types count from 1 and selections from 0, so selection 1 is type 2. The values are listed in
    // the order of Shown's fields and must be kept in step with them.
    return {dlg.TypeChoice()->GetSelection() + 1, dlg.ControllerSpin()->GetValue(), dlg.ScanSpin()->GetValue(), ip,
            dlg.StartInputSpin()->GetValue(), dlg.InputCountSpin()->GetValue(), dlg.StartOutputSpin()->GetValue(),
            dlg.OutputCountSpin()->GetValue(), dlg.StartInputLabel()->GetLabel(), dlg.StartOutputLabel()->GetLabel()};
}

// A tool window with a file of two devices open, shown and raised.
struct ListEnv : ToolEnv {
    // Borrowed pointers: the windows belong to wxWidgets, and list goes away with frame.
    CIOConfigFrame* frame;
    CIODeviceList* list;
    DialogDriver driver;

    // The default text gives two rows of different types. An empty text opens no file and leaves
    // the list empty.
    explicit ListEnv(const std::string& text = "2,1,500,192.0.2.20,X16,16,Y0,8\n1,5,300,192.0.2.10,\n")
    {
        frame = Open();
        list = frame->GetList();
        if (!text.empty())
            frame->GetDocument()->OnOpenDocument(WriteFile("io.txt", text));
        frame->Raise();
        guitest::Yield(100);
    }
    // Sets the state of each row, so exactly one ends up selected whatever was selected before; a
    // row outside the list clears the selection. The mask limits the change to the selected state.
    void Select(long row)
    {
        for (long i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, i == row ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    CIODevice& Device(size_t i) { return *frame->GetDocument()->Devices().at(i); }
    wxString RowText(long row, int col) { return list->GetItemText(row, col); }
};

// Uses the dialog without a modal loop: it lives on the stack, its controls are set directly and
// OK is sent as an event, after which GetDevice holds the result.
TEST(IODeviceDlg, NewDeviceAndTypeChoice)
{
    ToolEnv env;
    CIOConfigFrame* frame = env.Open();
    CIODeviceDlg dlg(frame);
    EXPECT_EQ(dlg.GetTitle(), "Device Configuration");
    EXPECT_EQ(dlg.GetName(), "dialog");
    // This style keeps the dialog's command events from travelling on to the parent frame.
    EXPECT_TRUE(dlg.GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    ASSERT_EQ(dlg.TypeChoice()->GetCount(), 4u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(dlg.TypeChoice()->GetString(i), IODevice_TypeName(static_cast<int>(i) + 1));
    const Shown s = Read(dlg);
    EXPECT_EQ(s.type, 2);
    EXPECT_EQ(s.controller, 1);
    EXPECT_FALSE(dlg.ControllerSpin()->IsEnabled());
    EXPECT_EQ(s.scan, 200);
    EXPECT_EQ(s.ip, "127.0.0.1");
    EXPECT_EQ(s.startIn, 0);
    EXPECT_EQ(s.inputs, 8);
    EXPECT_EQ(s.startOut, 0);
    EXPECT_EQ(s.outputs, 8);
    EXPECT_EQ(s.inLabel, "Starting Logical Input: X?");
    EXPECT_EQ(s.outLabel, "Starting Logical Output: Y?");
    EXPECT_EQ(dlg.ScanSpin()->GetMin(), 20);
    EXPECT_EQ(dlg.ScanSpin()->GetMax(), 10000);
    EXPECT_EQ(dlg.StartInputSpin()->GetMax(), 8000);
    EXPECT_EQ(dlg.InputCountSpin()->GetMax(), 255);

    // Selection 3 is type 4, an analogue one: the prefixes change to AI and AO and both counts
    // drop from 8 to 2.
    Choose(dlg, 3);
    EXPECT_EQ(dlg.StartInputLabel()->GetLabel(), "Starting Logical Input: AI?");
    EXPECT_EQ(dlg.StartOutputLabel()->GetLabel(), "Starting Logical Output: AO?");
    EXPECT_EQ(dlg.InputCountSpin()->GetValue(), 2);
    EXPECT_EQ(dlg.OutputCountSpin()->GetValue(), 2);
    Choose(dlg, 0);
    EXPECT_EQ(dlg.StartInputLabel()->GetLabel(), "Starting Logical Input: X?");
    // The counts follow the type again instead of keeping the 2 from the choice before.
    EXPECT_EQ(dlg.InputCountSpin()->GetValue(), 8);
    EXPECT_EQ(dlg.OutputCountSpin()->GetValue(), 8);

    // OK reads the controls: octet texts are clamped, the type taken.
    dlg.OctetBox(0)->SetValue("300");
    dlg.OctetBox(1)->SetValue("x");
    dlg.OctetBox(2)->SetValue("-4");
    dlg.ScanSpin()->SetValue(750);
    dlg.StartOutputSpin()->SetValue(40);
    dlg.Show();
    guitest::Yield(50);
    guitest::SaveScreenshot(guitest::Capture(&dlg), "ioconfig_device_dialog");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dlg.GetEventHandler()->ProcessEvent(ok);
    const CIODevice& d = dlg.GetDevice();
    EXPECT_EQ(d.GetType(), IODEVICE_OpenController);
    // 300 is lowered to 255, "x" holds no number and gives 0, -4 is raised to 0, and the untouched
    // last box keeps its 1.
    EXPECT_EQ(d.GetIpText(), "255.0.0.1");
    EXPECT_EQ(d.GetScanInterval(), 750);
    EXPECT_EQ(d.GetStartOutput(), 40u);
    EXPECT_EQ(d.GetControllerNumber(), 1);
}

// Takes one list from empty to two devices and back. The scan interval of 300 given to the first
// device serves as its mark, so later steps can tell which device moved or stayed.
TEST(IODeviceList, AddInsertEditDelete)
{
    ListEnv env("");
    ASSERT_EQ(env.list->GetItemCount(), 0);
    // Insert on an empty list opens nothing.
    env.driver.Arm([](CIODeviceDlg& d) { DialogDriver::Press(d, wxID_CANCEL); });
    // The driver is armed although no dialog is expected: if one did open, it would be cancelled
    // and counted instead of holding up the test.
    env.list->InsertDevice();
    guitest::Yield(30);
    EXPECT_EQ(env.driver.Seen(), 0);
    // Stops the search, which would otherwise go on for up to 10 s and could act on a later
    // dialog.
    env.driver.Disarm();

    // Add shows the defaults; OK appends the row.
    Shown shown{};
    env.driver.Arm([&](CIODeviceDlg& d) {
        shown = Read(d);
        d.ScanSpin()->SetValue(300);
        DialogDriver::Press(d, wxID_OK);
    });
    // Returns after the dialog has ended, so shown is filled by the time it is checked.
    env.list->AddDevice();
    EXPECT_EQ(env.driver.Seen(), 1);
    EXPECT_EQ(shown.scan, 200);
    ASSERT_EQ(env.list->GetItemCount(), 1);
    EXPECT_EQ(env.RowText(0, 0), "Woodhead RJLnxx  TEN-888-R18-05");
    EXPECT_EQ(env.RowText(0, 3), "  8 Inputs, X0 - X7");
    EXPECT_EQ(env.Device(0).GetScanInterval(), 300);
    EXPECT_TRUE(env.frame->GetDocument()->IsModified());

    // Cancel adds nothing.
    env.driver.Arm([](CIODeviceDlg& d) { DialogDriver::Press(d, wxID_CANCEL); });
    env.list->AddDevice();
    EXPECT_EQ(env.list->GetItemCount(), 1);

    // Insert goes before the selected row.
    env.Select(0);
    env.driver.Arm([](CIODeviceDlg& d) {
        Choose(d, 3);
        DialogDriver::Press(d, wxID_OK);
    });
    env.list->InsertDevice();
    ASSERT_EQ(env.list->GetItemCount(), 2);
    EXPECT_EQ(env.RowText(0, 0), "Allen Bradley 1794-IF2XOF2I");
    EXPECT_EQ(env.RowText(0, 3), "  2 Inputs, AI0 - AI1");
    EXPECT_EQ(env.Device(0).GetType(), IODEVICE_AB_IF2XOF2I);
    // The first device has moved from index 0 to 1, which shows that the new one went in before
    // it.
    EXPECT_EQ(env.Device(1).GetScanInterval(), 300);

    // Delete the selected, then the last remaining device.
    env.frame->GetDocument()->Modify(false);
    env.Select(0);
    env.list->DeleteDevice();
    ASSERT_EQ(env.list->GetItemCount(), 1);
    EXPECT_EQ(env.Device(0).GetScanInterval(), 300);
    // Cleared between the two deletions, so the flag checked at the end comes from removing the
    // last device.
    env.frame->GetDocument()->Modify(false);
    env.Select(0);
    env.list->DeleteDevice();
    EXPECT_EQ(env.list->GetItemCount(), 0);
    EXPECT_TRUE(env.frame->GetDocument()->Devices().empty());
    EXPECT_TRUE(env.frame->GetDocument()->IsModified());

    // Without a selection nothing happens.
    env.frame->GetDocument()->Modify(false);
    env.list->DeleteDevice();
    // The driver's count runs through the whole test, so the check compares with its value at this
    // point, not with 0.
    const int seen = env.driver.Seen();
    env.driver.Arm([](CIODeviceDlg& d) { DialogDriver::Press(d, wxID_CANCEL); });
    env.list->EditDevice();
    guitest::Yield(30);
    EXPECT_EQ(env.driver.Seen(), seen);
    env.driver.Disarm();
    EXPECT_FALSE(env.frame->GetDocument()->IsModified());
}

// The second device starts at input 9000 and has 300 inputs, while the controls end at 8000 and
// 255. Writing back every control on OK would cut such values down, so a value may change only
// where its control was changed.
TEST(IODeviceList, EditKeepsWhatWasNotChanged)
{
    // A device with 16 inputs, and one whose values lie outside the dialog's ranges.
    ListEnv env("2,1,500,192.0.2.20,X16,16,Y0,8\n3,0,100,10.0.0.9,X9000,300,Y4,-2\n");
    ASSERT_EQ(env.list->GetItemCount(), 2);
    const std::vector<wxString> before = {env.RowText(0, 0), env.RowText(0, 1), env.RowText(0, 2),
                                          env.RowText(0, 3), env.RowText(0, 4)};
    env.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(env.frame->GetMenuBar()->IsEnabled(IOConfigId::Save));

    Shown shown{};
    env.Select(0);
    env.driver.Arm([&](CIODeviceDlg& d) {
        shown = Read(d);
        DialogDriver::Press(d, wxID_OK);
    });
    env.list->EditDevice();
    EXPECT_EQ(shown.inputs, 16);
    EXPECT_EQ(shown.startIn, 16);
    EXPECT_EQ(shown.scan, 500);
    EXPECT_EQ(shown.ip, "192.0.2.20");
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(env.RowText(0, c), before[c]);
    // OK marks the document modified even though the row reads as before; Save becomes available
    // with it.
    EXPECT_TRUE(env.frame->GetDocument()->IsModified());
    env.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(env.frame->GetMenuBar()->IsEnabled(IOConfigId::Save));

    // A copy taken before the edit, so the comparison below is with the old values and not with
    // the edited device itself.
    const CIODevice odd = env.Device(1);
    env.Select(1);
    env.driver.Arm([&](CIODeviceDlg& d) {
        shown = Read(d);
        DialogDriver::Press(d, wxID_OK);
    });
    env.list->EditDevice();
    EXPECT_EQ(shown.controller, 0);
    EXPECT_EQ(shown.scan, 100);
    // Compares the whole device, including the values that the controls cannot show; on failure
    // its file line is printed.
    EXPECT_TRUE(env.Device(1) == odd) << IOConfigFile_DeviceLine(env.Device(1));

    // A changed control is taken, the others stay.
    env.driver.Arm([&](CIODeviceDlg& d) {
        d.ScanSpin()->SetValue(20);
        d.OctetBox(3)->SetValue("77");
        DialogDriver::Press(d, wxID_OK);
    });
    // Row 1 is still selected from the edit before, so it is not selected again.
    env.list->EditDevice();
    EXPECT_EQ(env.Device(1).GetScanInterval(), 20);
    EXPECT_EQ(env.Device(1).GetIpText(), "10.0.0.77");
    // 300 and 9000 survive although two other controls were changed in the same dialog: what is
    // kept is decided value by value.
    EXPECT_EQ(env.Device(1).GetInputCount(), 300);
    EXPECT_EQ(env.Device(1).GetStartInput(), 9000u);
    EXPECT_EQ(env.Device(1).GetControllerNumber(), 0);
    EXPECT_EQ(env.RowText(1, 2), "10.0.0.77");
}

// Sends keys and clicks through the display's input, so focus and key handling are tested too,
// which direct calls to the list would skip.
class KeyedList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env_ = std::make_unique<ListEnv>();
        wxUIActionSimulator sim;
        // Without a window manager the keyboard follows the pointer.
        const wxRect r = env_->list->GetScreenRect();
        // The pointer goes to the middle of the list, 10 pixels above its lower edge. For a list
        // of 400 by 200 at (10, 50) that is (210, 240).
        sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height - 10));
        EXPECT_TRUE(guitest::SettleInput(sim));
        env_->list->SetFocus();
        guitest::Yield(100);
    }
    // The key's handler, with the dialog it may open, runs while the input settles, so the driver
    // must be armed before this is called.
    void Press(int key)
    {
        wxUIActionSimulator sim;
        sim.Char(key);
        // The pointer is sent to where it already is, so it stays over the list, which therefore
        // keeps the keyboard.
        sim.MouseMove(wxGetMousePosition());
        EXPECT_TRUE(guitest::SettleInput(sim));
    }
    std::unique_ptr<ListEnv> env_;
};

// The steps build on each other: two rows from the file, three after F2, four after Ins, and three
// again after Del.
TEST_F(KeyedList, KeysRunTheEditCommands)
{
    ListEnv& env = *env_;
    // Without the focus the keys would go elsewhere and the later failures would mislead, so the
    // test stops here.
    ASSERT_TRUE(env.list->HasFocus());
    // F2 adds.
    env.driver.Arm([](CIODeviceDlg& d) { DialogDriver::Press(d, wxID_OK); });
    Press(WXK_F2);
    EXPECT_EQ(env.driver.Seen(), 1);
    ASSERT_EQ(env.list->GetItemCount(), 3);

    // Ins inserts before the selected row.
    env.Select(1);
    env.driver.Arm([](CIODeviceDlg& d) {
        Choose(d, 2);
        DialogDriver::Press(d, wxID_OK);
    });
    Press(WXK_INSERT);
    ASSERT_EQ(env.list->GetItemCount(), 4);
    // Selection 2 is type 3, and its row took index 1, the place of the row that was selected.
    EXPECT_EQ(env.RowText(1, 0), "Allen Bradley 1794-IB10XOB6");

    // F3 edits the selected row.
    env.Select(0);
    Shown shown{};
    env.driver.Arm([&](CIODeviceDlg& d) {
        shown = Read(d);
        DialogDriver::Press(d, wxID_CANCEL);
    });
    Press(WXK_F3);
    // 16 inputs belong to the first device in the file, so the dialog was filled from the selected
    // row 0.
    EXPECT_EQ(shown.inputs, 16);

    // Del deletes it.
    env.Select(0);
    Press(WXK_DELETE);
    ASSERT_EQ(env.list->GetItemCount(), 3);
    // The inserted device moved up from index 1 to 0, which shows that the row above it was the
    // one deleted.
    EXPECT_EQ(env.RowText(0, 0), "Allen Bradley 1794-IB10XOB6");
}

// Double-clicks on the second row and then on the empty area, where the dialog must stay closed.
TEST_F(KeyedList, DoubleClickEditsARow)
{
    ListEnv& env = *env_;
    wxUIActionSimulator sim;
    wxRect row;
    ASSERT_TRUE(env.list->GetItemRect(1, row));
    Shown shown{};
    env.driver.Arm([&](CIODeviceDlg& d) {
        shown = Read(d);
        DialogDriver::Press(d, wxID_CANCEL);
    });
    // GetItemRect gives client coordinates while the simulator needs screen ones. The point lies
    // 20 pixels into the row at half its height; settling the move first makes sure the click
    // lands there.
    sim.MouseMove(env.list->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
    EXPECT_TRUE(guitest::SettleInput(sim));
    sim.MouseDblClick();
    EXPECT_TRUE(guitest::SettleInput(sim));
    EXPECT_EQ(env.driver.Seen(), 1);
    // Type 1 and controller 5 come from the file's second line, so the clicked row was opened.
    EXPECT_EQ(shown.type, 1);
    EXPECT_EQ(shown.controller, 5);

    // Below the rows nothing opens.
    env.driver.Arm([](CIODeviceDlg& d) { DialogDriver::Press(d, wxID_CANCEL); });
    // Row 1 is the last, so four row heights below its bottom edge there is nothing to hit.
    sim.MouseMove(env.list->ClientToScreen(wxPoint(20, row.GetBottom() + 4 * row.height)));
    EXPECT_TRUE(guitest::SettleInput(sim));
    sim.MouseDblClick();
    EXPECT_TRUE(guitest::SettleInput(sim));
    EXPECT_EQ(env.driver.Seen(), 1);
    env.driver.Disarm();
}

} // namespace

// In Chinese the list's headings, its inputs and outputs among them, are the
// program's Chinese texts.
TEST(IODeviceList, HeadingsInTheProgramsChinese)
{
    // Must exist before ListEnv, because the headings are translated when the list is created.
    // Declared first, it is also destroyed last.
    testutil::ProgramCatalogue chinese;
    // Without the catalogue the headings would stay English, so the test ends here with the reason
    // instead of five mismatches.
    ASSERT_TRUE(chinese.Loaded()) << "the program's catalogue is built by the target kavel_locale";
    ListEnv env;
    const char* const want[] = {"设备类型", "控制器", "IP地址", "输入", "输出"};
    ASSERT_EQ(env.list->GetColumnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(env.list->GetColumn(i, column));
        EXPECT_EQ(column.GetText(), wxString::FromUTF8(want[i])) << i;
    }
}
