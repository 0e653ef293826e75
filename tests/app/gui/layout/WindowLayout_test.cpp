// Every KavelStudio window that can be made by class name, and those made
// directly, shown at the default font and at one and a half times that size:
// no control may be cut (best size larger than its size, or outside its
// parent's client area) and GTK may report no critical or warning.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/log.h>

#include "app/download/DownloadObjSel.h"
#include "app/gui/OptionsDialog.h"
#include "app/gui/download/DownloadObjSelDlg.h"
#include "app/gui/frame/LadderOptionsDialog.h"
#include "app/gui/frame/MainFrameOnline.h"
#include "app/gui/frame/PlcTypeDlg.h"
#include "app/projectdlg/gui/PasswordDlg.h"
#include "app/projectdlg/gui/PropertiesDlg.h"
#include "app/projectdlg/gui/RamResDlg.h"
#include "comm/datalog/DlogCmdDef.h"
#include "comm/gui/ComRS232Panel.h"
#include "comm/gui/ComSelDlg.h"
#include "comm/gui/ComTCPPanel.h"
#include "comm/gui/ComUSBPanel.h"
#include "config/channels/MbmCmd.h"
#include "config/channels/gui/commands/MbmCmdDialog.h"
#include "config/channels/gui/commands/PxmCmdEditDialog.h"
#include "config/channels/gui/RouteEditDialog.h"
#include "config/channels/gui/commands/ScanTriggerDialog.h"
#include "config/datalog/EmailBlocks.h"
#include "config/datalog/gui/DlgEmailReceive.h"
#include "config/datalog/gui/DlgUserdef.h"
#include "config/gui/DlgFileNew.h"
#include "config/gui/benches/DlgJsonParseTest.h"
#include "config/gui/mqtt/DlgMqttBrokerCloud.h"
#include "config/gui/mqtt/DlgMqttBrokerStd.h"
#include "config/gui/tagedit/DlgTagRegex.h"
#include "config/gui/mqtt/MqttCmdEditDlog.h"
#include "config/mqtt/MqttBlock.h"
#include "editor/InstallPoints.h"
#include "editor/gui/LocalVarGrid.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "ladder/doc/LadderDoc.h"
#include "sdlog/gui/ParserTestDlg.h"
#include "sdlog/gui/SdBrownPage.h"
#include "sdlog/gui/SdConvertPage.h"
#include "sdlog/gui/SdFileFrame.h"
#include "sdlog/gui/SdFormatSaveDlg.h"
#include "support/gui/AboutDialog.h"
#include "tests/comm/ShippedModels.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tools/gui/ModelPackConvertDlg.h"
#include "tools/gui/TemplatePackConvertDlg.h"

namespace {

// Shows the program's windows one at a time and reports cut controls and GTK messages as text.
// Windows() maps a name to a function that makes the window over an owner frame; the parameterised
// test gets its cases from that table and hands table and case to the walker. The fixture supplies
// what some of the windows need before they are made: a log target, a ladder display style and a
// project. A separate coverage test compares the table and the list of skipped windows with the
// window classes registered in the program.
const long kDialogStyle = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL;

// The dialogs are given the addresses of these records. Static storage keeps them valid for as
// long as a dialog lives, and the braces start them zeroed. They are shared by the cases of one
// run, so whatever a dialog writes into its record is still there when that dialog is made again.
_MqttCmdStd g_mqttCommand {};
_mbmcmdShortStd g_modbusCommand {};
dlogCmdDef g_dlogObject {};
_str_eMailTox1 g_receiver {};
DownloadObjSelRec g_download {};

// The project the RAM-resource dialog edits, made by the fixture.
std::unique_ptr<CLadderDoc> g_ramProject;

// The display style the ladder options dialog edits, as the application makes it.
class WalkStyleHost : public ILadderStyleHost
{
public:
    // No main frame exists in this test, so there is no window to give.
    wxWindow* GetMainWindow() const override { return nullptr; }
};

// Help > About with the program's own texts.
wxWindow* AboutBox(wxFrame* owner)
{
    wxAboutDialogInfo info;
    FillAboutInfo(info, owner);
    // Made in two steps, default constructor and then Create. The dialog is a child of the owner,
    // so it is destroyed with the owner and nobody here deletes it.
    auto* dialog = new wxGenericAboutDialog_my;
    dialog->Create(info, owner, nullptr);
    return dialog;
}

// The one table behind the case list, the walk and the coverage test. The cases are listed before
// any fixture has run, when g_ramProject is still null, so an entry may only store how to make its
// window; the project is dereferenced when the walk calls the maker. To add a window, add one
// entry with a name of its own, and its cases follow from it.
const guitest::WalkedWindows& Windows()
{
    // Built on the first call and kept, so later callers get the same table by reference.
    static const guitest::WalkedWindows windows = {
        {"CComRS232Panel", guitest::PanelInFrame<CComRS232Panel>},
        {"CComTCPPanel", guitest::PanelInFrame<CComTCPPanel>},
        {"CComUSBPanel", guitest::PanelInFrame<CComUSBPanel>},
        {"CComSelDlg", [](wxFrame* o) -> wxWindow* { return new CComSelDlg(o, wxID_ANY, "Communication"); }},
        {"CPasswordDlg",
         [](wxFrame* o) -> wxWindow* { return new CPasswordDlg(o, wxID_ANY, "Password", wxDefaultPosition,
                                                               wxSize(400, 300), kDialogStyle); }},
        {"CPropertiesDlg",
         [](wxFrame* o) -> wxWindow* { return new CPropertiesDlg(o, wxID_ANY, "Project Properties",
                                                                 wxDefaultPosition, wxSize(400, 300), kDialogStyle); }},
        {"dlg_Options", [](wxFrame* o) -> wxWindow* { return new dlg_Options(o, wxID_ANY, "Options"); }},
        {"dlg_downloadObjSel", [](wxFrame* o) -> wxWindow* { return new dlg_downloadObjSel(o, &g_download, "Download"); }},
        {"dlgFileNew", [](wxFrame* o) -> wxWindow* { return new dlgFileNew(o, wxID_ANY, "New"); }},
        {"dlg_json_parse_test",
         [](wxFrame* o) -> wxWindow* { return new dlg_json_parse_test(o, wxID_ANY, "JSON parse test"); }},
        {"dlg_tag_regex", [](wxFrame* o) -> wxWindow* { return new dlg_tag_regex(o, wxID_ANY, "Tag rules"); }},
        {"dlg_mqtt_broker_std",
         [](wxFrame* o) -> wxWindow* { return new dlg_mqtt_broker_std(o, wxID_ANY, "MQTT broker"); }},
        {"dlg_mqtt_broker_aliyun",
         [](wxFrame* o) -> wxWindow* { return new dlg_mqtt_broker_aliyun(o, wxID_ANY, "MQTT broker"); }},
        {"dlg_mqtt_broker_baidu",
         [](wxFrame* o) -> wxWindow* { return new dlg_mqtt_broker_baidu(o, wxID_ANY, "MQTT broker"); }},
        {"dlg_mqtt_broker_tencent",
         [](wxFrame* o) -> wxWindow* { return new dlg_mqtt_broker_tencent(o, wxID_ANY, "MQTT broker"); }},
        {"dlg_mqtt_broker_onenet",
         [](wxFrame* o) -> wxWindow* { return new dlg_mqtt_broker_onenet(o, wxID_ANY, "MQTT broker"); }},
        {"dlg_mqtt_broker_onenet_mqtts",
         [](wxFrame* o) -> wxWindow* { return new dlg_mqtt_broker_onenet_mqtts(o, wxID_ANY, "MQTT broker"); }},
        {"MqttCmdEditDlog",
         [](wxFrame* o) -> wxWindow* {
             // The record is an argument of Create and not of the constructor, hence the two
             // steps. The same pattern serves the other dialogs below that edit one of the global
             // records.
             auto* d = new MqttCmdEditDlog;
             d->Create(&g_mqttCommand, o, wxID_ANY, "MQTT command");
             return d;
         }},
        {"dlgpxmcmdedit", [](wxFrame* o) -> wxWindow* { return new dlgpxmcmdedit("PXM", 20, o); }},
        {"dlg_mbmcmdtrig",
         [](wxFrame* o) -> wxWindow* {
             return new dlg_mbmcmdtrig(o, 0x8000, ScanTriggerId::WindowId, "Scan trigger", wxDefaultPosition,
                                       wxSize(400, 300), kDialogStyle, 288);
         }},
        {"dlg_mbmcmd",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new dlg_mbmcmd;
             d->Create(&g_modbusCommand, o, wxID_ANY, "modbus command", wxDefaultPosition, wxSize(400, 300),
                       kDialogStyle, 288);
             return d;
         }},
        {"dlg_routerEdit",
         [](wxFrame* o) -> wxWindow* {
             // Two steps here as well, but the values are passed directly and no global record is
             // involved.
             auto* d = new dlg_routerEdit;
             d->Create(0, wxString(), "COM1", o, wxID_ANY, "route table edit", wxDefaultPosition, wxSize(400, 300),
                       kDialogStyle);
             return d;
         }},
        {"Dlg_userdef",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new Dlg_userdef;
             d->Create(&g_dlogObject, o);
             return d;
         }},
        {"dlg_emailrecive",
         [](wxFrame* o) -> wxWindow* {
             auto* d = new dlg_emailrecive;
             d->Create(&g_receiver, o);
             return d;
         }},
        {"parsertestdlg", [](wxFrame* o) -> wxWindow* { return new parsertestdlg(o); }},
        {"sdformatsavedlg", [](wxFrame* o) -> wxWindow* { return new sdformatsavedlg(o, "SD"); }},
        {"dlg_plc_dataz_convert", [](wxFrame* o) -> wxWindow* { return new dlg_plc_dataz_convert(o); }},
        {"dlg_c_plc_dataz_convert", [](wxFrame* o) -> wxWindow* { return new dlg_c_plc_dataz_convert(o); }},
        {"sdfilefram", [](wxFrame* o) -> wxWindow* { return new sdfilefram(o); }},
        {"SysSdFileBrown", guitest::PanelInFrame<SysSdFileBrown>},
        {"SysSdFileConvert", guitest::PanelInFrame<SysSdFileConvert>},
        {"local_val_view", guitest::PanelInFrame<local_val_view>},
        {"dlg_RamRes", [](wxFrame* o) -> wxWindow* { return new dlg_RamRes(o, *g_ramProject); }},
        {"ControllerTypeDialog", [](wxFrame* o) -> wxWindow* { return new dlg_PlcType(o, wxID_ANY, "Controller type"); }},
        {"LadderOptionsDialog", [](wxFrame* o) -> wxWindow* { return new dlg_LadderOptions(o); }},
        {"AboutDialog", AboutBox},
    };
    return windows;
}

// Windows this test does not show, with the reason.
const guitest::SkippedWindows& Skipped()
{
    // Each entry pairs a class name with the reason it is not shown. The first entries are walked
    // by other test programs or are base classes; those after the inner comment are windows that
    // code makes directly. A class registered for creation by name has to appear here or in
    // Windows(), otherwise the coverage test at the end fails and prints its name.
    static const guitest::SkippedWindows skipped = {
        {"dlg_ai_adj", "walked by config_gui_tests (ConfigWindowLayout), its register reader replaced"},
        {"dlg_ao_adj", "walked by config_gui_tests (ConfigWindowLayout), its timer stopped"},
        {"CladderFindReplaceDialog", "walked by editor_gui_tests (EditorWindowLayout)"},
        {"MqttBrokerDialog", "base class of the broker dialogs, never shown itself"},
        {"MqttCloudDialog", "base class of the cloud broker dialogs, never shown itself"},
        {"MqttOnenetDialog", "base class of the OneNET broker dialogs, never shown itself"},
        // Windows made directly.
        {"CSplashLogo", "the start-up picture: one picture window filling a borderless frame of its size, no "
                        "control to cut, gone after 1.2 s"},
        {"wxMessageDialog", "the host's messages and questions and the pages' notices (wxMessageBox): GTK's own "
                            "message dialog, sized by GTK from its text"},
        {"wxProgressDialog", "the host's progress and the update's download: the library's dialog, laid out by the "
                             "library from its sizer"},
        {"wxBusyInfo", "the host's busy notice: the library's window, sized from its text"},
        {"wxPasswordEntryDialog", "the link's and the project's password questions: the library's dialog, laid out "
                                  "from its sizer"},
        {"wxTextEntryDialog", "the IP group list's address entry: the library's dialog, laid out from its sizer"},
        {"HostEntryDialog", "the TCP pages' host entry: the library's text entry dialog, given only Enter for OK "
                            "and a length limit"},
        {"wxNumberEntryDialog", "the tag grid's row count: the library's dialog, laid out from its sizer"},
        {"wxGenericPageSetupDialog", "the page set-up: the library's generic dialog with its margin fields, laid "
                                     "out by the library"},
        {"wxPrintDialog", "GTK's own print dialog"},
        {"wxFileDialog", "GTK's own file chooser (hash files, instruction files)"},
        {"wxDirDialog", "GTK's own folder chooser (upload and instruction folders)"},
        {"wxPreviewFrame", "the tag list's print preview: the library's frame"},
        {"wxLogDialog", "what is logged for the user: the library's log dialog"},
    };
    return skipped;
}

// Prepares the surroundings of a single case and takes them down again. GoogleTest makes a new
// fixture object for each case, so the addresses installed in SetUp are valid for that case alone,
// and TearDown has to withdraw them before the members are destroyed.
class WindowLayout : public ::testing::TestWithParam<guitest::LayoutCase>
{
protected:
    void SetUp() override
    {
        // What a window logs goes to standard error, not into a message box.
        previousLog_ = wxLog::SetActiveTarget(&stderrLog_);
        // Installs a pointer to a member of this fixture, which is why TearDown puts null back.
        InstallLadderViewStyle(&style_);
        g_ramProject = std::make_unique<CLadderDoc>();
        // The type is set before InitNew, so the new project is initialised with it in place.
        g_ramProject->SetPlcType(8);
        // If this fails, GoogleTest skips the test body, so dlg_RamRes is not made over a project
        // that was not initialised. TearDown still runs and undoes the installs above.
        ASSERT_TRUE(g_ramProject->InitNew());
    }
    void TearDown() override
    {
        // The font scale outlives the fixture, so a case shown at one and a half times the size
        // would otherwise leave it to the tests that follow.
        guitest::SetFontScale(1.0);
        // The project is a global and would live on after the case; it goes here, while the
        // models_ member and the installed style still exist.
        g_ramProject.reset();
        InstallLadderViewStyle(nullptr);
        // Done last, so that messages logged during the steps above still go to standard error. It
        // cannot be left out: stderrLog_ dies with the fixture, and wxLog would keep a pointer to
        // it. SetActiveTarget does not delete the target it replaces, so the saved one is still
        // valid here.
        wxLog::SetActiveTarget(previousLog_);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    ShippedModels models_;
    // Has to stay above style_, whose initialiser takes its address. Members are built in order of
    // declaration and destroyed in reverse, so the host exists for the whole life of the style.
    WalkStyleHost styleHost_;
    CLadderViewStyle style_{&styleHost_};
    wxLogStderr stderrLog_;
    // Holds the target that was active before the case, from SetUp until TearDown gives it back.
    wxLog* previousLog_ = nullptr;
};

// WalkFaults returns the faults of one case as text, and an empty string means none. Comparing
// with "" instead of testing a flag makes a failure print the faults themselves, with the case
// name behind them.
TEST_P(WindowLayout, NoControlCutNoGtkMessage)
{
    EXPECT_EQ(guitest::WalkFaults(Windows(), GetParam()), "") << GetParam().name;
}

// The cases come from the same table that the test body walks, so the name in a case always has
// its entry there.
INSTANTIATE_TEST_SUITE_P(KavelStudio, WindowLayout, ::testing::ValuesIn(guitest::LayoutCases(Windows())),
                         guitest::LayoutCaseName);

// Every window class of the program registered for creation by name is shown
// above or skipped with a reason.
TEST(WindowLayoutCoverage, EveryRegisteredWindowClassIsWalked)
{
    // The call returns the names found in neither list. Comparing with an empty vector prints
    // those names when the test fails, which tells a maintainer what to add to Windows() or
    // Skipped().
    EXPECT_EQ(guitest::UnwalkedWindowClasses(Windows(), Skipped()), std::vector<std::string>());
}

} // namespace
