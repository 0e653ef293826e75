// The frame of the MQTT broker dialogs: construction, the logo, the record of
// the owning page, "OK" through the dialog's store step, and the opener that
// "Broker Set" uses.
#pragma once

#include "config/mqtt/MqttBlock.h"
#include "support/gui/DialogBase.h"

class wxStaticBitmap;

// The page that owns the six broker records (the TCP channel page).
class IMqttBrokerOwner
{
public:
    virtual ~IMqttBrokerOwner() = default;
    virtual _MqttBrokerStd* MqttBrokerRecord(int platform) = 0;
};

// Shows the built-in picture of a platform (353 x 44: 0 the standard broker,
// 1 to 5 a badge with the platform's name) at `height` pixels, its width in
// proportion with the fraction cut off, and sizes the control to it.
constexpr int MqttLogo_Width = 353;
constexpr int MqttLogo_Height = 44;
void MqttIspLogo_Show(int kind, int height, wxStaticBitmap* control);

class MqttBrokerDialog : public DialogBase
{
    wxDECLARE_ABSTRACT_CLASS(MqttBrokerDialog);
    wxDECLARE_EVENT_TABLE();

public:
    enum { ID_TEST = 10002 };
    static constexpr long kStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

    // Builds the window, the controls and the logo, takes the owner's record of
    // the dialog's platform and loads it.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = kStyle);

    _MqttBrokerStd* Record() const { return m_pRecord; }
    virtual int Platform() const = 0;
    virtual int LogoKind() const { return Platform(); }
    virtual bool CanAccept() = 0;

protected:
    MqttBrokerDialog() = default;
    virtual void CreateControls() = 0;
    virtual void LoadRecord() = 0;
    // Rewrites the record from the controls; false with the reason (the record
    // kept) when a text cannot be stored.
    virtual bool StoreRecord(wxString* why) = 0;

    // The top of the layout: the logo's grid; the box and the buttons follow.
    wxSizer* CreateFrameTop(wxSizer*& box, const wxString& title);
    void CreateButtonRow(wxSizer* top);

    _MqttBrokerStd* m_pRecord = nullptr;
    wxStaticBitmap* m_Logo = nullptr;

private:
    void OnOk(wxCommandEvent& event);
    void OnTest(wxCommandEvent& event);
    void OnUpdateAccept(wxUpdateUIEvent& event);
};

// The class names of the six dialogs by platform index.
const char* MqttBroker_ClassName(int platform);
// "Broker Set": the dialog of `platform` (0 to 5) created by its run-time class
// with `page` as parent, run modally and destroyed; its modal result, or 0 for
// any other index or a class not built in.
int MqttBroker_OpenDialog(wxWindow* page, int platform);
