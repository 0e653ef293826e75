// Files that are no project, or a damaged one, opened with File > Open (Ctrl+O
// through the display) and from the command line: a message box names the
// file and why it could not be read, the new-project dialog follows, and its
// Cancel leaves the frame as File > Close leaves it; the title names no
// project from the moment the open project closed. The message box and the
// dialog are the real windows, answered with keys and clicks on the display.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/InstallPoints.h"
#include "app/gui/frame/MainFrame.h"
#include "app/gui/frame/MainStatusBar.h"
#include "app/gui/menus/RecentFiles.h"
#include "app/shell/CommandIds.h"
#include "config/gui/DlgFileNew.h"
#include "ladder/doc/LadderDoc.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/common/gui/ProgramWindows.h"

namespace {

// The message box the document shows, and the new-project dialog after it:
// the message is read as it opens, Return is pressed over it, then the
// dialog's Cancel button is clicked. Everything is driven from a timer, which
// also runs inside the toolkit's own loop of the message box.
class UnreadableAnswer : public wxModalDialogHook
{
public:
    UnreadableAnswer()
    {
        Register();
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
        timer_.Start(50);
    }
    ~UnreadableAnswer() override { Unregister(); }

    std::vector<wxString> messages;
    std::vector<wxString> captions;
    int newProjectDialogs = 0;
    // The main frame's title while the message shows and while the new-project
    // dialog does, when a frame is given.
    wxTopLevelWindow* frame = nullptr;
    std::vector<wxString> titles;
    bool Done() const { return stage_ == Stage::Done; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (frame && (dynamic_cast<wxMessageDialog*>(dialog) || dynamic_cast<dlgFileNew*>(dialog)))
            titles.push_back(frame->GetTitle());
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage());
            captions.push_back(box->GetCaption());
            stage_ = Stage::Message;
        } else if (dynamic_cast<dlgFileNew*>(dialog)) {
            ++newProjectDialogs;
            stage_ = Stage::NewProject;
        }
        return wxID_NONE; // shown as it is
    }
    void Exit(wxDialog* dialog) override
    {
        if (dynamic_cast<dlgFileNew*>(dialog))
            stage_ = Stage::Done;
    }

private:
    enum class Stage { Waiting, Message, NewProject, Done };
    void Step()
    {
        if (stage_ == Stage::Message && !captions.empty()) {
            // The native box is a window of the display with its caption as title.
            const Window box = x_.Find(std::string(captions.back().utf8_str()));
            if (!box)
                return;
            const guitest::XWatch::TopLevel at = x_.Geometry(box);
            sim_.MouseMove(at.x + at.width / 2, at.y + at.height / 2);
            sim_.Char(WXK_RETURN);
            stage_ = Stage::Waiting;
        } else if (stage_ == Stage::NewProject) {
            for (wxWindow* w : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<dlgFileNew*>(w);
                wxWindow* cancel = dialog && dialog->IsShownOnScreen() ? dialog->FindWindow(wxID_CANCEL) : nullptr;
                if (!cancel || cancel->GetScreenRect().IsEmpty())
                    continue;
                sim_.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
                sim_.MouseClick();
                stage_ = Stage::Waiting;
            }
        }
    }
    wxTimer timer_;
    wxUIActionSimulator sim_;
    guitest::XWatch x_;
    Stage stage_ = Stage::Waiting;
};

// Answers the file selector of File > Open with one path.
struct ChosenFile : IShellDialogs {
    wxString path;
    wxString ChooseOpenFile(wxWindow*, const wxString&, const wxString&, const wxString&, const wxString&,
                            const wxString&) override
    {
        return path;
    }
};

struct BadFile {
    const char* name;
    bool damaged;
};
void PrintTo(const BadFile& file, std::ostream* os)
{
    *os << file.name;
}
const BadFile kBadFiles[] = {
    {"notes.devx", false},
    {"noise.devx", false},
    {"cut.devx", true},
};

class OpenUnreadable : public AppRun, public ::testing::WithParamInterface<BadFile>
{
protected:
    // The three files: a text file renamed, random bytes, a saved project cut to 350 bytes.
    std::string Write(const BadFile& file)
    {
        const std::string path = home.path() + "/" + file.name;
        std::string bytes;
        if (std::string(file.name) == "notes.devx") {
            bytes = "Pump station notes\nopen valve 3 before start\n";
        } else if (std::string(file.name) == "noise.devx") {
            uint32_t seed = 7;
            for (int i = 0; i < 2048; ++i) {
                seed = seed * 1103515245u + 12345u;
                bytes += static_cast<char>(seed >> 24);
            }
        } else {
            const std::string whole = home.path() + "/whole.devx";
            MakeProject(whole);
            EXPECT_TRUE(testutil::ReadFile(whole, bytes));
            EXPECT_GT(bytes.size(), 350u);
            bytes.resize(350);
        }
        EXPECT_TRUE(testutil::WriteFile(path, bytes));
        return path;
    }
    static wxString Expected(const std::string& path, bool damaged)
    {
        return wxString::Format(damaged ? "Could not read %s: the project file is damaged."
                                        : "Could not read %s: it is not a project file.",
                                wxString::FromUTF8(path));
    }
    // The frame as File > Close leaves it.
    void ExpectNoProject()
    {
        EXPECT_EQ(frame->GetDocument(), nullptr);
        EXPECT_EQ(frame->GetTitle(), "KavelStudio");
        CMainStatusBar* bar = frame->GetMainStatusBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetStatusText(StatusField::Device), "Device: None");
        EXPECT_EQ(bar->GetStatusText(StatusField::PlcCore), "");
        for (const int id : {Cmd::Close, Cmd::SaveAs, Cmd::ProjectPassword})
            EXPECT_FALSE(guitest::Enabled(frame, id)) << id;
        EXPECT_TRUE(guitest::YieldUntil([&] { return frame->FindChildView("wel") != nullptr; }));
    }
};

} // namespace

TEST_P(OpenUnreadable, FromTheFileMenu)
{
    const BadFile& file = GetParam();
    const std::string good = home.path() + "/plant.devx";
    MakeProject(good);
    Start({good});
    guitest::WaitLaidOut(frame);
    // A project is open when the file is chosen.
    ASSERT_NE(frame->GetDocument(), nullptr);
    ASSERT_TRUE(frame->GetDocument()->IsOpen());
    ASSERT_TRUE(frame->GetTitle().Contains("plant.devx")) << frame->GetTitle();
    ChosenFile chooser;
    chooser.path = wxString::FromUTF8(Write(file));
    IShellDialogs* before = InstallShellDialogs(&chooser);

    UnreadableAnswer answer;
    answer.frame = frame;
    wxUIActionSimulator sim;
    sim.MouseMove(frame->GetScreenRect().GetPosition() + wxPoint(frame->GetSize().x / 2, 60));
    sim.KeyDown('O', wxMOD_CONTROL);
    sim.KeyUp('O', wxMOD_CONTROL);
    EXPECT_TRUE(guitest::YieldUntil([&] { return answer.Done(); })) << "no message box and new-project dialog";
    InstallShellDialogs(before);
    ASSERT_EQ(answer.messages.size(), 1u);
    EXPECT_EQ(answer.messages[0], Expected(chooser.path.utf8_string(), file.damaged));
    EXPECT_EQ(answer.captions[0], "file error");
    EXPECT_EQ(answer.newProjectDialogs, 1);
    // The closed project is named nowhere: not while the message shows, nor
    // while the new-project dialog does.
    EXPECT_EQ(answer.titles, (std::vector<wxString>{"KavelStudio", "KavelStudio"}));
    guitest::Yield();
    ExpectNoProject();
    // The recent files do not take it.
    ASSERT_NE(RecentFiles(), nullptr);
    for (size_t i = 0; i < RecentFiles()->GetCount(); ++i)
        EXPECT_NE(RecentFiles()->GetHistoryFile(i), chooser.path);
}

TEST_P(OpenUnreadable, FromTheCommandLine)
{
    const BadFile& file = GetParam();
    const std::string path = Write(file);
    UnreadableAnswer answer;
    Start({path});
    EXPECT_TRUE(guitest::YieldUntil([&] { return answer.Done(); })) << "no message box and new-project dialog";
    ASSERT_EQ(answer.messages.size(), 1u);
    EXPECT_EQ(answer.messages[0], Expected(path, file.damaged));
    EXPECT_EQ(answer.captions[0], "file error");
    EXPECT_EQ(answer.newProjectDialogs, 1);
    guitest::Yield();
    ExpectNoProject();
}

INSTANTIATE_TEST_SUITE_P(Files, OpenUnreadable, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             return info.param.damaged ? std::string("CutProject")
                                    : std::string(info.param.name) == "notes.devx" ? std::string("RenamedText")
                                                                                    : std::string("RandomBytes");
                         });
