// The document's flows: New, Open, Save, Save As and Close, the save question,
// titles and flags, and saves that cannot be written.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "tests/tools/ioconfig/IOConfigTestEnv.h"

using iotest::DocEnv;
using iotest::MakeDevice;

namespace {

// Opens a file of one device into the document.
std::string OpenOneDevice(DocEnv& env, const char* name = "io.txt")
{
    const std::string path = env.dir.file(name);
    // The file is rewritten on every call, so a second call in the same test starts again from
    // this one device. The checks are EXPECT because a fatal ASSERT needs a function that returns
    // void.
    EXPECT_TRUE(testutil::WriteFile(path, "2,1,500,192.0.2.20,X0,8,Y0,8\n"));
    EXPECT_TRUE(env.doc.OnOpenDocument(path));
    EXPECT_EQ(env.doc.Devices().size(), 1u);
    return path;
}

TEST(IOConfigDoc, NewDocumentAndSave)
{
    DocEnv env;
    EXPECT_EQ(env.doc.GetPrintableName(), "unnamed");
    // OnNewDocument returns false even when the document has been set up, as the names below show.
    // SaveQuestion gets the same false after Cancel, so only the document's state tells the two
    // apart.
    EXPECT_FALSE(env.doc.OnNewDocument());
    EXPECT_EQ(env.doc.GetFileName(), "Untitled.txt");
    EXPECT_EQ(env.doc.GetTitle(), "Untitled.txt");
    EXPECT_FALSE(env.doc.IsSaved());
    EXPECT_EQ(env.owner.codes, std::vector<int>{IOConfigNotifyCode::Rebuild});

    // Save of the new, unchanged document asks for a name; cancelled, nothing happens.
    EXPECT_FALSE(env.doc.Save());
    // With no scripted answer FakeOwner returns an empty name, which Save takes as a cancel. The
    // selector is asked although nothing was modified, because the document has no file yet.
    ASSERT_EQ(env.owner.chooser.size(), 1u);
    EXPECT_EQ(env.owner.chooser[0], "Save as|Untitled.txt");

    // A name without extension gets ".txt".
    env.doc.Devices().push_back(std::make_unique<CIODevice>());
    // Adding to Devices() does not raise the modified flag; whoever changes the list has to call
    // Modify as well.
    env.doc.Modify(true);
    EXPECT_EQ(env.doc.GetTitle(), "Untitled.txt *");
    env.owner.answers.push_back(env.dir.file("plant"));
    EXPECT_TRUE(env.doc.Save());
    const std::string path = env.dir.file("plant.txt");
    EXPECT_EQ(env.doc.GetFileName(), wxString(path));
    EXPECT_EQ(env.doc.GetTitle(), "plant.txt");
    EXPECT_FALSE(env.doc.IsModified());
    EXPECT_TRUE(env.doc.IsSaved());
    // This is the default record: type 2, controller 1, interval 200. The leading line end pins
    // the match to the start of a line.
    EXPECT_NE(env.Read(path).find("\n 2,         1,     200,       127.0.0.1,      X0,    8,      Y0,     8\n"),
              std::string::npos);

    // Tied to a file and not modified: nothing is written.
    ASSERT_TRUE(testutil::WriteFile(path, "changed outside"));
    EXPECT_TRUE(env.doc.Save());
    EXPECT_EQ(env.Read(path), "changed outside");
    EXPECT_EQ(env.owner.chooser.size(), 2u);

    // Modified: Save writes to the file again without asking.
    env.doc.Modify(true);
    EXPECT_TRUE(env.doc.Save());
    EXPECT_EQ(env.owner.chooser.size(), 2u);
    // "#FILE: " has 7 characters, so the cut takes exactly that prefix and the path.
    EXPECT_EQ(env.Read(path).substr(0, 7 + path.size()), "#FILE: " + path);
    EXPECT_TRUE(env.host.messages.empty());
}

TEST(IOConfigDoc, SaveQuestion)
{
    DocEnv env;
    const std::string path = OpenOneDevice(env);
    env.doc.Modify(true);
    EXPECT_EQ(env.doc.GetTitle(), "io.txt *");

    // Cancel stops New, Open and Close and changes nothing.
    for (int step = 0; step < 3; ++step) {
        // One Cancel is queued per step, and the step number picks New, Open or Close. The three
        // messages counted after the loop show that each of them asked once.
        env.host.answers.push_back(IHost::Cancel);
        const bool r = step == 0 ? env.doc.OnNewDocument()
                       : step == 1 ? env.doc.OnOpenDocument(path)
                                   : env.doc.Close();
        EXPECT_FALSE(r) << step;
        EXPECT_TRUE(env.doc.IsModified()) << step;
        EXPECT_EQ(env.doc.Devices().size(), 1u) << step;
        EXPECT_EQ(env.doc.GetTitle(), "io.txt *");
        EXPECT_EQ(env.doc.GetFileName(), wxString(path));
    }
    ASSERT_EQ(env.host.messages.size(), 3u);
    // The question quotes the title as it is shown, mark included, which is why " *" stands before
    // the question mark.
    EXPECT_EQ(env.host.messages[0].text, "Do you want to save changes to Device Configuration File io.txt *?");
    EXPECT_EQ(env.host.messages[0].style, IHost::StyleYesNoCancel | IHost::IconQuestion);
    EXPECT_EQ(env.host.messages[0].caption, IOConfig_Caption("Warning"));

    // No clears the flag and the mark; Close then empties the document.
    env.host.answers.push_back(IHost::No);
    EXPECT_TRUE(env.doc.Close());
    EXPECT_FALSE(env.doc.IsModified());
    EXPECT_EQ(env.doc.GetTitle(), "io.txt");
    EXPECT_TRUE(env.doc.Devices().empty());
    EXPECT_TRUE(env.doc.IsSaved());
    // The bytes are still those from OpenOneDevice, so answering No wrote nothing.
    EXPECT_EQ(env.Read(path), "2,1,500,192.0.2.20,X0,8,Y0,8\n");

    // Yes saves before going on.
    OpenOneDevice(env);
    env.doc.Devices().push_back(std::make_unique<CIODevice>(MakeDevice(1, 4, 300, "192.0.2.4")));
    env.doc.Modify(true);
    env.host.answers.push_back(IHost::Yes);
    // False is also the result after a completed save. The proof that Yes saved is the new
    // device's line in the file, checked below.
    EXPECT_FALSE(env.doc.OnNewDocument());
    EXPECT_EQ(env.doc.GetTitle(), "Untitled.txt");
    EXPECT_NE(env.Read(path).find(" 1,         4,     300,       192.0.2.4,\n"), std::string::npos);
}

TEST(IOConfigDoc, SaveThatCannotOpenItsFile)
{
    DocEnv env;
    OpenOneDevice(env);
    const std::string plain = env.dir.file("plain");
    ASSERT_TRUE(testutil::WriteFile(plain, "x"));
    env.doc.Modify(true);
    // A path below a plain file, one in a folder that does not exist, and a folder itself. None of
    // these can be opened for writing, and none depends on permissions, so the test also holds for
    // a privileged user.
    for (const std::string& target : {plain + "/io.txt", env.dir.file("no/such/io.txt"), env.dir.path()}) {
        env.host.messages.clear();
        EXPECT_FALSE(env.doc.OnSaveDocument(target));
        ASSERT_EQ(env.host.messages.size(), 1u) << target;
        EXPECT_EQ(env.host.messages[0].text, "Could not open this file for saving.");
        EXPECT_EQ(env.host.messages[0].caption, IOConfig_Caption("File error"));
        EXPECT_EQ(env.host.messages[0].style, IHost::StyleOk | IHost::IconWarning);
        EXPECT_TRUE(env.doc.IsModified());
    }
    // An empty path fails without a message. The one still counted is left from the last target,
    // since the list is cleared only at the top of the loop.
    EXPECT_FALSE(env.doc.OnSaveDocument(""));
    EXPECT_EQ(env.host.messages.size(), 1u);

    // A failed Save As keeps the new name; the title keeps its mark, so a later
    // No to the question gives the name back whole.
    env.owner.answers.push_back(wxString(plain + "/other.txt"));
    EXPECT_FALSE(env.doc.SaveAs());
    EXPECT_EQ(env.doc.GetFileName(), wxString(plain + "/other.txt"));
    EXPECT_EQ(env.doc.GetTitle(), "other.txt *");
    env.host.answers.push_back(IHost::No);
    // True means the caller may go on. No strips the mark from "other.txt *", which works only
    // because the failed save left the mark in place.
    EXPECT_TRUE(env.doc.OnSaveModified());
    EXPECT_EQ(env.doc.GetTitle(), "other.txt");
}

// Passes lines on to the real output and fails from the second one on.
class FailingOutput : public IIOConfigOutput
{
public:
    explicit FailingOutput(std::unique_ptr<IIOConfigOutput> real) : real_(std::move(real)) {}
    // The counter goes up before the comparison: the first call sees 1 and passes the line on, the
    // second sees 2 and returns false without touching the real output.
    bool WriteLine(const wxString& line) override { return ++lines_ < 2 && real_->WriteLine(line); }
    // Commit is not blocked, so a commit made after a failed line would reach the real output and
    // show up in the old file's comparison.
    bool Commit() override { return real_->Commit(); }

private:
    std::unique_ptr<IIOConfigOutput> real_;
    int lines_ = 0;
};

class FailingDoc : public CIOConfigDoc
{
public:
    using CIOConfigDoc::CIOConfigDoc;

protected:
    std::unique_ptr<IIOConfigOutput> OpenOutput(const wxString& path) override
    {
        // The base class still opens its real output, so the test covers what that output leaves
        // on disk when writing stops halfway.
        return std::make_unique<FailingOutput>(CIOConfigDoc::OpenOutput(path));
    }
};

TEST(IOConfigDoc, FailedWriteLeavesTheOldFile)
{
    // The parts are set up by hand because DocEnv holds a plain CIOConfigDoc and this test needs a
    // FailingDoc.
    RecordingHost host;
    iotest::FakeOwner owner;
    testutil::TempDir dir;
    const std::string path = dir.file("io.txt");
    const std::string old = "# old\n1,5,300,192.0.2.10,\n";
    ASSERT_TRUE(testutil::WriteFile(path, old));
    auto count = [&] {
        std::string out;
        // The -A option lists hidden entries too, so a temporary file left behind would raise the
        // count above 1.
        testutil::Run("ls -A " + testutil::ShellQuote(dir.path()) + " | wc -l", &out);
        return std::stoi(out);
    };

    FailingDoc doc(&owner);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.Devices().push_back(std::make_unique<CIODevice>());
    doc.Modify(true);
    EXPECT_FALSE(doc.Save());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Sorry, could not save this file.");
    EXPECT_EQ(host.messages[0].style, IHost::StyleOk | IHost::IconWarning);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "io.txt *");
    std::string now;
    ASSERT_TRUE(testutil::ReadFile(path, now));
    EXPECT_EQ(now, old);
    EXPECT_EQ(count(), 1);

    // The real writer when the disk refuses the bytes.
    CIOConfigDoc real(&owner);
    ASSERT_TRUE(real.OnOpenDocument(path));
    for (int i = 0; i < 20; ++i)
        real.Devices().push_back(std::make_unique<CIODevice>());
    real.Modify(true);
    struct rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit tiny = before;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without privileges.
    tiny.rlim_cur = 100;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error that the writer can report.
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked only after the limit and the signal are restored, because the
    // limit holds for the whole process, including a log file the test run may write.
    const bool saved = real.Save();
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(saved);
    EXPECT_EQ(host.messages.back().text, "Sorry, could not save this file.");
    ASSERT_TRUE(testutil::ReadFile(path, now));
    EXPECT_EQ(now, old);
    EXPECT_EQ(count(), 1);
}

TEST(IOConfigDoc, TitlesReachTheWindow)
{
    DocEnv env;
    OpenOneDevice(env, "a.txt");
    env.doc.Modify(true);
    env.doc.Modify(true);
    env.doc.Modify(false);
    env.doc.Modify(false);
    // Four calls to Modify give only two new titles: repeating the current state does not reach
    // the window again.
    const std::vector<wxString> want = {"a.txt", "a.txt *", "a.txt"};
    EXPECT_EQ(env.owner.titles, want);
    EXPECT_EQ(env.doc.GetPrintableName(), "a.txt");
    EXPECT_FALSE(env.doc.Revert());

    // A document without a window cannot ask for a name.
    RecordingHost host;
    CIOConfigDoc alone(nullptr);
    alone.Modify(true);
    EXPECT_FALSE(alone.Save());
    EXPECT_EQ(alone.GetTitle(), " *");
}

} // namespace
