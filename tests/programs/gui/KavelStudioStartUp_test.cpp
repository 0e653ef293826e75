// KavelStudio as its start-up builds it. This test program links the
// application library the way KavelStudio does and names no window class of
// its own, so it holds just the windows the program's start-up brings in: the
// tag editor page, the broker dialogs "Broker Set" creates by class name and
// the other windows created by name must be among them, and every
// configuration page registered as its descriptor and catalogue record say;
// and every installation point whose default does nothing is installed, those
// that answer through the main frame by the program's wiring, once.
#include <cxxabi.h>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <wx/object.h>

#include "app/InstallPoints.h"
#include "app/gui/frame/MainFrameHost.h"
#include "app/gui/frame/OutputListBox.h"
#include "app/gui/frame/ShellHosts.h"
#include "app/gui/menus/MenuBuilders.h"
#include "comm/InstallPoints.h"
#include "comm/device/FsFetch.h"
#include "comm/link/LinkEvents.h"
#include "config/InstallPoints.h"
#include "config/doc/catalogue/ConfigPages.h"
#include "config/doc/catalogue/DocCatPage.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/gui/WidgetsPage.h"
#include "config/gui/mqtt/MqttBrokerDialog.h"
#include "editor/InstallPoints.h"
#include "ladder/InstallPoints.h"
#include "sdlog/InstallPoints.h"
#include "support/InstallPoints.h"
#include "support/host/Host.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/common/ScopedInstall.h"
#include "tests/config/gui/MqttBrokerTestEnv.h"

namespace {

// Turns a mangled type name into the one written in the source, for example "7tagedit" into
// "tagedit". If demangling fails, the mangled name is returned, so a failed comparison still shows
// something.
std::string TypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, which the caller must release with free, not
    // delete; hence the explicit deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

class KavelStudioStartUp : public AppRun
{
};

// What is installed at the point of `install` (put back at once).
template <class T>
T InstalledAt(T (*install)(T))
{
    // An install function returns what stood at its point before, so installing an empty value is
    // the way to read it. The point is empty until the next line puts the value back, so nothing
    // that uses it may run in between. T is a pointer to an object or to a function, and T{} is
    // null for both.
    T current = install(T{});
    install(current);
    return current;
}

// The list the registration tests compare against. A page that is registered but not listed here
// fails EveryPageCodeHasOneRegistrationAndOneCatalogueRecord as having no descriptor, so a new
// page needs its entry here as well.
const std::vector<const ConfigPageDesc*>& EveryPageDescriptor()
{
    using namespace ConfigPage;
    static const std::vector<const ConfigPageDesc*> pages = {
        &Mcu,          &RetentiveRange,   &InputFilter,        &OutputFreeze,  &SecretProtect, &McuState,
        &Com,          &EthernetPort,     &Tcp,                &GatewayTable,  &MasterCmdsTable,
        &CommunicationState, &EmailSend,  &EmailState,         &SoeDi,         &SoeAi,         &SoeState,
        &Dlog,         &DlogAndFileState, &DigitalInput,       &DigitalOutput, &AnalogInput,   &AnalogOutput,
        &TagEdit,
    };
    return pages;
}

} // namespace

TEST_F(KavelStudioStartUp, TheTagsBlockHasTheTagEditorPage)
{
    // An assertion rather than an expectation, because the page below is created as a child of the
    // frame.
    ASSERT_NE(Start({}), nullptr);
    const PageRegistry* registered = PageRegistry_Find(0xA0000);
    ASSERT_NE(registered, nullptr) << "no page for the tags block";
    EXPECT_EQ(registered->name, "tagedit");
    // Looking up the registration only proves that a record exists; calling its factory proves
    // that the page can really be built.
    _WidgetsPage* page = registered->factory(frame, wxID_ANY, 0xA0000, 0);
    ASSERT_NE(page, nullptr);
    // typeid on the dereferenced pointer gives the class of the object, not _WidgetsPage. It is
    // compared as text, since using the class itself here would need its declaration and could
    // pull it into the program, which is the very thing under test.
    EXPECT_EQ(TypeName(typeid(*page)), "tagedit");
    page->Destroy();
    guitest::Yield();
}

TEST_F(KavelStudioStartUp, BrokerSetOpensTheStandardBrokerDialog)
{
    ASSERT_NE(Start({}), nullptr);
    auto* owner = new MqttOwnerPage(frame);
    // Declared outside the block because it is filled while the dialog is up and read after the
    // script has ended.
    wxString shown;
    {
        ScriptedDialogs dialogs;
        // The handler stands in for the user: it notes the class of the dialog that came up and
        // answers Cancel. MqttBroker_OpenDialog has to hand that same answer back.
        dialogs.Then([&](wxDialog* d) {
            // GetClassInfo is virtual, so this is the name of the class that was actually created,
            // whatever type the pointer has.
            shown = d->GetClassInfo()->GetClassName();
            return wxID_CANCEL;
        });
        EXPECT_EQ(MqttBroker_OpenDialog(owner, 0), wxID_CANCEL);
    }
    EXPECT_EQ(shown, "dlg_mqtt_broker_std");
    owner->Destroy();
    guitest::Yield();
}

TEST_F(KavelStudioStartUp, WindowsCreatedByNameAreThere)
{
    ASSERT_NE(Start({}), nullptr);
    // FindClass searches the table wxWidgets fills from the static class records of the linked
    // code. A null result therefore means that the class never got into the program, and creating
    // it by name would fail at run time.
    for (const char* name : {"dlg_Options", "dlg_plc_dataz_convert", "dlg_c_plc_dataz_convert", "dlg_tag_regex",
                             "dlg_json_parse_test", "dlg_mqtt_broker_std", "dlg_mqtt_broker_aliyun",
                             "dlg_mqtt_broker_baidu", "dlg_mqtt_broker_tencent", "dlg_mqtt_broker_onenet_mqtts",
                             "dlg_mqtt_broker_onenet"})
        EXPECT_NE(wxClassInfo::FindClass(name), nullptr) << name;
}

// Three sources are compared for each code: the descriptor, the page registry and the catalogue.
// Name and kind must agree in all three; the icon and the catalogue's factory are checked against
// the descriptor.
TEST_F(KavelStudioStartUp, EachPageIsRegisteredAsItsDescriptorAndCatalogueRecordSay)
{
    ASSERT_NE(Start({}), nullptr);
    for (const ConfigPageDesc* page : EveryPageDescriptor()) {
        // Adds the page's name to each failure in this round of the loop, as most of the checks do
        // not say which page they are about.
        SCOPED_TRACE(page->name);
        const PageRegistry* registered = PageRegistry_Find(page->code);
        const DocCatRegistry* catalogued = DocCatRegistry_Find(page->code);
        // Both records are dereferenced below, so a missing one ends the test here; the pages
        // after it are then not checked.
        ASSERT_NE(registered, nullptr) << "no page is registered under 0x" << std::hex << page->code;
        ASSERT_NE(catalogued, nullptr) << "the catalogue has no record of 0x" << std::hex << page->code;
        EXPECT_EQ(registered->name, wxString::FromUTF8(catalogued->name));
        EXPECT_EQ(registered->kind, catalogued->kind);
        EXPECT_EQ(registered->name, wxString::FromUTF8(page->name));
        EXPECT_EQ(registered->kind, page->kind);
        // A negative icon in the descriptor stands for icon 1 in the catalogue: -1 is expected as
        // 1, while 0 stays 0 and 5 stays 5.
        EXPECT_EQ(catalogued->icon, page->icon < 0 ? 1 : page->icon);
        EXPECT_EQ(catalogued->factory, page->catFactory);
        // Only its presence is checked: the descriptor's catFactory belongs to the catalogue
        // record and says nothing about the factory that builds the page.
        EXPECT_NE(registered->factory, nullptr);
    }
}

TEST_F(KavelStudioStartUp, EveryPageCodeHasOneRegistrationAndOneCatalogueRecord)
{
    ASSERT_NE(Start({}), nullptr);
    // Keyed by code, so emplace reports false in second when two descriptors share one. The map
    // then serves both directions: registrations without a descriptor, and descriptors without a
    // registration.
    std::map<int32_t, const ConfigPageDesc*> byCode;
    for (const ConfigPageDesc* page : EveryPageDescriptor())
        EXPECT_TRUE(byCode.emplace(page->code, page).second) << "two descriptors share 0x" << std::hex << page->code;
    std::map<int32_t, int> pages, records;
    // The whole list is walked because a lookup by code returns a single record and would not
    // reveal a second one under the same code.
    for (const PageRegistry* r = PageRegistry_Head(); r; r = r->next) {
        EXPECT_EQ(byCode.count(r->code), 1u) << "page " << r->name << " has no descriptor";
        ++pages[r->code];
    }
    for (const DocCatRegistry* r = DocCatRegistry_Head(); r; r = r->next) {
        EXPECT_EQ(byCode.count(r->code), 1u) << "catalogue record " << r->name << " has no descriptor";
        ++records[r->code];
    }
    for (const auto& [code, page] : byCode) {
        // operator[] gives 0 for a code that was never counted, so a missing registration fails as
        // 0 against 1 and a double one as 2 against 1.
        EXPECT_EQ(pages[code], 1) << page->name;
        EXPECT_EQ(records[code], 1) << page->name;
    }
}

// The points whose default does nothing (or stands in) and that KavelStudio
// answers for its whole run; the others of the InstallPoints.h headers are
// optional, installed by a document, the link or a command while it lasts.
TEST_F(KavelStudioStartUp, EveryPointWhoseDefaultDoesNothingIsInstalled)
{
    ASSERT_NE(Start({}), nullptr);
    // The initialisers read the points as the array is built, so it has to come after Start. The
    // name is stored beside each result because a function cannot print its own name in the
    // failure message.
    const struct {
        const char* point;
        bool installed;
    } points[] = {
        {"InstallHost", InstallPoint_Installed(InstallHost)},
        {"InstallPlcModelLimits", InstallPoint_Installed(InstallPlcModelLimits)},
        {"InstallConfigDocInfo", InstallPoint_Installed(InstallConfigDocInfo)},
        {"InstallCompileHost", InstallPoint_Installed(InstallCompileHost)},
        {"InstallDevParamImage", InstallPoint_Installed(InstallDevParamImage)},
        {"InstallProjectConfigStore", InstallPoint_Installed(InstallProjectConfigStore)},
        {"InstallLadderLayoutMetrics", InstallPoint_Installed(InstallLadderLayoutMetrics)},
        {"InstallLadderTextMeasure", InstallPoint_Installed(InstallLadderTextMeasure)},
        {"InstallMainWindowEvents", InstallPoint_Installed(InstallMainWindowEvents)},
        {"InstallReplyStore", InstallPoint_Installed(InstallReplyStore)},
        {"InstallBlockKeyText", InstallPoint_Installed(InstallBlockKeyText)},
        {"InstallDevParamConfig", InstallPoint_Installed(InstallDevParamConfig)},
        {"InstallFsUploadFolderSettings", InstallPoint_Installed(InstallFsUploadFolderSettings)},
        {"InstallFsHostNameSource", InstallPoint_Installed(InstallFsHostNameSource)},
        {"InstallConfigShell", InstallPoint_Installed(InstallConfigShell)},
        {"InstallIoTypeModel", InstallPoint_Installed(InstallIoTypeModel)},
        {"InstallFirmwareLink", InstallPoint_Installed(InstallFirmwareLink)},
        {"InstallConfigSaveChooser", InstallPoint_Installed(InstallConfigSaveChooser)},
        {"InstallConfigOpenChooser", InstallPoint_Installed(InstallConfigOpenChooser)},
        {"InstallWidgetsPageMainWindow", InstallPoint_Installed(InstallWidgetsPageMainWindow)},
        {"InstallTagPrintProjectTitle", InstallPoint_Installed(InstallTagPrintProjectTitle)},
        {"InstallLadderViewStyle", InstallPoint_Installed(InstallLadderViewStyle)},
        {"InstallLadderStatusBar", InstallPoint_Installed(InstallLadderStatusBar)},
        {"InstallViewPrintData", InstallPoint_Installed(InstallViewPrintData)},
        {"InstallViewPageSetupData", InstallPoint_Installed(InstallViewPageSetupData)},
        {"InstallLadderFrameDocumentSource", InstallPoint_Installed(InstallLadderFrameDocumentSource)},
        {"InstallMemoryMonitorToolBar", InstallPoint_Installed(InstallMemoryMonitorToolBar)},
        {"InstallWelcomePageHost", InstallPoint_Installed(InstallWelcomePageHost)},
        {"InstallShellConfigDoc", InstallPoint_Installed(InstallShellConfigDoc)},
        {"InstallProjectDialogs", InstallPoint_Installed(InstallProjectDialogs)},
        {"InstallOnlinePasswordScramble", InstallPoint_Installed(InstallOnlinePasswordScramble)},
        {"InstallSettingsFileReporter", InstallPoint_Installed(InstallSettingsFileReporter)},
        {"InstallSdOutputClear", InstallPoint_Installed(InstallSdOutputClear)},
        {"InstallSdFileMenuBar", InstallPoint_Installed(InstallSdFileMenuBar)},
        {"InstallSdBrowserMenuBar", InstallPoint_Installed(InstallSdBrowserMenuBar)},
    };
    // Expectations, not assertions: a single run lists all the points left empty.
    for (const auto& p : points)
        EXPECT_TRUE(p.installed) << p.point;
    // KavelSdView's own: the format editor's direct finish and the frame's options.
    EXPECT_FALSE(InstallPoint_Installed(InstallFormatEditorDirectFinish));
    EXPECT_FALSE(InstallPoint_Installed(InstallSdFrameOptionHandler));
}

// The points that answer through the main frame, installed by the program's
// wiring: the host is the frame's and writes into its output pane, the SD
// pages' clear empties that pane and their bars are the program's, the link's
// events reach the frame and the compiler works on the frame's project. The
// host goes with the frame; the others hold until the release.
TEST_F(KavelStudioStartUp, ThePointsOfTheMainFrameAnswerThroughIt)
{
    // A project is opened here, unlike in the other tests, because the compile host is checked
    // against the frame's document.
    const std::string path = home.path() + "/p.devx";
    MakeProject(path);
    ASSERT_NE(Start({path}), nullptr);
    ASSERT_NE(frame->GetDocument(), nullptr);

    // The cast turns the frame's host into the interface pointer that is stored at the point, so
    // that both sides have the same type.
    EXPECT_EQ(InstalledAt(InstallHost), static_cast<IHost*>(&frame->UserHost()));
    COutputListBox* pane = frame->GetOutputPane();
    ASSERT_NE(pane, nullptr);
    // The line goes in through the global Host() and is looked for in the frame's pane, which
    // checks the whole way and not just the pointer.
    Host().OutputLine("a line of the host");
    EXPECT_NE(pane->FindString("a line of the host"), wxNOT_FOUND);
    EXPECT_EQ(InstalledAt(InstallSdOutputClear), &OutBarClear);
    // The last pair of parentheses calls the function that was read; by then InstalledAt has
    // already put it back. The line written above must be gone afterwards.
    InstalledAt(InstallSdOutputClear)();
    EXPECT_EQ(pane->FindString("a line of the host"), wxNOT_FOUND);
    EXPECT_EQ(InstalledAt(InstallSdFileMenuBar), &MakeMenuBar_SdFile);
    EXPECT_EQ(InstalledAt(InstallSdBrowserMenuBar), &MakeMenuBar_SdBrowser);

    // A fresh id, so that no other handler of the frame answers the event.
    const int id = wxWindow::NewControlId();
    std::vector<int> posted;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) { posted.push_back(event.GetInt()); }, id);
    MainWindowEvents().Post(id, 7);
    // The event may arrive through the event loop, so the test yields until it is there. Comparing
    // the whole list then also shows that it came once and carried the 7.
    EXPECT_TRUE(guitest::YieldUntil([&] { return !posted.empty(); }));
    EXPECT_EQ(posted, std::vector<int>{7});

    // The cast gives null if another kind of compile host stands at the point.
    EXPECT_NE(dynamic_cast<CShellCompileHost*>(&CompileHost()), nullptr);
    EXPECT_EQ(CompileHost().OpenDocument(), frame->GetDocument());

    // Close(true) does not let the frame veto. A wxWidgets frame is deleted later, from the event
    // loop, so the test yields until alive is empty; from here on frame must not be used.
    alive->Close(true);
    EXPECT_TRUE(guitest::YieldUntil([&] { return !alive; }));
    EXPECT_FALSE(InstallPoint_Installed(InstallHost)) << "the host went with the frame";
    // The compile host is still installed but has no frame to ask, so it answers null instead of
    // the document of the closed frame.
    EXPECT_EQ(CompileHost().OpenDocument(), nullptr);
    // The points are read when this list is built, after the frame has gone.
    for (const auto& [point, installed] :
         {std::pair{"InstallCompileHost", InstallPoint_Installed(InstallCompileHost)},
          std::pair{"InstallMainWindowEvents", InstallPoint_Installed(InstallMainWindowEvents)},
          std::pair{"InstallSdOutputClear", InstallPoint_Installed(InstallSdOutputClear)},
          std::pair{"InstallSdFileMenuBar", InstallPoint_Installed(InstallSdFileMenuBar)},
          std::pair{"InstallSdBrowserMenuBar", InstallPoint_Installed(InstallSdBrowserMenuBar)},
          std::pair{"InstallFsHostNameSource", InstallPoint_Installed(InstallFsHostNameSource)}})
        EXPECT_TRUE(installed) << point << " went with the frame";
}

// The main frame installs none of them itself: what stands at those points
// when it is made stays there, and only its host is installed, once it is made.
TEST_F(KavelStudioStartUp, TheMainFrameInstallsNoPointItself)
{
    // Stubs whose answers do not matter: they are recognised by their address. They are declared
    // before the ScopedInstall objects and so outlive them, as locals are destroyed in reverse
    // order.
    struct Events : IMainWindowEvents {
        void Post(int, int) override {}
    } events;
    struct Compile : ICompileHost {
        CLadderDoc* OpenDocument() override { return nullptr; }
    } compile;
    struct HostNames : IFsHostNameSource {
        bool HasEthernet() override { return false; }
        wxString EthernetHostName() override { return wxString(); }
    } names;
    const SdOutputClear clear = [] {};
    // The return type is spelled out because a lambda returning plain nullptr would have the type
    // std::nullptr_t and would not convert to a function returning wxMenuBar*.
    const SdPageMenuBarMaker bar = []() -> wxMenuBar* { return nullptr; };
    // Installed before Start, so a frame that installed something of its own at one of these
    // points would replace the stub and fail the comparison below. Each guard puts the earlier
    // value back at the end of the test, also when an assertion leaves it early.
    ScopedInstall<IMainWindowEvents*> eventsAt(InstallMainWindowEvents, &events);
    ScopedInstall<ICompileHost*> compileAt(InstallCompileHost, &compile);
    ScopedInstall<IFsHostNameSource*> namesAt(InstallFsHostNameSource, &names);
    ScopedInstall<SdOutputClear> clearAt(InstallSdOutputClear, clear);
    ScopedInstall<SdPageMenuBarMaker> fileBarAt(InstallSdFileMenuBar, bar);
    ScopedInstall<SdPageMenuBarMaker> browserBarAt(InstallSdBrowserMenuBar, bar);

    ASSERT_NE(Start({}), nullptr);
    EXPECT_EQ(InstalledAt(InstallMainWindowEvents), &events);
    EXPECT_EQ(InstalledAt(InstallCompileHost), &compile);
    EXPECT_EQ(InstalledAt(InstallFsHostNameSource), &names);
    EXPECT_EQ(InstalledAt(InstallSdOutputClear), clear);
    EXPECT_EQ(InstalledAt(InstallSdFileMenuBar), bar);
    EXPECT_EQ(InstalledAt(InstallSdBrowserMenuBar), bar);
    // The one exception: no stub was set for the host, and the frame's own is expected there.
    EXPECT_EQ(InstalledAt(InstallHost), static_cast<IHost*>(&frame->UserHost()));
}
