// KavelStudio's two SD pages, the file browser and the converter, as the main
// frame opens them in its notebook at its start size, shown at the default
// font and at one and a half times that size: no control may be cut and GTK
// may report no critical or warning; a page smaller than its controls
// scrolls to every one of them, and the converter's record list holds the
// values it shows.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <wx/aui/tabmdi.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "comm/datalog/DlogCmdDef.h"
#include "sdlog/gui/SdBrownPage.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdPages.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/sdlog/SdlogFixture.h"

namespace {

// The main frame's size before it is maximised.
const wxSize kStudioStart(780, 450);

// KavelStudio's main frame over the owner, at its start size, with a menu
// bar of its own. Its pages go before it, as when the program closes.
class StudioMainFrame : public wxAuiMDIParentFrame
{
public:
    explicit StudioMainFrame(wxFrame* owner) : wxAuiMDIParentFrame(owner, wxID_ANY, "main", wxPoint(20, 20), kStudioStart)
    {
        // Its own menu bar, which comes back when a page with one goes.
        auto* bar = new wxMenuBar;
        bar->Append(new wxMenu, "&File");
        SetMenuBar(bar);
        Show();
    }
    bool Destroy() override
    {
        for (wxWindow* w : wxWindowList(GetClientWindow()->GetChildren()))
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(w))
                delete child;
        return wxAuiMDIParentFrame::Destroy();
    }
};

// A page's panel reaches each of its controls: it scrolls over what its
// sizer needs where the page is smaller than that.
std::vector<std::string> ScrollsToEveryControl(wxWindow* page)
{
    wxWindow* panel = nullptr;
    if (auto* browser = dynamic_cast<SysSdFileBrownFrame*>(page))
        panel = browser->Panel();
    else if (auto* converter = dynamic_cast<SysSdFileConvertFrame*>(page))
        panel = converter->Panel();
    if (!panel || !panel->GetSizer())
        return {"not an SD page with a laid out panel"};
    const wxSize needed = panel->GetSizer()->GetMinSize();
    const wxSize client = panel->GetClientSize();
    const wxSize reach = dynamic_cast<wxScrollHelperBase*>(panel) ? panel->GetVirtualSize() : client;
    if (reach.x >= needed.x && reach.y >= needed.y)
        return {};
    return {"the panel shows " + std::to_string(reach.x) + "x" + std::to_string(reach.y) + " of the " +
            std::to_string(needed.x) + "x" + std::to_string(needed.y) + " its controls need"};
}

std::string LogWithFloats()
{
    wxString home;
    wxGetEnv("KAVEL_HOME", &home);
    const std::string path = std::string(home.utf8_str()) + "/floats.sdl";
    EXPECT_TRUE(sdtest::WriteLog(path, "--version 2 --stamp 1 --col VB:float:0:1 --col VB:int_32:4:1 "
                                       "--col VB:float:8:1 --record '23 12 31 23 59 58 00 00 80 3f 01 00 00 00 "
                                       "00 00 00 00' --record '23 12 31 23 59 59 ff ff 7f ff 00 00 00 80 ff ff 7f 7f'"));
    return path;
}

std::vector<std::string> ConverterRecordColumns(wxWindow* page)
{
    std::vector<std::string> out = ScrollsToEveryControl(page);
    auto* converter = dynamic_cast<SysSdFileConvertFrame*>(page);
    if (!converter)
        return {"not the converter page"};
    wxListCtrl* list = converter->Panel()->RecordList();
    if (list->GetItemCount() == 0)
        out.push_back("the record list shows no record");
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    for (int c = 0; c < list->GetColumnCount(); ++c)
        for (long row = 0; row < list->GetItemCount(); ++row) {
            const wxString text = list->GetItemText(row, c);
            if (list->GetColumnWidth(c) <= dc.GetTextExtent(text).x)
                out.push_back("record list column " + std::to_string(c) + " cuts \"" + std::string(text.utf8_str()) +
                              "\"");
        }
    return out;
}

struct SdPage {
    const char* name; // the class name, or a name for a window made directly
    std::function<wxWindow*(wxFrame* owner)> make;
    std::function<std::vector<std::string>(wxWindow*)> check;
};

const std::vector<SdPage>& Pages()
{
    static const std::vector<SdPage> pages = {
        {"SysSdFileBrownFrame",
         [](wxFrame* o) -> wxWindow* { return SdPages_OpenBrowser(*new StudioMainFrame(o)); }, ScrollsToEveryControl},
        {"SysSdFileConvertFrame",
         [](wxFrame* o) -> wxWindow* { return SdPages_OpenConverter(*new StudioMainFrame(o)); },
         ScrollsToEveryControl},
        {"SysSdFileConvertFrame_WithLog",
         [](wxFrame* o) -> wxWindow* {
             SysSdFileConvertFrame* page = SdPages_OpenConverter(*new StudioMainFrame(o));
             page->Panel()->SdFileCheck(wxString::FromUTF8(LogWithFloats()));
             return page;
         },
         ConverterRecordColumns},
    };
    return pages;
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
    for (const SdPage& p : Pages())
        for (double scale : {1.0, 1.5})
            cases.push_back({p.name, scale});
    return cases;
}

class SdPagesLayout : public ::testing::TestWithParam<LayoutCase>
{
protected:
    void SetUp() override { DataTypeNames_Init(); }

    sdtest::StateGuard state_;
    testutil::LogRecorder log_; // no log window may stop a case
};

TEST_P(SdPagesLayout, NoControlCutNoGtkMessage)
{
    const LayoutCase& c = GetParam();
    const SdPage* page = nullptr;
    for (const SdPage& p : Pages())
        if (c.name == p.name)
            page = &p;
    ASSERT_NE(page, nullptr);
    const std::string faults = guitest::LayoutFaults(page->make, c.fontScale, page->check);
    EXPECT_TRUE(faults.empty()) << c.name << ":\n" << faults;
}

INSTANTIATE_TEST_SUITE_P(KavelStudio, SdPagesLayout, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return info.param.name + (info.param.fontScale == 1.0 ? "_DefaultFont" : "_LargeFont");
                         });

} // namespace
