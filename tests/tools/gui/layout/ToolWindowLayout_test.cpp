// Every window of the tools, the package converters made by class name and
// the remote I/O configuration tool's frame and device dialog, shown at the
// default font and at one and a half times that size: no control may be cut
// and GTK may report no critical or warning.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/ladder/doc/ProjectTestEnv.h"
#include "tools/gui/IOConfigFrame.h"
#include "tools/gui/IOConfigShell.h"
#include "tools/gui/IODeviceDlg.h"
#include "tools/gui/ModelPackConvertDlg.h"
#include "tools/gui/TemplatePackConvertDlg.h"
#include "tools/ioconfig/IOConfigDoc.h"
#include "tools/ioconfig/IODevice.h"

namespace {

// The main window's side of the I/O configuration tool, over an open project.
class WalkToolShell : public IIOConfigShell
{
public:
    CLadderDoc* OpenProject() override { return project; }
    wxWindow* OwnerWindow() override { return owner; }
    void ForgetIoConfigFrame() override {}

    CLadderDoc* project = nullptr;
    wxWindow* owner = nullptr;
};

// What the tool windows of a case use: the test models, an open project, a
// folder for device files and the tool's shell; made by the fixture.
struct ToolWalkEnv {
    doctest::ProjectEnv models;
    std::unique_ptr<CLadderDoc> project = doctest::ProjectEnv::NewProject();
    testutil::TempDir dir;
    WalkToolShell shell;
};

ToolWalkEnv*& CurrentToolEnv()
{
    static ToolWalkEnv* env = nullptr;
    return env;
}

// The tool's frame over the project with two devices of each I/O kind open.
wxWindow* IoConfigFrameWithDevices(wxFrame* owner)
{
    ToolWalkEnv& env = *CurrentToolEnv();
    env.shell.project = env.project.get();
    env.shell.owner = owner;
    CIOConfigFrame* frame = CIOConfigFrame::Create(owner, env.shell);
    const std::string path = env.dir.file("io.txt");
    EXPECT_TRUE(testutil::WriteFile(path, "# devices\n"
                                          "2,1,500,192.0.2.20,X16,16,Y0,8\n"
                                          "4,1,200,192.0.2.30,AI0,2,AO0,2\n"
                                          "1,5,300,192.0.2.10,\n"));
    frame->GetDocument()->OnOpenDocument(path);
    return frame;
}

wxWindow* DeviceDialog(wxFrame* owner, IODEVICE type)
{
    auto* dialog = new CIODeviceDlg(owner);
    CIODevice device;
    device.SetType(type);
    device.SetControllerNumber(1);
    device.SetIpAddress("192.168.100.200");
    device.SetInputCount(255);
    device.SetOutputCount(255);
    dialog->SetDevice(device);
    return dialog;
}

struct ToolWindow {
    const char* name; // the class name, or a name for a window made directly
    std::function<wxWindow*(wxFrame* owner)> make;
};

const std::vector<ToolWindow>& Windows()
{
    static const std::vector<ToolWindow> windows = {
        {"dlg_plc_dataz_convert",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new dlg_plc_dataz_convert;
             d->Create(o);
             return d;
         }},
        {"dlg_c_plc_dataz_convert",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new dlg_c_plc_dataz_convert;
             d->Create(o);
             return d;
         }},
        {"CIOConfigFrame", IoConfigFrameWithDevices},
        {"CIODeviceDlg", [](wxFrame* o) { return DeviceDialog(o, IODEVICE_Woodhead); }},
        {"CIODeviceDlg_Analogue", [](wxFrame* o) { return DeviceDialog(o, IODEVICE_AB_IF2XOF2I); }},
    };
    return windows;
}

// Window classes of the tools this walk does not show, with the reason.
const std::map<std::string, std::string>& Skipped()
{
    static const std::map<std::string, std::string> skipped = {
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
    for (const ToolWindow& w : Windows())
        for (double scale : {1.0, 1.5})
            cases.push_back({w.name, scale});
    return cases;
}

class ToolWindowLayout : public ::testing::TestWithParam<LayoutCase>
{
protected:
    void SetUp() override
    {
        PackConvert_RegisterClasses();
        CurrentToolEnv() = &env_;
    }
    void TearDown() override { CurrentToolEnv() = nullptr; }

    RecordingHost host_;
    ToolWalkEnv env_;
};

TEST_P(ToolWindowLayout, NoControlCutNoGtkMessage)
{
    const LayoutCase& c = GetParam();
    const ToolWindow* window = nullptr;
    for (const ToolWindow& w : Windows())
        if (c.name == w.name)
            window = &w;
    ASSERT_NE(window, nullptr);
    const std::string faults = guitest::LayoutFaults(window->make, c.fontScale);
    EXPECT_TRUE(faults.empty()) << c.name << ":\n" << faults;
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolWindowLayout, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return info.param.name + (info.param.fontScale == 1.0 ? "_DefaultFont" : "_LargeFont");
                         });

// Every window class of the tools registered for creation by name is shown
// above or skipped with its reason.
TEST(ToolWindowLayoutCoverage, EveryRegisteredWindowClassIsWalked)
{
    PackConvert_RegisterClasses();
    std::set<std::string> walked;
    for (const ToolWindow& w : Windows())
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
