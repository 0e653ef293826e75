// The file questions of the viewer frame and the converter page through GTK's
// own file chooser: File > Open and File > Export chosen with the keys, the
// path typed into the chooser as a hand types it. A log opened shows its own
// layout, also without records; a name typed without extension to export to is
// the workbook ".xls" beside it, so another log of that name keeps its bytes.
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
#include <wx/textctrl.h>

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

class FileDialogs : public sdgui::ViewerWindowsTest
{
protected:
    FileDialogs()
    {
        // A set is current: the converter page exports only with one.
        fs::create_directories(g.setDir());
        EXPECT_TRUE(testutil::WriteFile(g.setDir() + "A.txls", "[colinfo]\ncols=1\n[col0]\nalias=a\n"));
    }
    // The folder "2312" with two logs named without extension, as the
    // controller names them: `opened` (45 records), to open, and `other`.
    void WriteTwoLogs()
    {
        fs::create_directories(dir);
        ASSERT_TRUE(sdtest::WriteLog(opened, std::string(sdtest::FixtureArgs()) + " --records 45"));
        ASSERT_TRUE(sdtest::WriteLog(other, "--version 2 --col VB:uint_8:0:2 --records 3"));
    }

    const std::string dir = g.file("2312"), opened = dir + "/231231", other = dir + "/231230";
};

// The cells of a list's row.
std::vector<wxString> Row(wxListCtrl* list, long row)
{
    std::vector<wxString> cells;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        cells.push_back(list->GetItemText(row, c));
    return cells;
}

// The headings of a list's columns.
std::vector<wxString> Headings(wxListCtrl* list)
{
    std::vector<wxString> headings;
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, item);
        headings.push_back(item.GetText());
    }
    return headings;
}

} // namespace

TEST_P(FileDialogs, ALogWithoutRecordsShowsItsOwnLayoutNotThePreviousRows)
{
    sdgui::ViewerWindow window(GetParam());
    const std::string copy = g.file("copy.dat"), empty = g.file("231229"), bad = g.file("bad");
    ASSERT_TRUE(sdtest::WriteLog(copy, std::string(sdtest::FixtureArgs()) + " --records 45"));
    ASSERT_TRUE(sdtest::WriteLog(empty, "--version 2 --stamp 0 --col MB:uint_8:0:2 --col VB:float:20:1 --records 0"));
    ASSERT_TRUE(sdtest::WriteLog(bad, "--version 3 --col VB:int_16:100:3"));
    auto open = [&](const std::string& path) { ASSERT_TRUE(window.OpenByHand(path)) << path; };
    open(copy);
    ASSERT_EQ(window.RecordList()->GetItemCount(), 21);
    EXPECT_EQ(Headings(window.RecordList()), (std::vector<wxString>{"", "", "VW100", "VW102", "VW104"}));

    open(empty);
    EXPECT_TRUE(window.Report()->GetValue().EndsWith("total records: 0\n")) << window.Report()->GetValue();
    ASSERT_EQ(window.HeadList()->GetItemCount(), 2);
    EXPECT_EQ(Row(window.HeadList(), 0), (std::vector<wxString>{"MB", "0", "2", "uint_8", "2"}));
    EXPECT_EQ(Row(window.HeadList(), 1), (std::vector<wxString>{"VB", "20", "1", "float", "4"}));
    // The heading row of the new layout (set A's alias over its first value), and no record.
    wxListCtrl* list = window.RecordList();
    EXPECT_EQ(Headings(list), (std::vector<wxString>{"", "", "MB0", "MB1", "VD20"}));
    ASSERT_EQ(list->GetItemCount(), 1) << "only the heading row";
    EXPECT_EQ(Row(list, 0), (std::vector<wxString>{"RecIdx", "Time Stamp", "a", "", ""}));
    guitest::Yield(100);
    guitest::SaveScreenshot(guitest::Capture(window.Top()),
                            std::string("sd-empty-log-after-copy-") + (GetParam() ? "page" : "viewer"));

    // A file that fails its check leaves the list as it was.
    open(bad);
    EXPECT_TRUE(window.Report()->GetValue().EndsWith("sd file check error, code 3\n"));
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(Headings(list), (std::vector<wxString>{"", "", "MB0", "MB1", "VD20"}));
}

TEST_P(FileDialogs, ANameTypedWithoutExtensionIsTheWorkbookBesideTheOtherLog)
{
    sdgui::ViewerWindow window(GetParam());
    ASSERT_NO_FATAL_FAILURE(WriteTwoLogs());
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

TEST_P(FileDialogs, AWorkbookOfThatNameIsReplacedOnlyWhenTheUserSaysSo)
{
    sdgui::ViewerWindow window(GetParam());
    ASSERT_NO_FATAL_FAILURE(WriteTwoLogs());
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

INSTANTIATE_TEST_SUITE_P(Windows, FileDialogs, ::testing::Values(false, true), sdgui::ViewerWindowsTest::WindowName);
