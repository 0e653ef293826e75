// The tool window on a real display: one window per main window, its menus,
// toolbar, list and update rules, the project link, and the close paths.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "tests/tools/gui/IOConfigGuiEnv.h"
#include "tools/gui/IOConfigIds.h"
#include "tools/gui/IOConfigImages.h"
#include "tools/ioconfig/IOConfigProject.h"

using iogui::DialogDriver;
using iogui::ToolEnv;

namespace {

// Drives the tool window on a display and checks its layout, menus, toolbar, command states,
// project link and ways of closing. Each test builds its own ToolEnv, whose Open() goes through
// the main window's slot and lets events run before it returns the frame. Commands go as events
// straight to the frame, while file choices and message answers come from queues that must be
// filled before the command that uses them. The document is often changed directly, so enabled
// states and rows follow only after UpdateUi or a slot refresh. wxWidgets finishes destroying
// top-level windows at idle time, hence the yields after closing.
const char* const TwoDevices = "# two devices\n"
                               "2,1,500,192.0.2.20,X16,16,Y0,8\n"
                               "1,5,300,192.0.2.10,\n";

// Runs the update handlers at once instead of waiting for idle time. Menu items and tools keep
// their former state until then, so call this after changing the document and before reading an
// enabled state.
void UpdateUi(CIOConfigFrame* frame)
{
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    frame->GetTools()->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
}

bool MenuEnabled(CIOConfigFrame* frame, int id)
{
    return frame->GetMenuBar()->IsEnabled(id);
}

// ProcessEvent runs the handler before it returns, so effects can be checked on the next line and
// scripted answers must already be queued. The event does not pass through the menu, so a disabled
// item does not stop it.
void Command(CIOConfigFrame* frame, int id)
{
    wxCommandEvent e(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(e);
}

// Reads the texts back from the control, so a test compares what is displayed and not what the
// document holds.
std::vector<wxString> Row(wxListCtrl* list, long row)
{
    std::vector<wxString> texts;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        texts.push_back(list->GetItemText(row, c));
    return texts;
}

// Opening the slot a second time must give back the same frame. The rest pins the window names,
// the layout and the column widths of a tool opened without a project.
TEST(IOConfigFrame, OneWindowWithItsParts)
{
    ToolEnv env;
    CIOConfigFrame* frame = env.Open();
    ASSERT_NE(frame, nullptr);
    env.main->slot.Open();
    EXPECT_EQ(env.main->slot.Frame(), frame);
    int tools = 0;
    // The slot knows one pointer and could not reveal a stray second window, so the frames are
    // counted in wxWidgets' own list of top-level windows.
    for (auto node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext())
        tools += dynamic_cast<CIOConfigFrame*>(node->GetData()) != nullptr;
    EXPECT_EQ(tools, 1);

    EXPECT_EQ(frame->GetParent(), env.main);
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetTitle(), "I/O Configuration");
    EXPECT_TRUE(frame->GetIcon().IsOk());
    EXPECT_EQ(frame->GetTools()->GetName(), "toolbar");
    EXPECT_EQ(frame->GetList()->GetName(), "listCtrl");
    EXPECT_EQ(frame->GetStatusBar()->GetName(), "status_line");
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 1);
    // No project: the document stays empty, without a name.
    EXPECT_EQ(frame->GetDocument()->GetFileName(), "");
    EXPECT_EQ(frame->GetList()->GetItemCount(), 0);

    // The frame treats the given title as a document name: empty gives the bare caption, other
    // text is appended after " - ". The caption before the first call is a different one.
    frame->SetTitle("");
    EXPECT_EQ(frame->GetTitle(), "Device Configuration");
    frame->SetTitle("io.txt *");
    EXPECT_EQ(frame->GetTitle(), "Device Configuration - io.txt *");

    // The toolbar sits on top across the client area, the list fills the rest.
    const wxSize client = frame->GetClientSize();
    const wxRect bar = frame->GetTools()->GetRect();
    const wxRect list = frame->GetList()->GetRect();
    EXPECT_EQ(bar.GetPosition(), wxPoint(0, 0));
    EXPECT_GE(bar.height, 15);
    EXPECT_EQ(bar.width, client.x);
    // With a client area 400 high and a bar of 30, the list must start at 30 and be 370 high: no
    // gap and no overlap.
    EXPECT_EQ(list.y, bar.height);
    EXPECT_EQ(list.height, client.y - bar.height);
    EXPECT_EQ(list.width, client.x);

    // Columns in multiples of the width of "W".
    wxClientDC dc(frame->GetList());
    // The widths depend on the font, so the text is measured in the list's own. If "W" is 10
    // pixels wide there, the Controller column must be 12 * 10 = 120.
    dc.SetFont(frame->GetList()->GetFont());
    const int w = dc.GetTextExtent("W").x;
    const std::pair<const char*, int> columns[] = {
        {"Device Type", 20}, {"Controller", 12}, {"IP Address", 18}, {"Inputs", 26}, {"Outputs", 26}};
    ASSERT_EQ(frame->GetList()->GetColumnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        wxListItem col;
        col.SetMask(wxLIST_MASK_TEXT);
        frame->GetList()->GetColumn(i, col);
        EXPECT_EQ(col.GetText(), columns[i].first);
        EXPECT_EQ(frame->GetList()->GetColumnWidth(i), columns[i].second * w) << i;
    }
    EXPECT_EQ(frame->GetList()->GetFont().GetPointSize(), 10);
}

// Pins the texts, shortcuts and order that users see. Menu help and toolbar tips are separate
// texts even for the same command, so they are listed in two tables.
TEST(IOConfigFrame, MenusToolsAndHelpTexts)
{
    ToolEnv env;
    CIOConfigFrame* frame = env.Open();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabelText(0), wxString::FromUTF8("File文件"));
    EXPECT_EQ(bar->GetMenuLabelText(1), wxString::FromUTF8("Edit编辑"));
    // An empty accel stands for an item without a shortcut.
    struct Item {
        int id;
        const char* label;
        const char* accel;
        const char* help;
    };
    const Item items[] = {
        {IOConfigId::New, "New新建", "Ctrl+N", "Create a new device configuration file."},
        {IOConfigId::Open, "Open打开", "Ctrl+O", "Open an exisiting device configuration file"},
        {IOConfigId::Close, "Close关闭", "", "Close an open device configuration file."},
        {IOConfigId::Save, "Save保存", "Ctrl+S", "Save the device configuration file."},
        {IOConfigId::SaveAs, "Save As另存为...", "", "Save the device configuration file with a new name."},
        {IOConfigId::SetActive, "Set Active Device Configuration组态生效", "",
         "Make the current Device Configuration the default for the Ladder project."},
        {IOConfigId::AddDevice, "Add Device加入设备", "F2", "Add a new device to the device list."},
        {IOConfigId::InsertDevice, "Insert Device插入设备", "Insert", "Insert a new device to the device list."},
        {IOConfigId::EditDevice, "Edit Device编辑设备", "F3", "Edit or make changes to the selected device."},
        {IOConfigId::DeleteDevice, "Delete Device删除设备", "Delete", "Remove a device from the list."},
    };
    for (const Item& it : items) {
        wxMenuItem* item = bar->FindItem(it.id);
        ASSERT_NE(item, nullptr) << it.id;
        EXPECT_EQ(item->GetItemLabelText(), wxString::FromUTF8(it.label)) << it.id;
        // GetAccel returns a new object that the caller owns, or null when the item has no
        // shortcut; the null case is compared as an empty string, and deleting null does nothing.
        wxAcceleratorEntry* accel = item->GetAccel();
        EXPECT_EQ(accel ? accel->ToString() : wxString(), it.accel) << it.id;
        delete accel;
        EXPECT_EQ(item->GetHelp(), it.help);

        // The help text shows in the status bar while the item is highlighted.
        wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, it.id, item->GetMenu());
        // The frame handles the highlight before ProcessEvent returns, so the status text can be
        // read without moving a pointer or yielding.
        frame->GetEventHandler()->ProcessEvent(highlight);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), it.help);
    }

    wxToolBar* tools = frame->GetTools();
    const std::pair<int, const char*> tips[] = {
        {IOConfigId::New, "Create a new Device Configuration File."},
        {IOConfigId::Open, "Open a existing Device Configuration File."},
        {IOConfigId::Save, "Save changes to the exisiting Device Configuration File."},
        {IOConfigId::AddDevice, "Add a new device to the I/O Configuration list"},
        {IOConfigId::InsertDevice, "Insert a device into the I/O Configuration list."},
        {IOConfigId::EditDevice, "Edit or make changes to the device."},
        {IOConfigId::DeleteDevice, "Remove a device from the list."},
    };
    // Separators count as tools: seven buttons and two separators make nine positions.
    ASSERT_EQ(tools->GetToolsCount(), 9u);
    const int order[] = {IOConfigId::New,       IOConfigId::Open,         IOConfigId::Save,
                         wxID_SEPARATOR,        IOConfigId::AddDevice,    IOConfigId::InsertDevice,
                         IOConfigId::EditDevice, wxID_SEPARATOR,          IOConfigId::DeleteDevice};
    for (size_t i = 0; i < 9; ++i) {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
        // A separator is recognised by its kind, not by its id; wxID_SEPARATOR in the table just
        // marks the place.
        if (order[i] == wxID_SEPARATOR)
            EXPECT_TRUE(tool->IsSeparator()) << i;
        else
            EXPECT_EQ(tool->GetId(), order[i]) << i;
    }
    for (auto [id, tip] : tips) {
        EXPECT_EQ(tools->GetToolShortHelp(id), tip);
        EXPECT_EQ(tools->GetToolLongHelp(id), "");
        const wxToolBarToolBase* tool = tools->FindById(id);
        EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(16, 15));
    }
    EXPECT_EQ(tools->GetMargins(), wxSize(2, 2));
    // Asks the image functions directly, so a wrong picture size shows up apart from what the
    // toolbar does with it.
    for (IOConfigPicture p : {IOConfigPicture::New, IOConfigPicture::Open, IOConfigPicture::Save, IOConfigPicture::Add,
                              IOConfigPicture::Insert, IOConfigPicture::Edit, IOConfigPicture::Delete})
        EXPECT_EQ(IOConfigImages_Bitmap(p).GetSize(), wxSize(16, 15));
    EXPECT_EQ(IOConfigImages_Icon().GetWidth(), 32);

    guitest::SaveScreenshot(guitest::Capture(frame), "ioconfig_frame");
}

// Follows one document through its states: untitled, modified, saved, made active, and found again
// through the project when the tool is reopened. The later steps rely on the path that the earlier
// ones stored in the project.
TEST(IOConfigFrame, ProjectLinkAndUpdateRules)
{
    ToolEnv env;
    // The project has to be there before the tool opens, since the frame picks its document on
    // opening: without a project the name stays empty, with one it becomes "Untitled.txt".
    env.OpenProject();
    CIOConfigFrame* frame = env.Open();
    CIOConfigDoc* doc = frame->GetDocument();
    // An empty project field starts a new document; Set Active waits for a save.
    EXPECT_EQ(doc->GetFileName(), "Untitled.txt");
    EXPECT_EQ(frame->GetTitle(), "Device Configuration - Untitled.txt");
    UpdateUi(frame);
    EXPECT_FALSE(MenuEnabled(frame, IOConfigId::SetActive));
    EXPECT_FALSE(MenuEnabled(frame, IOConfigId::Save));
    EXPECT_FALSE(frame->GetTools()->GetToolEnabled(IOConfigId::Save));

    // The device goes straight into the document, so Modify must be called by hand; Save follows
    // that flag, not the number of devices.
    doc->Devices().push_back(std::make_unique<CIODevice>());
    doc->Modify(true);
    UpdateUi(frame);
    EXPECT_TRUE(MenuEnabled(frame, IOConfigId::Save));
    EXPECT_TRUE(frame->GetTools()->GetToolEnabled(IOConfigId::Save));
    EXPECT_FALSE(MenuEnabled(frame, IOConfigId::SetActive));

    const std::string path = env.dir.file("plant.txt");
    // The answer lacks an extension on purpose: the document must end up as plant.txt. Saving an
    // untitled document asks for a name just as Save As does.
    env.chooser.answers.push_back(env.dir.file("plant"));
    Command(frame, IOConfigId::Save);
    ASSERT_EQ(env.chooser.asked.size(), 1u);
    EXPECT_EQ(env.chooser.asked[0], "save|Save as|Untitled.txt");
    EXPECT_EQ(doc->GetFileName(), wxString(path));
    EXPECT_EQ(frame->GetTitle(), "Device Configuration - plant.txt");
    UpdateUi(frame);
    EXPECT_TRUE(MenuEnabled(frame, IOConfigId::SetActive));
    EXPECT_FALSE(MenuEnabled(frame, IOConfigId::Save));

    // OpenProject cleared this flag and saving the device file must not set it, so the change seen
    // after the next command comes from Set Active.
    EXPECT_FALSE(env.project->IsModified());
    Command(frame, IOConfigId::SetActive);
    EXPECT_TRUE(env.project->IsModified());
    EXPECT_EQ(IOConfigProject_ActivePath(*env.project), wxString(path));

    // Opened again with that project, the tool opens the file.
    frame->Close();
    // Lets the deferred destruction finish. The old frame and doc pointers must not be used after
    // this; the frame is fetched again and asked for its document.
    guitest::Yield(50);
    EXPECT_EQ(env.main->slot.Frame(), nullptr);
    frame = env.Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDocument()->GetFileName(), wxString(path));
    EXPECT_EQ(frame->GetList()->GetItemCount(), 1);
    EXPECT_EQ(frame->GetTitle(), "Device Configuration - plant.txt");
    UpdateUi(frame);
    EXPECT_FALSE(MenuEnabled(frame, IOConfigId::Save));
    EXPECT_FALSE(frame->GetTools()->GetToolEnabled(IOConfigId::Save));

    // Without a project Set Active does nothing.
    env.main->project = nullptr;
    // Cleared again, because the earlier Set Active left it set and would hide an unwanted change
    // below.
    env.project->SetModified(false);
    const std::string other = env.WriteFile("other.txt", TwoDevices);
    env.chooser.answers.push_back(other);
    Command(frame, IOConfigId::Open);
    EXPECT_EQ(env.chooser.asked.back(), "open|Open");
    EXPECT_EQ(frame->GetList()->GetItemCount(), 2);
    Command(frame, IOConfigId::SetActive);
    EXPECT_FALSE(env.project->IsModified());
    EXPECT_EQ(IOConfigProject_ActivePath(*env.project), wxString(path));

    // A path the project cannot hold whole is refused.
    env.main->project = env.project.get();
    // The folder name has 230 letters, which fits the usual 255-byte limit for one name on Linux,
    // while "/io.txt" brings the path to more than 237 characters even before the temporary folder
    // is counted.
    const std::string deep = env.dir.file(std::string(230, 'd'));
    ASSERT_EQ(testutil::Run("mkdir " + deep), 0);
    env.chooser.answers.push_back(wxString(deep + "/io.txt"));
    Command(frame, IOConfigId::SaveAs);
    // Drops whatever Save As may have reported, so the single message counted below belongs to Set
    // Active.
    env.host.messages.clear();
    Command(frame, IOConfigId::SetActive);
    EXPECT_EQ(env.host.messages.size(), 1u);
    // The refusal must come before the project is touched: it stays unmodified and keeps the
    // earlier path whole, not a shortened new one.
    EXPECT_FALSE(env.project->IsModified());
    EXPECT_EQ(IOConfigProject_ActivePath(*env.project), wxString(path));
}

// The device is added behind the list's back, so the rows lag until a notification arrives. Code 3
// must leave them alone; Rebuild brings them in line with the document.
TEST(IOConfigFrame, NotificationsRebuildTheRows)
{
    ToolEnv env;
    CIOConfigFrame* frame = env.Open();
    CIOConfigDoc* doc = frame->GetDocument();
    doc->Devices().push_back(std::make_unique<CIODevice>());
    env.main->slot.Refresh(3);
    EXPECT_EQ(frame->GetList()->GetItemCount(), 0);
    env.main->slot.Refresh(IOConfigNotifyCode::Rebuild);
    ASSERT_EQ(frame->GetList()->GetItemCount(), 1);
    // The row of a default device. Its range ends at start + count - 1, so 8 inputs from 0 read X0
    // - X7; the leading spaces belong to the text.
    const std::vector<wxString> row = {"Woodhead RJLnxx  TEN-888-R18-05", "1", "127.0.0.1", "  8 Inputs, X0 - X7",
                                       "  8 Outputs, Y0 - Y7"};
    EXPECT_EQ(Row(frame->GetList(), 0), row);
}

// Goes through the closing question three times on one modified document: Cancel from the tool,
// Cancel from the main window, then No. The message count is cumulative, so it shows that each
// attempt asked once.
TEST(IOConfigFrame, ClosingAsksFirst)
{
    ToolEnv env;
    CIOConfigFrame* frame = env.Open();
    const std::string path = env.WriteFile("io.txt", TwoDevices);
    frame->GetDocument()->OnOpenDocument(path);
    // Without this flag there would be nothing to ask about; the file on disk stays as written.
    frame->GetDocument()->Modify(true);

    // Cancel keeps the window and its devices.
    env.host.answers.push_back(IHost::Cancel);
    Command(frame, IOConfigId::Close);
    guitest::Yield(50);
    ASSERT_EQ(env.main->slot.Frame(), frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetList()->GetItemCount(), 2);
    EXPECT_EQ(frame->GetDocument()->Devices().size(), 2u);
    EXPECT_EQ(env.host.messages.size(), 1u);

    // The main window asks the tool first: Cancel stops both.
    env.host.answers.push_back(IHost::Cancel);
    // The main window's close handler vetoes when the slot reports that the tool stayed open,
    // which makes Close return false and leaves closed unset.
    EXPECT_FALSE(env.main->Close());
    guitest::Yield(50);
    EXPECT_FALSE(env.main->closed);
    EXPECT_EQ(env.main->slot.Frame(), frame);
    EXPECT_EQ(env.host.messages.size(), 2u);

    // No: the tool closes without saving, then the main window.
    env.host.answers.push_back(IHost::No);
    EXPECT_TRUE(env.main->Close());
    EXPECT_TRUE(env.main->closed);
    // Checked before the yield: the main window is still valid here because its destruction is
    // deferred, and the slot must be empty already. After the yield, main must not be used.
    EXPECT_EQ(env.main->slot.Frame(), nullptr);
    guitest::Yield(50);
    std::string now;
    testutil::ReadFile(path, now);
    // The comment line at the top is part of the comparison, so a rewrite of the file would show
    // even if the devices were the same.
    EXPECT_EQ(now, TwoDevices);
}

// Destroy sends no close event, so even a modified document must go without a question. The shell
// still has to be told once, or its slot would keep a pointer to a dead window.
TEST(IOConfigFrame, DestroyedWithItsParentWithoutAQuestion)
{
    ToolEnv env;
    CIOConfigFrame* frame = env.Open();
    frame->GetDocument()->Devices().push_back(std::make_unique<CIODevice>());
    frame->GetDocument()->Modify(true);
    const int before = env.main->forgets;
    frame->Destroy();
    guitest::Yield(50);
    EXPECT_TRUE(env.host.messages.empty());
    EXPECT_EQ(env.main->forgets, before + 1);
    EXPECT_EQ(env.main->slot.Frame(), nullptr);

    // A tool still open when the main window goes makes no call to it.
    auto* other = new iogui::MainWindow;
    other->Show();
    other->slot.Open();
    // Modified, so that a question would appear if the tool went through its normal close path.
    other->slot.Frame()->GetDocument()->Modify(true);
    // C++ destroys MainWindow's members, the slot among them, before the wxFrame base that
    // destroys the child windows. A call back from the tool at that point would reach an object
    // that is already gone.
    other->Destroy();
    guitest::Yield(50);
    EXPECT_TRUE(env.host.messages.empty());
}

} // namespace
