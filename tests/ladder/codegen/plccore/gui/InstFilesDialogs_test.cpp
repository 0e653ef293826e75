// The per-instruction files asked for with the real file and folder dialogs:
// a modal-dialog hook inspects each dialog and answers it.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <dlfcn.h>
#include <filesystem>

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include "ladder/codegen/plccore/gui/InstFilesDialogs.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace fs = std::filesystem;

namespace {

// What a dialog showed.
struct Shown {
    std::string kind; // "file" or "folder"
    std::string title, wildcard, directory;
};

// The dialog's own OK or Cancel, as its buttons give them (GTK's response of
// the native chooser, found in the running program).
void Respond(wxDialog* dialog, bool accept)
{
    using Response = void (*)(void*, int);
    static const auto respond = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    ASSERT_TRUE(respond);
    respond(dialog->GetHandle(), accept ? -3 /* GTK_RESPONSE_ACCEPT */ : -6 /* GTK_RESPONSE_CANCEL */);
}

// Runs the event loop until `ready` holds (or a generous while has passed).
template <class Ready> bool WaitFor(Ready ready)
{
    for (int i = 0; i < 1000 && !ready(); ++i)
        guitest::Yield(10);
    return ready();
}

// Lets every modal dialog show, then inspects it and answers it: a path
// chosen with OK, or "" to cancel.
class DialogAnswers : public wxModalDialogHook
{
public:
    DialogAnswers() { Register(); }

    std::deque<std::string> answers;
    std::vector<Shown> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        // A native file dialog passes the hook twice on its way to the screen.
        if (std::find(open_.begin(), open_.end(), dialog) != open_.end())
            return wxID_NONE;
        open_.push_back(dialog);
        std::string answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        wxTheApp->CallAfter([this, dialog, answer] { Answer(dialog, answer); });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { open_.erase(std::remove(open_.begin(), open_.end(), dialog), open_.end()); }

private:
    std::vector<wxDialog*> open_;

    void Answer(wxDialog* dialog, const std::string& answer)
    {
        Shown s;
        EXPECT_TRUE(WaitFor([&] { return dialog->IsShown(); }));
        if (auto* f = dynamic_cast<wxFileDialog*>(dialog)) {
            s.kind = "file";
            s.title = std::string(f->GetMessage().utf8_str());
            s.wildcard = std::string(f->GetWildcard().utf8_str());
            s.directory = std::string(f->GetDirectory().utf8_str());
            if (!answer.empty()) {
                f->SetPath(wxString::FromUTF8(answer));
                EXPECT_TRUE(WaitFor([&] { return f->GetPath() == wxString::FromUTF8(answer); })) << answer;
            }
        } else if (auto* d = dynamic_cast<wxDirDialog*>(dialog)) {
            s.kind = "folder";
            s.title = std::string(d->GetMessage().utf8_str());
            if (!answer.empty()) {
                d->SetPath(wxString::FromUTF8(answer));
                guitest::Yield(50);
            }
        }
        shown.push_back(s);
        Respond(dialog, !answer.empty());
    }
};

std::string Section(const std::string& name)
{
    return "////@Begin PLC_" + name + "\r\nvoid PLC_" + name + "(void)\r\n{\r\n}\r\n////@End PLC_" + name + "\r\n";
}

} // namespace

TEST(InstFilesDialogs, DialogsAndTheChoicesTheyKeep)
{
    // The file chooser keeps its settings in memory, not in the desktop's store.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    c_make_inst_Forget();
    testutil::TempDir dir;
    fs::create_directories(dir.file("libs"));
    fs::create_directories(dir.file("out1"));
    fs::create_directories(dir.file("out2"));
    ASSERT_TRUE(testutil::WriteFile(dir.file("libs/one.c"), Section("LD")));
    ASSERT_TRUE(testutil::WriteFile(dir.file("libs/two.c"), Section("OUT")));
    RecordingHost host;
    DialogAnswers hook;

    // Cancelling the file dialog does nothing, not even the folder dialog.
    c_make_inst();
    ASSERT_EQ(hook.shown.size(), 1u);
    EXPECT_EQ(hook.shown[0].kind, "file");
    EXPECT_EQ(hook.shown[0].title, "Choose a file to open");
    EXPECT_EQ(hook.shown[0].wildcard, "*|*") << "every file, named or not with a dot";
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(c_make_inst_LastLibrary(), "");

    // A file and a folder.
    hook.answers = {dir.file("libs/one.c"), dir.file("out1")};
    c_make_inst();
    ASSERT_EQ(hook.shown.size(), 3u);
    EXPECT_EQ(hook.shown[2].kind, "folder");
    EXPECT_EQ(hook.shown[2].title, "Choose a folder");
    EXPECT_TRUE(fs::exists(dir.file("out1/PLC_LD.c")));
    EXPECT_EQ(host.lines.back(), "c_make_inst 0");
    EXPECT_EQ(c_make_inst_LastFolder(), wxString::FromUTF8(dir.file("out1") + "/"));

    // The next file dialog opens in the folder of that file; a cancelled
    // folder dialog keeps the folder chosen before.
    hook.answers = {dir.file("libs/two.c"), ""};
    c_make_inst();
    ASSERT_EQ(hook.shown.size(), 5u);
    EXPECT_EQ(hook.shown[3].directory, dir.file("libs"));
    EXPECT_TRUE(fs::exists(dir.file("out1/PLC_OUT.c")));
    EXPECT_FALSE(fs::exists(dir.file("out2/PLC_OUT.c")));
    c_make_inst_Forget();
}
