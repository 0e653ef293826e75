// KavelStudio's two SD pages, the file browser and the converter, as the main
// frame opens them in its notebook at its start size, shown at the default
// font and at one and a half times that size: no control may be cut and GTK
// may report no critical or warning; a page smaller than its controls
// scrolls to every one of them, and the converter's record list holds the
// values it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "sdlog/gui/SdBrownPage.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdPages.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/sdlog/gui/layout/SdWindowWalk.h"

namespace {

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

std::vector<std::string> ConverterRecordColumns(wxWindow* page)
{
    std::vector<std::string> out = ScrollsToEveryControl(page);
    auto* converter = dynamic_cast<SysSdFileConvertFrame*>(page);
    if (!converter)
        return {"not the converter page"};
    for (const std::string& line : guitest::ColumnsHoldTheirTexts(converter->Panel()->RecordList()))
        out.push_back("record list: " + line);
    return out;
}

// The pages as KavelStudio's main frame opens them.
const guitest::WalkedWindows& Pages()
{
    static const guitest::WalkedWindows pages = {
        {"SysSdFileBrownFrame",
         [](wxFrame* o) -> wxWindow* { return SdPages_OpenBrowser(*new guitest::StudioMainFrame(o)); },
         ScrollsToEveryControl},
        {"SysSdFileConvertFrame",
         [](wxFrame* o) -> wxWindow* { return SdPages_OpenConverter(*new guitest::StudioMainFrame(o)); },
         ScrollsToEveryControl},
        {"SysSdFileConvertFrame_WithLog",
         [](wxFrame* o) -> wxWindow* {
             SysSdFileConvertFrame* page = SdPages_OpenConverter(*new guitest::StudioMainFrame(o));
             page->Panel()->SdFileCheck(wxString::FromUTF8(sdtest::WriteLogWithFloats(true)));
             return page;
         },
         ConverterRecordColumns},
    };
    return pages;
}

// The type names, the SD state kept apart and no log window.
class SdPagesLayout : public sdtest::SdWindowWalk
{
};

TEST_P(SdPagesLayout, NoControlCutNoGtkMessage)
{
    EXPECT_EQ(guitest::WalkFaults(Pages(), GetParam()), "") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(KavelStudio, SdPagesLayout, ::testing::ValuesIn(guitest::LayoutCases(Pages())),
                         guitest::LayoutCaseName);

} // namespace
