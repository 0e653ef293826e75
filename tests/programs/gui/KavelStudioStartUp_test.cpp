// KavelStudio as its start-up builds it. This test program links the
// application library the way KavelStudio does and names no window class of
// its own, so it holds just the windows the program's start-up brings in: the
// tag editor page, the broker dialogs "Broker Set" creates by class name and
// the other windows created by name must be among them.
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>
#include <wx/object.h>

#include "config/doc/PageRegistry.h"
#include "config/gui/mqtt/MqttBrokerDialog.h"
#include "config/gui/WidgetsPage.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/config/gui/MqttBrokerTestEnv.h"

namespace {

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

class KavelStudioStartUp : public AppRun
{
};

} // namespace

TEST_F(KavelStudioStartUp, TheTagsBlockHasTheTagEditorPage)
{
    ASSERT_NE(Start({}), nullptr);
    const PageRegistry* registered = PageRegistry_Find(0xA0000);
    ASSERT_NE(registered, nullptr) << "no page for the tags block";
    EXPECT_EQ(registered->name, "tagedit");
    _WidgetsPage* page = registered->factory(frame, wxID_ANY, 0xA0000, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TypeName(typeid(*page)), "tagedit");
    page->Destroy();
    guitest::Yield();
}

TEST_F(KavelStudioStartUp, BrokerSetOpensTheStandardBrokerDialog)
{
    ASSERT_NE(Start({}), nullptr);
    auto* owner = new MqttOwnerPage(frame);
    wxString shown;
    {
        ScriptedDialogs dialogs;
        dialogs.Then([&](wxDialog* d) {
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
    for (const char* name : {"dlg_Options", "dlg_plc_dataz_convert", "dlg_c_plc_dataz_convert", "dlg_tag_regex",
                             "dlg_json_parse_test", "dlg_mqtt_broker_std", "dlg_mqtt_broker_aliyun",
                             "dlg_mqtt_broker_baidu", "dlg_mqtt_broker_tencent", "dlg_mqtt_broker_onenet_mqtts",
                             "dlg_mqtt_broker_onenet"})
        EXPECT_NE(wxClassInfo::FindClass(name), nullptr) << name;
}
