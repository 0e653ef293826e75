// The export controller on a real frame: the save-as question, the progress dialog
// with its pulse timer and stage texts, the worker's end notice and its failures.
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>
#include <wx/frame.h>
#include <wx/progdlg.h>

#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/gui/ExcelThread.h"
#include "sdlog/gui/SdExportController.h"
#include "sdlog/InstallPoints.h"
#include "sdlog/gui/SdFileChooser.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/sdlog/SdlogFixture.h"
#include "tests/sdlog/XlsPeers.h"

namespace fs = std::filesystem;

namespace {

// Drives exports end to end from the menu event: a test opens a generated log, queues the answers
// to the save-as question, sends the event to a shown frame and lets events run until the worker
// is done. The chooser below takes the place of the file dialog while it lives, and the fixture
// collects stage texts and the end notice in one list. Results are read from that list, the host's
// messages, the globals and the files on disk. Answers must be queued before Export(), because the
// question is asked inside that call.
class ScriptedChooser : public ISdFileChooser
{
public:
    struct Question {
        wxString dir;
        wxString name;
    };
    // Installing hands back the chooser used until now; the destructor puts it back, so nested
    // choosers must end in reverse order.
    ScriptedChooser() : previous_(InstallSdFileChooser(this)) {}
    ~ScriptedChooser() override { InstallSdFileChooser(previous_); }
    wxString Open(wxWindow*, const wxString&, const wxString&, const wxString&) override { return wxString(); }
    wxString SaveAs(wxWindow*, const wxString& message, const wxString& dir, const wxString& name,
                    const wxString& extension, const wxString& wildcard) override
    {
        EXPECT_EQ(message, "Save as");
        EXPECT_EQ(extension, "xls");
        EXPECT_EQ(wildcard, "Excel files(*.xls)|*.xls");
        // Recorded before an answer is looked for, so a cancelled question counts too.
        questions.push_back({dir, name});
        // An empty queue answers with an empty path, which the export takes as Cancel.
        if (answers.empty())
            return wxString();
        const wxString a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::vector<Question> questions;
    // Used up from the front, one per question. An answer that is still here after a test's
    // exports was not asked for.
    std::vector<wxString> answers;

private:
    ISdFileChooser* previous_;
};

class ExportFrameTest : public ::testing::Test
{
protected:
    ExportFrameTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(600, 400));
        controller = new SdExportController(frame);
        // Handlers bound later run first in wxWidgets, so these see an event before those bound
        // earlier on the frame. Without Skip() it would stop here.
        frame->Bind(wxEVT_THREAD, [this](wxThreadEvent& e) { events.push_back(e.GetString()); e.Skip(); },
                    SdExcel_IdStage);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { events.push_back("end"); e.Skip(); },
                    SdExcel_IdExportEnd);
        frame->Show();
        guitest::Yield();
    }
    ~ExportFrameTest() override
    {
        // A running export must end while the controller, the frame and the fixture's members
        // still exist; the members go only after this body.
        WaitForEnd();
        delete controller;
        frame->Destroy();
        // Destroy() on a top-level window only schedules its deletion; the event loop carries it
        // out.
        guitest::Yield();
        // A folder left here would be offered to the next test in place of its log's own folder.
        g_ExportDir.clear();
        g_ExportName.clear();
    }

    // A failed ASSERT leaves only this helper, not the calling test. The log's name has no
    // extension, so the export proposes "230101.xls".
    void OpenLog(int records)
    {
        logDir = g.file("logs");
        fs::create_directories(logDir);
        const std::string log = logDir + "/230101";
        ASSERT_TRUE(sdtest::WriteLog(log, std::string(sdtest::FixtureArgs()) + " --records " + std::to_string(records)));
        SdFile_RememberPath(wxString::FromUTF8(log));
        ASSERT_EQ(SdFile_Open(wxString::FromUTF8(log)), SdCheck_Ok);
    }

    void Export()
    {
        wxCommandEvent e(wxEVT_MENU, SdExcel_IdExport);
        // Handled synchronously: on return the question has been answered and, if the export
        // started, its progress dialog is up.
        frame->ProcessWindowEvent(e);
    }

    // Lets events run until the end notice has been handled.
    void WaitForEnd()
    {
        // Returns at once when nothing runs. After 120 seconds it gives up and the check below
        // fails, so a stuck worker cannot hang the test run.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (SdExcel_IsRunning() && std::chrono::steady_clock::now() < limit)
            guitest::Yield(20);
        EXPECT_FALSE(SdExcel_IsRunning());
    }

    // Destroyed in reverse order: the chooser is taken out first, then the host, and the guard
    // goes last.
    sdtest::StateGuard g;
    RecordingHost host;
    ScriptedChooser chooser;
    wxFrame* frame = nullptr;
    SdExportController* controller = nullptr;
    std::vector<wxString> events;
    std::string logDir;
};

} // namespace

TEST_F(ExportFrameTest, ProgressDialogPulsesUntilTheEndNotice)
{
    OpenLog(45);
    const std::string xls = g.file("out.xls");
    chooser.answers.push_back(wxString::FromUTF8(xls));
    Export();
    // These checks must come before events run again, since the end notice takes down the dialog
    // and the timer and enables the frame.
    ASSERT_NE(g_ProgressDlg, nullptr);
    EXPECT_EQ(g_ProgressDlg->GetTitle(), "excel Export dialog");
    EXPECT_EQ(g_ProgressDlg->GetMessage(), "Convert data ... Wait the Program finish.");
    EXPECT_FALSE(frame->IsEnabled()) << "the dialog disables its owner";
    EXPECT_TRUE(controller->Timer().IsRunning());
    EXPECT_EQ(controller->Timer().GetInterval(), 100);
    EXPECT_TRUE(SdExcel_IsRunning());

    WaitForEnd();
    EXPECT_EQ(events, (std::vector<wxString>{"Save excel file, wait.", "delete temp data, wait.", "end"}));
    EXPECT_EQ(g_ProgressDlg, nullptr);
    EXPECT_FALSE(controller->Timer().IsRunning());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(host.messages.empty());
    const sdtest::XlsContent x = sdtest::ReadXls(xls);
    ASSERT_TRUE(x.ok) << x.output;
    // Records count from 0, so 45 of them end at 44, all on one sheet.
    EXPECT_EQ(x.at(1, 0, 0), "T:total records:45, this sheet records:45, record:0-44");
}

TEST_F(ExportFrameTest, TheQuestionOffersTheLogsFolderThenTheLastExportFolder)
{
    OpenLog(3);
    // Cancelled: only the offered folder and name change; the rows are not applied again.
    SdView_SetText(g_SetViewList[0]->alias, "unsaved edit");
    // No answer is queued, so this question is cancelled.
    Export();
    ASSERT_EQ(chooser.questions.size(), 1u);
    EXPECT_EQ(chooser.questions[0].dir, wxString::FromUTF8(logDir));
    EXPECT_EQ(chooser.questions[0].name, "230101.xls");
    // The offered folder and name are stored even though nothing was exported.
    EXPECT_EQ(g_ExportDir, wxString::FromUTF8(logDir));
    EXPECT_EQ(g_ExportName, "230101.xls");
    EXPECT_EQ(SdView_Text(g_SetViewList[0]->alias), "unsaved edit");
    EXPECT_EQ(g_ProgressDlg, nullptr);
    EXPECT_TRUE(events.empty());

    const std::string other = g.file("exports");
    fs::create_directories(other);
    chooser.answers.push_back(wxString::FromUTF8(other + "/a.xls"));
    Export();
    WaitForEnd();
    EXPECT_TRUE(fs::exists(other + "/a.xls"));
    EXPECT_EQ(SdView_Text(g_SetViewList[0]->alias), "") << "an export applies the stored set";
    // Cancelled again; only what it offers matters. The folder follows the last export, but the
    // name still comes from the log, not from "a.xls".
    Export();
    ASSERT_EQ(chooser.questions.size(), 3u);
    EXPECT_EQ(chooser.questions[2].dir, wxString::FromUTF8(other));
    EXPECT_EQ(chooser.questions[2].name, "230101.xls");
}

TEST_F(ExportFrameTest, UnwritableTargetsAreReported)
{
    OpenLog(5);
    ASSERT_TRUE(testutil::WriteFile(g.file("plain"), "x"));
    // Two ways to fail: the parent folder does not exist, or the parent is a regular file. The
    // system's error text differs, so either is accepted below.
    const std::vector<std::string> targets = {g.file("missing/out.xls"), g.file("plain/out.xls")};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        // Cleared per target, so the count of 1 belongs to this round alone.
        host.messages.clear();
        chooser.answers.push_back(wxString::FromUTF8(target));
        Export();
        WaitForEnd();
        ASSERT_EQ(host.messages.size(), 1u);
        const wxString& text = host.messages[0].text;
        EXPECT_TRUE(text.Contains(wxString::FromUTF8(target))) << text;
        EXPECT_TRUE(text.Contains("No such file or directory") || text.Contains("Not a directory")) << text;
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_EQ(g_ProgressDlg, nullptr);
    }
    // The export must not create the missing folder, and a leftover temporary file would raise the
    // count below above 2.
    EXPECT_FALSE(fs::exists(g.file("missing")));
    std::string plain;
    ASSERT_TRUE(testutil::ReadFile(g.file("plain"), plain));
    EXPECT_EQ(plain, "x");
    EXPECT_EQ(std::distance(fs::directory_iterator(g.home()), fs::directory_iterator()), 2)
        << "the logs folder and the plain file, nothing else";
}

TEST_F(ExportFrameTest, WorkerThatCannotBeCreatedLeavesNothingBehind)
{
    OpenLog(5);
    testutil::LogRecorder log;
    chooser.answers.push_back(wxString::FromUTF8(g.file("x.xls")));
    ExcelThread_FailNextCreate();
    Export();
    EXPECT_EQ(g_ProgressDlg, nullptr);
    EXPECT_FALSE(controller->Timer().IsRunning());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(SdExcel_IsRunning());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Can't create ExcelThread!");
    // Gives a stray stage text or end notice time to arrive before the list is checked.
    guitest::Yield(50);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(fs::exists(g.file("x.xls")));
}

TEST_F(ExportFrameTest, SecondStartWhileRunningIsRefused)
{
    OpenLog(2000);
    chooser.answers.push_back(wxString::FromUTF8(g.file("one.xls")));
    chooser.answers.push_back(wxString::FromUTF8(g.file("two.xls")));
    Export();
    wxProgressDialog* first = g_ProgressDlg;
    ASSERT_NE(first, nullptr);
    // No events are handled between the two calls, so the first export's end notice cannot slip
    // in.
    Export();
    EXPECT_EQ(g_ProgressDlg, first);
    // The refusal comes before the question, so "two.xls" stays queued and unused.
    EXPECT_EQ(chooser.questions.size(), 1u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.Contains("already running"));
    WaitForEnd();
    EXPECT_TRUE(fs::exists(g.file("one.xls")));
    EXPECT_FALSE(fs::exists(g.file("two.xls")));
}

TEST_F(ExportFrameTest, TheLogItselfIsNeverATarget)
{
    OpenLog(3);
    const std::string log = logDir + "/230101";
    std::string bytes, after;
    ASSERT_TRUE(testutil::ReadFile(log, bytes));
    // Asked (the name typed gets ".xls", which links to the log), and started directly.
    fs::create_symlink("230101", logDir + "/230101.xls");
    chooser.answers.push_back(wxString::FromUTF8(log));
    Export();
    WaitForEnd();  // of an export that should not have started
    // Another spelling of the log's path: comparing the strings would not match it, nor the link
    // above.
    controller->Start(wxString::FromUTF8(logDir + "/../logs/230101"));
    WaitForEnd();
    ASSERT_EQ(host.messages.size(), 2u);
    for (const RecordingHost::MessageCall& m : host.messages) {
        EXPECT_TRUE(m.text.Contains("is the data-log file being exported")) << m.text;
        EXPECT_EQ(m.caption, "Export");
    }
    EXPECT_FALSE(SdExcel_IsRunning());
    EXPECT_EQ(g_ProgressDlg, nullptr);
    EXPECT_TRUE(controller->Target().empty());
    guitest::Yield(50);
    EXPECT_TRUE(events.empty()) << "no worker ran";
    ASSERT_TRUE(testutil::ReadFile(log, after));
    EXPECT_EQ(after, bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(logDir), fs::directory_iterator()), 2) << "the log and the link";
    // The message names the path with ".xls" added, not the name as typed.
    EXPECT_TRUE(host.messages[0].text.StartsWith("\"" + wxString::FromUTF8(log) + ".xls\"")) << host.messages[0].text;
}
