// A project's windows follow its close, walked with keys and clicks through
// the display: the system block tab goes with the project (closed with
// File > Close Project answered No, or unchanged), and the next project shows
// its own configuration; File > Save Project As with a name typed without
// extension in GTK's file chooser saves a .devx file, and a name of another
// kind is refused with the title as it was; the first project after the start
// shows in its properties when it was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include <wx/spinctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/gui/frame/MainFrame.h"
#include "app/projectdlg/gui/PropertiesDlg.h"
#include "app/shell/CommandIds.h"
#include "app/gui/views/SysBlockFrame.h"
#include "app/gui/views/SysBlockTreebook.h"
#include "config/channels/ChnRecords.h"
#include "config/channels/gui/ChnPage.h"
#include "config/channels/gui/ProtocolPanel.h"
#include "config/doc/ConfigDoc.h"
#include "config/gui/DlgFileNew.h"
#include "config/gui/WidgetsPage.h"
#include "editor/gui/views/ProjectTreePanel.h"
#include "ladder/doc/LadderDoc.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/app/gui/ModalAnswers.h"
#include "tests/common/FixedClock.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GtkTexts.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/WindowTree.h"

namespace {

// The whole display, for a look at the native windows too (ImageMagick's
// import reads the test display's root window).
void SaveDisplay(const std::string& name)
{
    guitest::Yield(100);
    guitest::RunPumping("import -window root " + guitest::ScreenshotDir() + "/" + name + ".png");
}

wxTreeItemId FindItemLabelled(const wxTreeCtrl& tree, const wxTreeItemId& parent, const wxString& label)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk();
         child = tree.GetNextChild(parent, cookie)) {
        if (tree.GetItemText(child) == label)
            return child;
        if (wxTreeItemId inner = FindItemLabelled(tree, child, label); inner.IsOk())
            return inner;
    }
    return wxTreeItemId();
}

// Types a name into GTK's file chooser dialog when one is up, as a hand
// does: the pointer over the dialog, and once it has the keyboard, Ctrl+A, the
// name and, when the chooser shows it, Return. Driven from a timer, which runs
// in the dialog's own loop.
class FileChooserTyping
{
public:
    explicit FileChooserTyping(std::string name) : name_(std::move(name))
    {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
        timer_.Start(50);
    }
    bool Done() const { return stage_ == 3; }

private:
    void Step()
    {
        using gtktexts::Function;
        static const auto currentName = Function<char* (*)(void*)>("gtk_file_chooser_get_current_name");
        static const auto release = Function<void (*)(void*)>("g_free");
        static const auto windowOf = Function<void* (*)(void*)>("gtk_widget_get_window");
        static const auto origin = Function<int (*)(void*, int*, int*)>("gdk_window_get_origin");
        void* chooser = stage_ < 3 ? gtktexts::MappedToplevel("gtk_file_chooser_dialog_get_type") : nullptr;
        if (!chooser)
            return;
        switch (stage_) {
        case 0: {
            void* window = windowOf(chooser);
            if (!window)
                return;
            int x = 0, y = 0;
            origin(window, &x, &y);
            pointer_ = wxPoint(x + 40, y + 20);
            sim_.MouseMove(pointer_);
            stage_ = 1;
            return;
        }
        case 1:
            // The keys go to the window under the pointer.
            if (wxGetMousePosition() != pointer_)
                return;
            sim_.KeyDown('A', wxMOD_CONTROL);
            sim_.KeyUp('A', wxMOD_CONTROL);
            sim_.Text(name_.c_str());
            stage_ = 2;
            waited_ = 0;
            return;
        default: {
            char* typed = currentName(chooser);
            const bool complete = typed && name_ == typed;
            release(typed);
            if (!complete) {
                // Keys the chooser missed while it was coming up: typed again.
                if (++waited_ > 40)
                    stage_ = 1;
                return;
            }
            sim_.Char(WXK_RETURN);
            stage_ = 3;
            return;
        }
        }
    }
    std::string name_;
    wxTimer timer_;
    wxUIActionSimulator sim_;
    wxPoint pointer_;
    int stage_ = 0;
    int waited_ = 0;
};

class ProjectCloseWalk : public appwalk::Walk
{
protected:
    void SetUp() override
    {
        Start({});
        guitest::WaitLaidOut(frame);
    }
    void ClickWindow(wxWindow* w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(guitest::YieldUntil([&] { return w->IsShownOnScreen(); }));
        Click(w->GetScreenRect().GetPosition() + w->GetSize() / 2);
    }
    // File > New Project (Ctrl+N): the first device type, OK; its ladder view opens.
    void NewProject()
    {
        ASSERT_NO_FATAL_FAILURE(ChooseNewProject());
        ASSERT_TRUE(guitest::YieldUntil([&] {
            return frame->GetDocument() && frame->GetDocument()->IsOpen() && frame->FindChildView("ld");
        })) << "no new project";
        ASSERT_NE(ConfigDoc_Get(), nullptr);
    }
    CSysBlockFrame* SysBlock() const { return dynamic_cast<CSysBlockFrame*>(frame->FindChildView("sysblock")); }
    // A click on the configuration page's node of the workspace tree; the
    // system block tab shows that page.
    _WidgetsPage* OpenPage(const wxString& label)
    {
        CProjectTreeCtrl* tree = guitest::FindBelow<CProjectTreeCtrl>(frame);
        EXPECT_NE(tree, nullptr);
        if (!tree)
            return nullptr;
        const wxTreeItemId item = FindItemLabelled(*tree, tree->SysBlockItem(), label);
        EXPECT_TRUE(item.IsOk()) << label;
        if (!item.IsOk())
            return nullptr;
        tree->EnsureVisible(item);
        guitest::Yield(20);
        wxRect rect;
        tree->GetBoundingRect(item, rect, true);
        Click(tree->ClientToScreen(rect.GetPosition() + wxPoint(4, rect.height / 2)));
        _WidgetsPage* page = nullptr;
        EXPECT_TRUE(guitest::YieldUntil([&] {
            CSysBlockFrame* sys = SysBlock();
            page = sys ? sys->GetCurrentPage() : nullptr;
            return page && page->m_Title == label && page->IsShownOnScreen();
        })) << "the page " << label << " did not show";
        return page;
    }
    // The page scrolled so that its control shows at its top, and at its left
    // where the page is narrower than its content.
    static void ScrollTo(_WidgetsPage* page, wxWindow* control)
    {
        int unitX = 1, unitY = 1;
        page->GetScrollPixelsPerUnit(&unitX, &unitY);
        const wxPoint at = page->CalcUnscrolledPosition(
            page->ScreenToClient(control->GetScreenRect().GetPosition()));
        const bool across = at.x + control->GetSize().x > page->GetClientSize().x;
        page->Scroll(across && unitX > 0 ? std::max(0, at.x - 8) / unitX : -1,
                     std::max(0, at.y - 8) / std::max(1, unitY));
        guitest::YieldUntil([&] {
            return page->GetClientRect().Contains(page->ScreenToClient(control->GetScreenRect().GetPosition()));
        });
    }
    // The unit id the COM1 page shows for its stored protocol.
    static wxSpinCtrl* UnitId(_WidgetsPage* page)
    {
        auto* channel = dynamic_cast<ChnPage*>(page);
        ProtocolPanel* shown = channel ? channel->SelectedPanel() : nullptr;
        const ChnPageControls* controls = shown ? channel->FindControls(shown->code) : nullptr;
        return controls ? controls->uid : nullptr;
    }
    // File > Close Project (Ctrl+W, GTK's key of the close item), answering
    // the save question with a click when one comes.
    void CloseProject(bool asked)
    {
        gtktexts::MessageDialogClick no(gtktexts::No);
        FrameKey('W', wxMOD_CONTROL, true);
        ASSERT_TRUE(guitest::YieldUntil([&] { return frame->GetDocument() == nullptr; })) << "the project stays";
        guitest::Yield(50);
        EXPECT_EQ(no.Seen(), asked ? 1 : 0);
    }

    // File > Save Project As (Alt+F, A), the name typed into the chooser;
    // the message box that follows, when one does, answered with a click.
    std::string SaveAsTyped(const std::string& name, int answer = gtktexts::Ok, int* messages = nullptr)
    {
        FileChooserTyping typing(name);
        gtktexts::MessageDialogClick box(answer);
        FrameKey('F', wxMOD_ALT, true);
        sim.Char('a');
        EXPECT_TRUE(guitest::YieldUntil([&] { return typing.Done(); })) << "no file chooser took " << name;
        // The chooser and any message after it have gone.
        guitest::Yield();
        if (messages)
            *messages = box.Seen();
        return box.Text();
    }
};

} // namespace

TEST_F(ProjectCloseWalk, SystemBlockTabGoesWithTheClosedProject)
{
    for (const bool changed : {true, false}) {
        SCOPED_TRACE(changed ? "closed with its changes discarded" : "closed unchanged");
        NewProject();
        _WidgetsPage* com1 = OpenPage("COM1");
        ASSERT_NE(com1, nullptr);
        wxSpinCtrl* uid = UnitId(com1);
        ASSERT_NE(uid, nullptr);
        EXPECT_EQ(uid->GetValue(), 1);
        if (changed) {
            // Unit id 2: the page scrolled down to its field, one click on
            // the field's "+"; back up to Apply, a click.
            ScrollTo(com1, uid);
            Click(uid->GetScreenRect().GetPosition() + wxPoint(uid->GetSize().x - 12, uid->GetSize().y / 2));
            ASSERT_TRUE(guitest::YieldUntil([&] { return uid->GetValue() == 2; }));
            SaveDisplay("project_close_uid_changed");
            wxWindow* apply = com1->FindWindow(wxID_APPLY);
            ASSERT_NE(apply, nullptr);
            ScrollTo(com1, apply);
            ClickWindow(apply);
            ASSERT_TRUE(guitest::YieldUntil([&] { return (com1->m_Flags & WidgetsPage_Modified) == 0; }));
            ASSERT_TRUE(guitest::YieldUntil([&] { return frame->GetDocument()->IsModified(); }));
        }
        ASSERT_NE(OpenPage("dlog1"), nullptr);
        SaveDisplay(changed ? "project_close_before_changed" : "project_close_before_unchanged");
        CloseProject(changed);
        EXPECT_EQ(SysBlock(), nullptr) << "the system block tab outlives its project";
        for (size_t i = 0; i < frame->GetNotebook()->GetPageCount(); ++i)
            EXPECT_NE(frame->GetNotebook()->GetPageText(i), wxString::FromUTF8("SysBlock 参数配置"));
        EXPECT_EQ(frame->GetTitle(), "KavelStudio");
        guitest::Yield(100);
        SaveDisplay(changed ? "project_close_after_changed" : "project_close_after_unchanged");

        // The next project shows its own unit id.
        NewProject();
        com1 = OpenPage("COM1");
        ASSERT_NE(com1, nullptr);
        ASSERT_NE(UnitId(com1), nullptr);
        EXPECT_EQ(UnitId(com1)->GetValue(), 1);
        EXPECT_EQ(SysBlock()->Document(), ConfigDoc_Get());
        SaveDisplay(changed ? "project_close_next_changed" : "project_close_next_unchanged");
        CloseProject(false);
    }
}

TEST_F(ProjectCloseWalk, SaveAsTypedWithoutExtensionSavesAProjectFile)
{
    NewProject();
    const std::string dir = home.path() + "/projects";
    std::filesystem::create_directories(dir);
    CLadderDoc* doc = frame->GetDocument();
    // The project has a folder of its own, which the chooser opens in.
    ASSERT_TRUE(doc->SaveFile(wxString::FromUTF8(dir + "/first.devx")));
    doc->SetModified(true);
    const wxString pump2 = wxString::FromUTF8(dir + "/pump2.devx");

    // "pump2": saved as pump2.devx, which the title names.
    int messages = -1;
    SaveAsTyped("pump2", gtktexts::Ok, &messages);
    EXPECT_EQ(messages, 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/pump2.devx"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/pump2"));
    EXPECT_EQ(frame->GetTitle(), "KavelStudio - " + pump2);
    EXPECT_FALSE(doc->IsModified());
    SaveDisplay("project_save_as_pump2");

    // "pump2" again: the question is about pump2.devx; No keeps the file as it was.
    doc->SetModified(true);
    ASSERT_TRUE(testutil::WriteFile(dir + "/pump2.devx", "kept"));
    std::string asked = SaveAsTyped("pump2", gtktexts::No, &messages);
    EXPECT_EQ(messages, 1);
    EXPECT_NE(asked.find(dir + "/pump2.devx already exists."), std::string::npos) << asked;
    std::string bytes;
    ASSERT_TRUE(testutil::ReadFile(dir + "/pump2.devx", bytes));
    EXPECT_EQ(bytes, "kept");
    EXPECT_TRUE(doc->IsModified());
    // Yes replaces it.
    SaveAsTyped("pump2", gtktexts::Yes, &messages);
    EXPECT_EQ(messages, 1);
    ASSERT_TRUE(testutil::ReadFile(dir + "/pump2.devx", bytes));
    EXPECT_NE(bytes, "kept");
    EXPECT_FALSE(doc->IsModified());

    // "pump2.txt": no project file; the message says so, the title stays.
    doc->SetModified(true);
    asked = SaveAsTyped("pump2.txt", gtktexts::Ok, &messages);
    EXPECT_EQ(messages, 1);
    EXPECT_NE(asked.find("Could not save " + dir + "/pump2.txt: a project is saved as a .devx, .dev6 or .dev file."),
              std::string::npos)
        << asked;
    EXPECT_FALSE(std::filesystem::exists(dir + "/pump2.txt"));
    EXPECT_EQ(frame->GetTitle(), "KavelStudio - " + pump2 + "*");
    EXPECT_EQ(doc->GetFilePath(), pump2);
    EXPECT_TRUE(doc->IsModified());
    SaveDisplay("project_save_as_refused");
    doc->SetModified(false);
}

TEST_F(ProjectCloseWalk, FirstNewProjectShowsWhenItWasMade)
{
    // 2024-03-09 16:00:00 UTC: 2024 in every time zone.
    FixedClock clock(1710000000);
    NewProject();
    EXPECT_EQ(frame->GetDocument()->Header().CreatedTime(), 1710000000u);
    // File > Properties: the dialog shows the time, and closes unchanged.
    wxString created;
    bool shown = false;
    guitest::WhenModal<CPropertiesDlg>([&](CPropertiesDlg* d) {
        shown = true;
        created = d->Field(CPropertiesDlg::ID_CreatedOn)->GetValue();
        SaveDisplay("project_properties_created");
        d->EndModal(wxID_CANCEL);
    });
    wxCommandEvent properties(wxEVT_MENU, Cmd::ProjectProperties);
    frame->GetEventHandler()->ProcessEvent(properties);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(created.Contains("2024")) << created;
    EXPECT_FALSE(created.Contains("1970")) << created;
}
