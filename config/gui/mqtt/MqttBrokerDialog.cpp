/*
 * Carries a broker dialog from opening to storing. MqttBroker_OpenDialog turns a platform index
 * into a class name, creates that class at run time and shows it modally. Create lets the derived
 * class build its controls, draws the logo, finds the record to edit and loads it. OK ends the
 * dialog only when CanAccept and then StoreRecord succeed. The platform index also selects the
 * class name and the fallback record, so the tables here must keep the order of MqttPlatform.
 */
#include "config/gui/mqtt/MqttBrokerDialog.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>

#include "config/gui/mqtt/DlgMqttBrokerCloud.h"
#include "config/gui/mqtt/DlgMqttBrokerStd.h"
#include "support/gui/CreatableClasses.h"
#include "support/host/Host.h"

namespace {

// Our own plain pictures, 353 x 44: a coloured plate with the platform's
// choice text (a generic "MQTT" for the standard broker).
wxBitmap LogoPicture(int kind)
{
    struct Look {
        wxColour plate;
        const char* word;
    };
    // Indexed by logo kind, which is the platform index unless a dialog overrides LogoKind. Both
    // OneNET dialogs return 5 and so show the last entry; a kind out of range shows entry 0.
    static const Look looks[MqttPlatform::Count] = {
        {wxColour(102, 0, 153), "MQTT"},        {wxColour(255, 106, 0), "iot.aliyun"},
        {wxColour(41, 98, 255), "iot.baidu"},   {wxColour(0, 150, 136), "iot.tencent"},
        {wxColour(0, 112, 192), "iot.OneNet(MQTTS)"}, {wxColour(0, 112, 192), "iot.OneNet"}};
    const Look& look = looks[kind >= 0 && kind < MqttPlatform::Count ? kind : 0];
    wxBitmap bitmap(MqttLogo_Width, MqttLogo_Height);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(wxBrush(look.plate));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRoundedRectangle(2, 2, MqttLogo_Width - 4, MqttLogo_Height - 4, 8);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFontInfo(16).Bold());
    const wxSize extent = dc.GetTextExtent(look.word);
    dc.DrawText(look.word, (MqttLogo_Width - extent.x) / 2, (MqttLogo_Height - extent.y) / 2);
    // Releases the bitmap from the DC, which must happen before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}


} // namespace

void MqttIspLogo_Show(int kind, int height, wxStaticBitmap* control)
{
    if (!control || height <= 0)
        return;
    const wxImage image = LogoPicture(kind).ConvertToImage();
    // Multiplies before dividing to keep the proportion: a height of 30 gives 353 * 30 / 44 = 240,
    // the fraction dropped.
    const int width = image.GetWidth() * height / image.GetHeight();
    const wxBitmap scaled(image.Scale(width > 0 ? width : 1, height, wxIMAGE_QUALITY_NEAREST));
    control->SetSize(scaled.GetSize());
    // The minimum is set too, so that the sizer keeps the scaled size at the next layout.
    control->SetMinSize(scaled.GetSize());
    control->SetBitmap(scaled);
}

wxIMPLEMENT_ABSTRACT_CLASS(MqttBrokerDialog, DialogBase);

wxBEGIN_EVENT_TABLE(MqttBrokerDialog, DialogBase)
    EVT_BUTTON(wxID_OK, MqttBrokerDialog::OnOk)
    EVT_BUTTON(MqttBrokerDialog::ID_TEST, MqttBrokerDialog::OnTest)
    EVT_UPDATE_UI(wxID_OK, MqttBrokerDialog::OnUpdateAccept)
    EVT_UPDATE_UI(MqttBrokerDialog::ID_TEST, MqttBrokerDialog::OnUpdateAccept)
wxEND_EVENT_TABLE()

bool MqttBrokerDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                              const wxSize& size, long style)
{
    // The order inside matters: the OK button must exist before the logo is sized to its height,
    // and m_pRecord must be set before LoadRecord uses it.
    return CreateFromSizer(parent, id, caption, pos, size, style, [&] {
        CreateControls();
        if (m_Logo) {
            const wxWindow* ok = FindWindow(wxID_OK);
            MqttIspLogo_Show(LogoKind(), ok ? ok->GetBestSize().GetHeight() : 30, m_Logo);
        }
        // The cast gives null for a null parent or a page without this interface; then, as when
        // the owner returns null, the fallback below applies.
        if (auto* owner = dynamic_cast<IMqttBrokerOwner*>(parent))
            m_pRecord = owner->MqttBrokerRecord(Platform());
        if (!m_pRecord) {
            // Without an owning page the dialog edits a record of its own.
            static _MqttBrokerStd loose[MqttPlatform::Count];
            // Static, one for each platform, so values stored without an owner come back in the
            // next such dialog until the program ends.
            m_pRecord = &loose[Platform()];
        }
        LoadRecord();
    });
}

wxSizer* MqttBrokerDialog::CreateFrameTop(wxSizer*& box, const wxString& title)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* logoGrid = new wxFlexGridSizer(2, 0, 0);
    m_Logo = new wxStaticBitmap(this, wxID_STATIC, wxBitmap());
    logoGrid->Add(m_Logo, 0, wxALIGN_LEFT | wxALL, 5);
    top->Add(logoGrid, 0, wxALIGN_LEFT | wxALL, 5);
    auto* staticBox = new wxStaticBoxSizer(wxVERTICAL, this, title);
    // Proportion 1 gives the box the spare height when the dialog is resized; the logo and the
    // buttons keep theirs.
    top->Add(staticBox, 1, wxEXPAND | wxALL, 5);
    box = staticBox;
    return top;
}

void MqttBrokerDialog::CreateButtonRow(wxSizer* top)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, ID_TEST, _("test")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(FromDIP(200), 5, 0);
    AddOkCancel(row, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxALIGN_RIGHT | wxALL, 5);
}

// Asks CanAccept again because the button's state is refreshed by UI update events and can lag
// behind the controls. If storing fails, the reason is shown and the dialog stays open with what
// was typed.
void MqttBrokerDialog::OnOk(wxCommandEvent&)
{
    if (!CanAccept())
        return;
    wxString why;
    if (!StoreRecord(&why)) {
        Host().Message(why, GetTitle(), IHost::StyleOk | IHost::IconError);
        return;
    }
    EndModal(wxID_OK);
}

void MqttBrokerDialog::OnTest(wxCommandEvent&) {}

void MqttBrokerDialog::OnUpdateAccept(wxUpdateUIEvent& event)
{
    event.Enable(CanAccept());
}

const char* MqttBroker_ClassName(int platform)
{
    // Each name must match its class exactly, since wxCreateDynamicObject looks the class up by
    // this text. Index 4 is OneNET over MQTTS, 5 plain OneNET.
    static const char* const names[] = {"dlg_mqtt_broker_std",    "dlg_mqtt_broker_aliyun",
                                        "dlg_mqtt_broker_baidu",  "dlg_mqtt_broker_tencent",
                                        "dlg_mqtt_broker_onenet_mqtts", "dlg_mqtt_broker_onenet"};
    return platform >= 0 && platform < MqttPlatform::Count ? names[platform] : nullptr;
}

int MqttBroker_OpenDialog(wxWindow* page, int platform)
{
    // Named here, so that each program that opens them holds the six classes.
    static const bool registered = CreatableClasses_Register(
        {wxCLASSINFO(dlg_mqtt_broker_std), wxCLASSINFO(dlg_mqtt_broker_aliyun), wxCLASSINFO(dlg_mqtt_broker_baidu),
         wxCLASSINFO(dlg_mqtt_broker_tencent), wxCLASSINFO(dlg_mqtt_broker_onenet_mqtts),
         wxCLASSINFO(dlg_mqtt_broker_onenet)});
    (void)registered;
    const char* name = MqttBroker_ClassName(platform);
    if (!name)
        return 0;
    // An unknown class name gives null, which the cast passes on to the test below.
    auto* dialog = dynamic_cast<MqttBrokerDialog*>(wxCreateDynamicObject(name));
    if (!dialog)
        return 0;
    // The class name doubles as the translation key of the caption; without a translation the name
    // itself is shown.
    dialog->Create(page, 10000, wxGetTranslation(name), wxDefaultPosition,
                   page ? page->FromDIP(wxSize(400, 300)) : wxSize(400, 300), MqttBrokerDialog::kStyle);
    const int result = dialog->ShowModal();
    // Windows are deleted through Destroy, not `delete`. The accepted values are already in the
    // record by now, as OnOk stores them before it ends the modal loop.
    dialog->Destroy();
    return result;
}
