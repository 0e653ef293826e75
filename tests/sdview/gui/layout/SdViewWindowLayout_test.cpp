// Every KavelSdView window, those made by class name and those made directly
// (the viewer frame at its least size, with and without a log open, and its
// format editor), shown at the default font and at one and a half
// times that size: no control may be cut, GTK may report no critical or
// warning, and the record list's columns hold the values they show.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include "comm/datalog/DlogCmdDef.h"
#include "sdlog/gui/BugsGridFrame.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/gui/ParserTestDlg.h"
#include "sdlog/gui/SdBrownPage.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdFormatSaveDlg.h"
#include "sdview/gui/OptionsDialog.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/sdlog/SdlogFixture.h"

namespace {

struct SdViewWindow {
    const char* name; // the class name, or a name for a window made directly
    std::function<wxWindow*(wxFrame* owner)> make;
    std::function<std::vector<std::string>(wxWindow*)> check;
};

template <class Panel>
wxWindow* InFrame(wxFrame* owner)
{
    auto* panel = new Panel(owner, wxID_ANY);
    owner->SetClientSize(panel->GetBestSize());
    return panel;
}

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

// A log of three columns: the least float, the least 32-bit integer and a
// float, in records of growing width.
std::string LogWithFloats()
{
    wxString home;
    wxGetEnv("KAVEL_HOME", &home);
    const std::string path = std::string(home.utf8_str()) + "/floats.sdl";
    EXPECT_TRUE(sdtest::WriteLog(path, "--version 2 --stamp 0 --col VB:float:0:1 --col VB:int_32:4:1 "
                                       "--col VB:float:8:1 --record '00 00 80 3f 01 00 00 00 00 00 00 00' "
                                       "--record 'ff ff 7f ff 00 00 00 80 ff ff 7f 7f'"));
    return path;
}

// Each column of the viewer's record list is wider than every value it shows.
std::vector<std::string> RecordColumnsHoldTheirValues(wxWindow* window)
{
    auto* frame = dynamic_cast<sdfilefram*>(window);
    if (!frame)
        return {"not the viewer frame"};
    wxListCtrl* list = frame->RecordList();
    std::vector<std::string> out;
    if (list->GetItemCount() == 0)
        out.push_back("the record list shows no record");
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    for (int c = 0; c < list->GetColumnCount(); ++c)
        for (long row = 0; row < list->GetItemCount(); ++row) {
            const wxString text = list->GetItemText(row, c);
            const int needed = dc.GetTextExtent(text).x;
            if (list->GetColumnWidth(c) <= needed)
                out.push_back("record list column " + std::to_string(c) + " (" +
                              std::to_string(list->GetColumnWidth(c)) + " wide) cuts \"" +
                              std::string(text.utf8_str()) + "\" (" + std::to_string(needed) + ")");
        }
    return out;
}

const std::vector<SdViewWindow>& Windows()
{
    static const std::vector<SdViewWindow> windows = {
        {"vn5OptionsDialog",
         [](wxFrame* o) -> wxWindow* {
             // As the program makes it.
             auto* d = new vn5OptionsDialog(o, wxID_ANY, "Option", wxDefaultPosition, wxSize(400, 300),
                                            wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
             d->ReadLanguage();
             return d;
         },
         {}},
        {"sdfilefram", [](wxFrame* o) -> wxWindow* { return ViewerAtLeastSize(o); }, {}},
        {"sdfilefram_WithLog",
         [](wxFrame* o) -> wxWindow* {
             sdfilefram* frame = ViewerAtLeastSize(o);
             frame->SdFileCheck(wxString::FromUTF8(LogWithFloats()));
             return frame;
         },
         RecordColumnsHoldTheirValues},
        {"BugsGridFrame",
         [](wxFrame* o) -> wxWindow* {
             // The viewer's format editor over the rows of an open log.
             sdfilefram* viewer = ViewerAtLeastSize(o);
             viewer->SdFileCheck(wxString::FromUTF8(LogWithFloats()));
             wxCommandEvent open(wxEVT_MENU, SdCfg_IdFormatEditor);
             viewer->GetEventHandler()->ProcessEvent(open);
             return viewer->FormatEditor();
         },
         {}},
        {"parsertestdlg", [](wxFrame* o) -> wxWindow* { return new parsertestdlg(o); }, {}},
        {"sdformatsavedlg", [](wxFrame* o) -> wxWindow* { return new sdformatsavedlg(o, "SD"); }, {}},
        {"SysSdFileBrown", InFrame<SysSdFileBrown>, {}},
        {"SysSdFileConvert", InFrame<SysSdFileConvert>, {}},
    };
    return windows;
}

// Window classes of the program this walk does not show, with the reason.
const std::map<std::string, std::string>& Skipped()
{
    static const std::map<std::string, std::string> skipped = {
        {"wxGenericAboutDialog_my", "the shared about dialog of support/, walked by the app walk"},
    };
    return skipped;
}

struct LayoutCase {
    std::string name;
    double fontScale;
};

void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name << " at " << c.fontScale << " times the default font";
}

std::vector<LayoutCase> Cases()
{
    std::vector<LayoutCase> cases;
    for (const SdViewWindow& w : Windows())
        for (double scale : {1.0, 1.5})
            cases.push_back({w.name, scale});
    return cases;
}

class SdViewWindowLayout : public ::testing::TestWithParam<LayoutCase>
{
protected:
    void SetUp() override { DataTypeNames_Init(); }

    sdtest::StateGuard state_;
    testutil::LogRecorder log_; // no log window may stop a case
};

TEST_P(SdViewWindowLayout, NoControlCutNoGtkMessage)
{
    const LayoutCase& c = GetParam();
    const SdViewWindow* window = nullptr;
    for (const SdViewWindow& w : Windows())
        if (c.name == w.name)
            window = &w;
    ASSERT_NE(window, nullptr);
    const std::string faults = guitest::LayoutFaults(window->make, c.fontScale, window->check);
    EXPECT_TRUE(faults.empty()) << c.name << ":\n" << faults;
}

INSTANTIATE_TEST_SUITE_P(KavelSdView, SdViewWindowLayout, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return info.param.name + (info.param.fontScale == 1.0 ? "_DefaultFont" : "_LargeFont");
                         });

// Every window class of the program registered for creation by name is shown
// above or skipped with its reason.
TEST(SdViewWindowLayoutCoverage, EveryRegisteredWindowClassIsWalked)
{
    std::set<std::string> walked;
    for (const SdViewWindow& w : Windows())
        walked.insert(w.name);
    std::vector<std::string> missing;
    for (const wxClassInfo* info = wxClassInfo::GetFirst(); info; info = info->GetNext()) {
        const std::string name = wxString(info->GetClassName()).utf8_str().data();
        if (!info->IsKindOf(wxCLASSINFO(wxWindow)) || name.rfind("wx", 0) == 0)
            continue;
        if (!walked.count(name) && !Skipped().count(name))
            missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

} // namespace
