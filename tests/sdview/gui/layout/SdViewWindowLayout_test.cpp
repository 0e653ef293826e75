// Every KavelSdView window, those made by class name and its main frame at
// its least size, shown at the default font and at one and a half times that
// size: no control may be cut and GTK may report no critical or warning.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "sdlog/gui/ParserTestDlg.h"
#include "sdlog/gui/SdBrownPage.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdFormatSaveDlg.h"
#include "sdview/gui/OptionsDialog.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/sdlog/SdlogFixture.h"

namespace {

struct SdViewWindow {
    const char* name; // the class name, or a name for a window made directly
    std::function<wxWindow*(wxFrame* owner)> make;
};

template <class Panel>
wxWindow* InFrame(wxFrame* owner)
{
    auto* panel = new Panel(owner, wxID_ANY);
    owner->SetClientSize(panel->GetBestSize());
    return panel;
}

const std::vector<SdViewWindow>& Windows()
{
    static const std::vector<SdViewWindow> windows = {
        {"vn5OptionsDialog",
         [](wxFrame* o) -> wxWindow* {
             // As the program makes it.
             return new vn5OptionsDialog(o, wxID_ANY, "Option", wxDefaultPosition, wxSize(400, 300),
                                         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
         }},
        {"sdfilefram",
         [](wxFrame* o) -> wxWindow* {
             // The main frame at its least size.
             auto* frame = new sdfilefram(o);
             frame->SetSize(frame->GetMinSize());
             return frame;
         }},
        {"parsertestdlg", [](wxFrame* o) -> wxWindow* { return new parsertestdlg(o); }},
        {"sdformatsavedlg", [](wxFrame* o) -> wxWindow* { return new sdformatsavedlg(o, "SD"); }},
        {"SysSdFileBrown", InFrame<SysSdFileBrown>},
        {"SysSdFileConvert", InFrame<SysSdFileConvert>},
    };
    return windows;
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
    sdtest::StateGuard state_;
};

TEST_P(SdViewWindowLayout, NoControlCutNoGtkMessage)
{
    const LayoutCase& c = GetParam();
    const SdViewWindow* window = nullptr;
    for (const SdViewWindow& w : Windows())
        if (c.name == w.name)
            window = &w;
    ASSERT_NE(window, nullptr);
    const std::string faults = guitest::LayoutFaults(window->make, c.fontScale);
    EXPECT_TRUE(faults.empty()) << c.name << ":\n" << faults;
}

INSTANTIATE_TEST_SUITE_P(KavelSdView, SdViewWindowLayout, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return info.param.name + (info.param.fontScale == 1.0 ? "_DefaultFont" : "_LargeFont");
                         });

// Every window class of the program registered for creation by name is shown above.
TEST(SdViewWindowLayoutCoverage, EveryRegisteredWindowClassIsWalked)
{
    std::set<std::string> walked;
    for (const SdViewWindow& w : Windows())
        walked.insert(w.name);
    std::vector<std::string> missing;
    for (const wxClassInfo* info = wxClassInfo::GetFirst(); info; info = info->GetNext()) {
        const std::string name = wxString(info->GetClassName()).utf8_str().data();
        if (info->IsKindOf(wxCLASSINFO(wxWindow)) && name.rfind("wx", 0) != 0 && !walked.count(name))
            missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

} // namespace
