// A stand-in channel page that owns the six broker records, and the opener
// run with a step inside the dialog's modal run.
#pragma once

#include <cstring>
#include <functional>

#include <wx/frame.h>
#include <wx/panel.h>

#include "config/gui/mqtt/MqttBrokerDialog.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/channels/gui/ScriptedDialogs.h"

class MqttOwnerPage : public wxPanel, public IMqttBrokerOwner
{
public:
    explicit MqttOwnerPage(wxWindow* parent) : wxPanel(parent) { std::memset(records, 0, sizeof records); }
    _MqttBrokerStd* MqttBrokerRecord(int platform) override { return &records[platform]; }
    _MqttBrokerStd records[MqttPlatform::Count];
};

using guitest::ControlEnabled;

using guitest::Click;

struct MqttBrokerEnv {
    MqttBrokerEnv() : frame(new wxFrame(nullptr, wxID_ANY, "host")), page(new MqttOwnerPage(frame)) { frame->Show(); }
    ~MqttBrokerEnv()
    {
        frame->Destroy();
        guitest::Yield();
    }
    MqttBrokerEnv(const MqttBrokerEnv&) = delete;
    MqttBrokerEnv& operator=(const MqttBrokerEnv&) = delete;

    // Opens platform `index` through the opener; `act` runs inside the modal
    // run with the dialog as `D` (null when it is not one).
    template <class D>
    int OpenAs(int index, std::function<void(D*)> act)
    {
        ScriptedDialogs dialogs;
        dialogs.Then([&](wxDialog* d) {
            seen = d;
            className = d->GetClassInfo()->GetClassName();
            title = d->GetTitle();
            parent = d->GetParent();
            id = d->GetId();
            d->CallAfter([d, act] {
                guitest::Yield();
                act(dynamic_cast<D*>(d));
                if (d->IsModal())
                    d->EndModal(wxID_ABORT);
            });
            return static_cast<int>(wxID_NONE);
        });
        return MqttBroker_OpenDialog(page, index);
    }

    wxFrame* frame;
    MqttOwnerPage* page;
    wxDialog* seen = nullptr;
    wxString className, title;
    wxWindow* parent = nullptr;
    int id = 0;
};
