// Every KavelSdView window, those made by class name and those made directly
// (the viewer frame at its least size, with and without a log open, its
// format editor and its about dialog with the program's texts), shown at the default font and at one and a half
// times that size: no control may be cut, GTK may report no critical or
// warning, and the record list's columns hold the values they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include "sdlog/gui/BugsGridFrame.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/gui/ParserTestDlg.h"
#include "sdlog/gui/SdBrownPage.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdFormatSaveDlg.h"
#include "sdview/gui/OptionsDialog.h"
#include "sdview/gui/SdViewApp.h"
#include "support/InstallPoints.h"
#include "support/gui/AboutDialog.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/sdlog/gui/layout/SdWindowWalk.h"

namespace {

// The viewer frame as KavelSdView makes it, at its least size: 800 by 600,
// or what its controls need where that is more.
sdfilefram* ViewerAtLeastSize(wxFrame* owner)
{
    auto* frame = new sdfilefram(owner);
    wxSize least = frame->GetMinSize();
    least.IncTo(frame->FromDIP(wxSize(800, 600)));
    frame->SetMinSize(least);
    frame->SetSize(least);
    return frame;
}

// Each column of the viewer's record list is wider than every value it shows.
std::vector<std::string> RecordColumnsHoldTheirValues(wxWindow* window)
{
    auto* frame = dynamic_cast<sdfilefram*>(window);
    if (!frame)
        return {"not the viewer frame"};
    std::vector<std::string> out;
    for (const std::string& line : guitest::ColumnsHoldTheirTexts(frame->RecordList()))
        out.push_back("record list: " + line);
    return out;
}

// Help > About of the viewer, with the program's own texts.
wxWindow* AboutBox(wxFrame* owner)
{
    wxAboutDialogInfo info;
    ViewerAtLeastSize(owner)->FillAboutInfo(info);
    auto* dialog = new wxGenericAboutDialog_my;
    dialog->Create(info, owner, nullptr);
    return dialog;
}

const guitest::WalkedWindows& Windows()
{
    static const guitest::WalkedWindows windows = {
        {"vn5OptionsDialog",
         [](wxFrame* o) -> wxWindow* {
             // As the program makes it.
             auto* d = new vn5OptionsDialog(o, wxID_ANY, "Option", wxDefaultPosition, wxSize(400, 300),
                                            wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
             d->ReadLanguage();
             return d;
         }},
        {"sdfilefram", [](wxFrame* o) -> wxWindow* { return ViewerAtLeastSize(o); }},
        {"sdfilefram_WithLog",
         [](wxFrame* o) -> wxWindow* {
             sdfilefram* frame = ViewerAtLeastSize(o);
             frame->SdFileCheck(wxString::FromUTF8(sdtest::WriteLogWithFloats(false)));
             return frame;
         },
         RecordColumnsHoldTheirValues},
        {"BugsGridFrame",
         [](wxFrame* o) -> wxWindow* {
             // The viewer's format editor over the rows of an open log.
             sdfilefram* viewer = ViewerAtLeastSize(o);
             viewer->SdFileCheck(wxString::FromUTF8(sdtest::WriteLogWithFloats(false)));
             wxCommandEvent open(wxEVT_MENU, SdCfg_IdFormatEditor);
             viewer->GetEventHandler()->ProcessEvent(open);
             return viewer->FormatEditor();
         }},
        {"parsertestdlg", [](wxFrame* o) -> wxWindow* { return new parsertestdlg(o); }},
        {"sdformatsavedlg", [](wxFrame* o) -> wxWindow* { return new sdformatsavedlg(o, "SD"); }},
        {"SysSdFileBrown", guitest::PanelInFrame<SysSdFileBrown>},
        {"SysSdFileConvert", guitest::PanelInFrame<SysSdFileConvert>},
        {"AboutDialog", AboutBox},
    };
    return windows;
}

// Window classes of the program this walk does not show, with the reason.
const guitest::SkippedWindows& Skipped()
{
    static const guitest::SkippedWindows skipped = {
        // Windows made directly.
        {"wxMessageDialog", "the host's messages and questions: GTK's own message dialog, sized by GTK from its "
                            "text"},
        {"wxProgressDialog", "the export's progress: the library's dialog, laid out by the library from its sizer"},
        {"wxFileDialog", "opening a log: GTK's own file chooser"},
        // Linked with the batch of the comm GUI library the SD pages use; the
        // viewer never opens them. The KavelStudio walk shows them.
        {"CComSelDlg", "the link settings dialog of KavelStudio, walked by app_gui_tests"},
        {"CComRS232Panel", "a panel of the link settings dialog, walked by app_gui_tests"},
        {"CComTCPPanel", "a panel of the link settings dialog, walked by app_gui_tests"},
        {"CComUSBPanel", "a panel of the link settings dialog, walked by app_gui_tests"},
    };
    return skipped;
}

// The type names, the SD state kept apart, no log window, and the program's
// version texts, as it installs them at start.
class SdViewWindowLayout : public sdtest::SdWindowWalk
{
protected:
    void SetUp() override
    {
        sdtest::SdWindowWalk::SetUp();
        previousVersion_ = InstallProgramVersion(&MyApp::Version());
    }
    void TearDown() override { InstallProgramVersion(previousVersion_); }

    const VersionResource* previousVersion_ = nullptr;
};

TEST_P(SdViewWindowLayout, NoControlCutNoGtkMessage)
{
    EXPECT_EQ(guitest::WalkFaults(Windows(), GetParam()), "") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(KavelSdView, SdViewWindowLayout, ::testing::ValuesIn(guitest::LayoutCases(Windows())),
                         guitest::LayoutCaseName);

// Every window class of the program registered for creation by name is shown
// above or skipped with its reason.
TEST(SdViewWindowLayoutCoverage, EveryRegisteredWindowClassIsWalked)
{
    EXPECT_EQ(guitest::UnwalkedWindowClasses(Windows(), Skipped()), std::vector<std::string>());
}

} // namespace
