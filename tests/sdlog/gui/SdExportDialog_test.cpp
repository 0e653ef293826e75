// The export's save-as question through GTK's own file chooser, in the viewer
// frame and the converter page: File > Export chosen with the keys, the target
// typed into the chooser as a hand types it. A name without extension is the
// workbook ".xls" beside it, so another log of that name keeps its bytes.
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <wx/aui/aui.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "sdlog/InstallPoints.h"
#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdPages.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/RecordingHost.h"
#include "tests/sdlog/SdlogFixture.h"
#include "tests/sdlog/XlsPeers.h"
#include "tests/sdlog/gui/SdGuiFixture.h"

namespace fs = std::filesystem;

namespace {

// The viewer frame (both programs') or KavelStudio's converter page, on the display.
class ExportWindow
{
public:
    explicit ExportWindow(bool page)
    {
        // The chooser keeps its settings in memory, not in the desktop's store.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        if (!page) {
            viewer_ = new sdfilefram(nullptr);
            viewer_->SetSize(1000, 700);
            viewer_->Show();
            top_ = viewer_;
        } else {
            main_ = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(1000, 700));
            // The main frame has a bar of its own, as KavelStudio's has.
            wxMenuBar* own = new wxMenuBar;
            own->Append(new wxMenu, "&Main");
            main_->SetMenuBar(own);
            main_->Show();
            page_ = SdPages_OpenConverter(*main_);
            top_ = main_;
        }
        guitest::Yield();
    }
    ~ExportWindow()
    {
        delete g_SdConvertPage;
        top_->Destroy();
        guitest::Yield();
    }
    wxFrame* Top() const { return top_; }
    int Open(const std::string& path)
    {
        SdFile_RememberPath(wxString::FromUTF8(path));
        return viewer_ ? viewer_->SdFileCheck(wxString::FromUTF8(path))
                       : page_->Panel()->SdFileCheck(wxString::FromUTF8(path));
    }

private:
    sdfilefram* viewer_ = nullptr;
    wxAuiMDIParentFrame* main_ = nullptr;
    SysSdFileConvertFrame* page_ = nullptr;
    wxFrame* top_ = nullptr;
};

void WaitForExportEnd()
{
    EXPECT_TRUE(guitest::YieldUntil([] { return !SdExcel_IsRunning(); }));
    guitest::Yield(50);
}

std::string Bytes(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(testutil::ReadFile(path, bytes)) << path;
    return bytes;
}

class ExportDialog : public ::testing::TestWithParam<bool>
{
protected:
    ExportDialog()
    {
        DataTypeNames_Init();
        g_ExportDir.clear();
        g_ExportName.clear();
        // A set is current: the converter page exports only with one.
        fs::create_directories(g.setDir());
        EXPECT_TRUE(testutil::WriteFile(g.setDir() + "A.txls", "[colinfo]\ncols=1\n[col0]\nalias=a\n"));
    }
    ~ExportDialog() override
    {
        g_ExportDir.clear();
        g_ExportName.clear();
    }

    sdtest::StateGuard g;
    RecordingHost host;
    testutil::LogRecorder log;
};

} // namespace

TEST_P(ExportDialog, ANameTypedWithoutExtensionIsTheWorkbookBesideTheOtherLog)
{
    ExportWindow window(GetParam());
    const std::string dir = g.file("2312");
    fs::create_directories(dir);
    const std::string opened = dir + "/231231", other = dir + "/231230";
    ASSERT_TRUE(sdtest::WriteLog(opened, std::string(sdtest::FixtureArgs()) + " --records 45"));
    ASSERT_TRUE(sdtest::WriteLog(other, "--version 2 --col VB:uint_8:0:2 --records 3"));
    const std::string otherBytes = Bytes(other);
    ASSERT_EQ(window.Open(opened), SdCheck_Ok);

    sdgui::FileChooserHand hand({other});
    ASSERT_TRUE(sdgui::ChooseByMnemonics(window.Top(), 'f', 'e'));
    ASSERT_TRUE(guitest::YieldUntil([&] { return hand.Done(); }));
    WaitForExportEnd();
    EXPECT_EQ(hand.shown, 1);
    EXPECT_EQ(hand.replaceQuestions, 0) << "GTK asked to replace the other log";
    EXPECT_TRUE(Bytes(other) == otherBytes) << "the other log keeps its bytes";
    const sdtest::XlsContent x = sdtest::ReadXls(other + ".xls");
    ASSERT_TRUE(x.ok) << x.output;
    EXPECT_EQ(x.at(1, 0, 0), "T:total records:45, this sheet records:45, record:0-44");
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
}

TEST_P(ExportDialog, AWorkbookOfThatNameIsReplacedOnlyWhenTheUserSaysSo)
{
    ExportWindow window(GetParam());
    const std::string dir = g.file("2312");
    fs::create_directories(dir);
    const std::string opened = dir + "/231231", other = dir + "/231230";
    ASSERT_TRUE(sdtest::WriteLog(opened, std::string(sdtest::FixtureArgs()) + " --records 45"));
    ASSERT_TRUE(sdtest::WriteLog(other, "--version 2 --col VB:uint_8:0:2 --records 3"));
    ASSERT_TRUE(testutil::WriteFile(other + ".xls", "an older workbook"));
    ASSERT_EQ(window.Open(opened), SdCheck_Ok);
    const std::map<std::string, std::string> before = sdgui::FolderContent(dir);

    // No: the chooser comes again at that name; its Cancel writes nothing.
    {
        host.answers = {IHost::No};
        sdgui::FileChooserHand hand({other, ""});
        ASSERT_TRUE(sdgui::ChooseByMnemonics(window.Top(), 'f', 'e'));
        ASSERT_TRUE(guitest::YieldUntil([&] { return hand.Done(); }));
        WaitForExportEnd();
        EXPECT_EQ(hand.shown, 2);
        EXPECT_EQ(hand.replaceQuestions, 0);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text,
                  "\"" + wxString::FromUTF8(other) + ".xls\" already exists.\nDo you want to replace it?");
        EXPECT_EQ(host.messages[0].caption, "Save as");
        EXPECT_TRUE(sdgui::FolderContent(dir) == before) << "nothing written";
        EXPECT_EQ(g_ExportDir, wxString::FromUTF8(dir)) << "the folder the question started in";
    }
    // Yes: the workbook replaces the older one; the logs keep their bytes. The
    // opened log's own name, typed, is its workbook, not a refusal.
    for (const std::string& typed : {other, opened}) {
        SCOPED_TRACE(typed);
        if (typed == opened)
            ASSERT_TRUE(testutil::WriteFile(opened + ".xls", "an older workbook"));
        host.messages.clear();
        host.answers = {IHost::Yes};
        sdgui::FileChooserHand hand({typed});
        ASSERT_TRUE(sdgui::ChooseByMnemonics(window.Top(), 'f', 'e'));
        ASSERT_TRUE(guitest::YieldUntil([&] { return hand.Done(); }));
        WaitForExportEnd();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_TRUE(host.messages[0].text.StartsWith("\"" + wxString::FromUTF8(typed) + ".xls\" already exists."))
            << host.messages[0].text;
        const sdtest::XlsContent x = sdtest::ReadXls(typed + ".xls");
        ASSERT_TRUE(x.ok) << x.output;
        EXPECT_EQ(x.at(1, 0, 0), "T:total records:45, this sheet records:45, record:0-44");
        EXPECT_TRUE(sdgui::FolderContent(dir).at("231230") == before.at("231230"));
        EXPECT_TRUE(sdgui::FolderContent(dir).at("231231") == before.at("231231"));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ExportDialog, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ConverterPage" : "ViewerFrame";
                         });
