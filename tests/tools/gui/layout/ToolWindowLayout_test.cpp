// Every window of the tools, the package converters made by class name and
// the remote I/O configuration tool's frame and device dialog, shown at the
// default font and at one and a half times that size: no control may be cut
// and GTK may report no critical or warning.
#include <gtest/gtest.h>

#include <memory>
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

const guitest::WalkedWindows& Windows()
{
    static const guitest::WalkedWindows windows = {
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
const guitest::SkippedWindows& Skipped()
{
    static const guitest::SkippedWindows skipped = {
        // Windows made directly.
        {"wxFileDialog", "the I/O configuration's open and save: GTK's own file chooser"},
        {"wxDirDialog", "the package converters' folders: GTK's own folder chooser"},
    };
    return skipped;
}

class ToolWindowLayout : public ::testing::TestWithParam<guitest::LayoutCase>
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
    EXPECT_EQ(guitest::WalkFaults(Windows(), GetParam()), "") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolWindowLayout, ::testing::ValuesIn(guitest::LayoutCases(Windows())),
                         guitest::LayoutCaseName);

// Every window class of the tools registered for creation by name is shown
// above or skipped with its reason.
TEST(ToolWindowLayoutCoverage, EveryRegisteredWindowClassIsWalked)
{
    PackConvert_RegisterClasses();
    EXPECT_EQ(guitest::UnwalkedWindowClasses(Windows(), Skipped()), std::vector<std::string>());
}

} // namespace
