/*
 * Builds the protocol pages shown in a serial channel's choicebook. Each CreateControls stacks an
 * optional explanation and titled groups in a vertical sizer and stores its controls in the
 * ChnPageControls returned by Refs(). The same structure type carries them to chnuart, whose
 * ReadForm and WriteForm test each pointer, so a control left null is simply not part of that
 * protocol. The master pages also publish their command vector there and build their list control
 * on it. Choices are saved by selection index, so the order in which items are appended matters.
 */
#include "config/channels/gui/UartPanels.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/channels/UartForms.h"
#include "config/channels/gui/UartChannelPage.h"
#include "config/channels/gui/commands/CmdListCtrls.h"
#include "config/channels/gui/fields/GprsTextCtrl.h"
#include "config/doc/model/MachineComm.h"
#include "config/gui/ChnChoiceFill.h"

namespace {

int DisplayHeight()
{
    // This is the full height of the display with index 0, which need not be the one the window is
    // on.
    return wxDisplay(0u).GetGeometry().height;
}

// A port choice of width 180 under a "Port" label, its first item selected.
wxChoice* PortChoice(wxWindow* page, wxSizer* top, const wxString& title)
{
    PanelGroup g = PanelGroup_Make(page, title, 5);
    PanelGroup_Label(g, _("Port"));
    auto* choice = new wxChoice(g.box(), wxID_ANY, wxDefaultPosition, page->FromDIP(wxSize(180, -1)));
    PanelGroup_Item(g, choice);
    top->Add(g.sizer, 0, wxGROW | wxALL, 5);
    // The choice is returned empty; callers fill it and then call SelectFirst, as there is nothing
    // to select before that.
    return choice;
}

void SelectFirst(wxChoice* choice)
{
    // With no items the choice stays at wxNOT_FOUND, which chnuart::ReadForm turns into port id
    // -1.
    if (choice->GetCount() > 0)
        choice->SetSelection(0);
}

// The row of three empty cells that puts a second spin under the first.
void SpinRowGap(PanelGroup& g)
{
    // A row has five cells: label, control, gap, label, control. Three empty cells take up the
    // first three, so the next label and spin land in cells four and five, under the pair above.
    for (int i = 0; i < 3; ++i)
        PanelGroup_Gap(g);
}

} // namespace

UartProtocolPanel::UartProtocolPanel(wxChoicebook* parent, uint8_t code_, int index)
    : ChannelPanel(parent, code_, index, ChnKind::Uart)
{
}

// `uid` is the starting value of the spin, and `translated` affects only the two mode names, not
// their order or meaning.
void UartProtocolPanel::ModeAndUid(wxSizer* top, const wxString& title, int uid, bool translated)
{
    ChnPageControls& r = Refs();
    PanelGroup g = PanelGroup_Make(this, title, 5);
    PanelGroup_Label(g, _("mode"));
    r.mode = new wxChoice(g.box(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(120, -1)));
    // ReadForm stores the selection index, so RTU must stay 0 and ASCii 1.
    r.mode->Append(translated ? _("RTU") : wxString("RTU"));
    r.mode->Append(translated ? _("ASCii") : wxString("ASCii"));
    // A new wxChoice has nothing selected; without this an untouched page would read as mode -1.
    r.mode->SetSelection(0);
    PanelGroup_Item(g, r.mode);
    PanelGroup_Gap(g);
    PanelGroup_Label(g, _("uid"));
    r.uid = UidSpin(g.box(), wxID_ANY, uid);
    PanelGroup_Item(g, r.uid);
    top->Add(g.sizer, 0, wxGROW | wxALL, 5);
}

// ---- Modbus slaves ----------------------------------------------------------

void Panel_mbs::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this is modbus slave mode(mbs)."));
    ModeAndUid(top, _("mode and uid"), 1, false);
    LabelWithChannelName();
}

void Panel_mbsr::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this is modbus slave and gateway mode(mbsr)."));
    ModeAndUid(top, _("mode and uid"), 1, true);
    // The table is given Refs() because chnuart reads and writes the route rows through its
    // `routes` slots.
    PanelGroup_RouteTable(this, top, Refs());
    LabelWithChannelName();
}

void Panel_mbsrNt::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this mode is Modbus Slave Router(No Table)."));
    // The uid starts at 200 here, where the other slave pages start at 1.
    ModeAndUid(top, _("mobusb port mode and uid"), 200, false);
    r.portChoice = PortChoice(this, top, _("Port Connected Modbus Slave Device"));
    Chn_FillRouteChoice(*r.portChoice, OwnChannelId());
    // This first item is only a starting value: loading a form with a negative port id clears the
    // selection again for this protocol.
    SelectFirst(r.portChoice);
    LabelWithChannelName();
}

void Panel_mbsPXM4100::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this mode is Modbus Slave Gatway to PXM4100."));
    ModeAndUid(top, _("mobusb port mode and uid"), 1, false);
    r.portChoice = PortChoice(this, top, _("Port Connected PXM4100  (usart)"));
    // Uses a different filler from the mbsrNt page, so the two port lists need not offer the same
    // channels. The first item stays selected if the stored port id is negative.
    UartChn_FillChoiceOther(*r.portChoice, OwnChannelId());
    SelectFirst(r.portChoice);
    LabelWithChannelName();
}

// ---- serial end of a TCP bridge ------------------------------------------------

void Panel_Uart2Tcp::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("This is Uart to Tcp mode, used for \"TCP To Uart Server\" and \"TCP To Uart Client\" pairing use.  "));
    PanelGroup g = PanelGroup_Make(this, _("hw mode"), 5);
    PanelGroup_Label(g, _("mode"));
    r.electrical = new wxChoice(g.box(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(120, -1)));
    // The index is what gets saved: RS485 is 0, RS232 is 1 and RS422 is 2. Inserting an item in
    // front would change the meaning of stored records.
    for (const char* item : {"RS485", "RS232", "RS422"})
        r.electrical->Append(item);
    r.electrical->SetSelection(0);
    PanelGroup_Item(g, r.electrical);
    PanelGroup_Gap(g);
    PanelGroup_Label(g, _("Delay after uart sent (ms)"));
    // The numbers are minimum, maximum and starting value: 1 to 100 ms, starting at 1. The idle
    // spin below runs from 2 to 20 characters, starting at 2.
    r.delay = Spin(g.box(), wxID_ANY, 1, 100, 1);
    PanelGroup_Item(g, r.delay);
    SpinRowGap(g);
    PanelGroup_Label(g, _(" pack TCP when wire idel delay( char ) "));
    r.idle = Spin(g.box(), wxID_ANY, 2, 20, 2);
    PanelGroup_Item(g, r.idle);
    top->Add(g.sizer, 0, wxGROW | wxALL, 5);
    LabelWithChannelName();
}

// ---- GPRS modem text -----------------------------------------------------------

void Panel_mUart_GPRS::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // This text stands only until RefreshGprsLength replaces it with the length and the bytes
    // left.
    r.textLabel = new wxStaticText(this, wxID_STATIC, "Gprs text param");
    top->Add(r.textLabel, 0, wxALL, 5);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, _("Gprs text param"));
    // The control starts with the sample text; loading a channel stored as GPRS replaces it. The
    // height is worked out in unscaled pixels and then scaled by FromDIP, with -1 leaving the
    // width to the sizer.
    r.text = new CtextCtrl(group->GetStaticBox(), UartPanelId::GprsText, UartGprs_SampleText(), wxDefaultPosition,
                           FromDIP(wxSize(-1, CtextCtrl_Height(DisplayHeight()))), wxTE_MULTILINE | wxHSCROLL);
    group->Add(r.text, 1, wxGROW | wxALL, 5);
    top->Add(group, 1, wxGROW | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // No handler is bound here; chnuart binds this id and receives the click as it travels up from
    // the panel.
    row->Add(new wxButton(this, UartPanelId::GprsIsp, _("ISP...")), 0, wxALL, 5);
    top->Add(row, 0, wxALL, 0);
    LabelWithChannelName();
    const ChnDesc* d = Desc();
    // The slot is set before the label refresh below, so the counts are taken with the slot in
    // place. Without a descriptor the slot is -1.
    r.text->SetSlot(d ? d->mcmd_Idx : -1);
    // If the owner is not a chnuart page the cast gives null and the label keeps its first text.
    if (auto* page = dynamic_cast<chnuart*>(owner))
        page->RefreshGprsLength();
}

// ---- Modbus and PXM4100 masters ----------------------------------------------

int UartMbmList_Height(int displayHeight)
{
    // The limits are inclusive: a display 720 high gives 160, 768 gives 210 and 1080 gives 280.
    if (displayHeight <= 720)
        return 160;
    return displayHeight <= 768 ? 210 : 280;
}

int UartPxmList_Height(int displayHeight)
{
    if (displayHeight <= 720)
        return 160;
    // The middle step reaches up to 800 here, not 768: on a display 800 high this list gets 210
    // while the Modbus list gets 280.
    return displayHeight <= 800 ? 210 : 280;
}

Panel_mbm::Panel_mbm(wxChoicebook* parent, uint8_t code_, int index) : UartProtocolPanel(parent, code_, index)
{
    // Called from this constructor because a virtual call made in a base constructor would not
    // reach this class's CreateControls.
    CreateControls();
}

ProtocolPanel* Panel_mbm::CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex)
{
    return new Panel_mbm(parent, code, channelIndex);
}

void Panel_mbm::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this mode is modbus master(mbm)."));
    PanelGroup g = PanelGroup_Make(this, _("mode"), 5);
    PanelGroup_Label(g, _("mode"));
    r.mode = new wxChoice(g.box(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(120, -1)));
    // Same order as in ModeAndUid, since the index is saved in the same form field.
    r.mode->Append(_("RTU"));
    r.mode->Append(_("ASCii"));
    r.mode->SetSelection(0);
    PanelGroup_Item(g, r.mode);
    PanelGroup_Gap(g);
    PanelGroup_Label(g, _("Response Timeout(0.1s)"));
    // The spin counts tenths of a second, so 1 to 100 means 0.1 to 10 seconds.
    r.responseTimeout = Spin(g.box(), wxID_ANY, 1, 100, 1);
    PanelGroup_Item(g, r.responseTimeout);
    SpinRowGap(g);
    PanelGroup_Label(g, _("Delay Between two cmds(ms)"));
    r.delay = Spin(g.box(), wxID_ANY, 0, 250, 0);
    PanelGroup_Item(g, r.delay);
    top->Add(g.sizer, 0, wxGROW | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, 5);
    Explain(top, _("modbus master cmds, click [ Edit ] add, delete cmds."));
    // The form code and the list control share this one vector. LoadChannel assigns through the
    // pointer and then refreshes the list, so both must keep pointing at commands_.
    r.commands = &commands_;
    r.commandList = new MbmCmdList(&commands_, this, UartPanelId::MbmList, wxDefaultPosition,
                                   FromDIP(wxSize(-1, UartMbmList_Height(DisplayHeight()))));
    const ChnDesc* d = Desc();
    // Ties the list to the channel's command group in the model, or to -1 when the model doesn't
    // describe the channel.
    r.commandList->SetCmdGroup(d ? d->mcmd_Idx : -1);
    top->Add(r.commandList, 0, wxGROW | wxALL, 5);
    LabelWithChannelName();
}

Panel_mPXM4100::Panel_mPXM4100(wxChoicebook* parent, uint8_t code_, int index)
    : UartProtocolPanel(parent, code_, index)
{
    CreateControls();
}

ProtocolPanel* Panel_mPXM4100::CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex)
{
    return new Panel_mPXM4100(parent, code, channelIndex);
}

void Panel_mPXM4100::CreateControls()
{
    ChnPageControls& r = Refs();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    Explain(top, _("this mode is PXM4100 Master."));
    PanelGroup g = PanelGroup_Make(this, _("mode"), 5);
    PanelGroup_Label(g, _("hold  register base"));
    // The base is a free text field, so what is typed may not be a number; after a save chnuart
    // puts the stored value back into it.
    r.base = Text(g.box(), wxID_ANY, "0", 120);
    PanelGroup_Item(g, r.base);
    PanelGroup_Gap(g);
    PanelGroup_Label(g, _("Response Timeout(0.1s)"));
    // Same range as on the Modbus master page, but it starts at 5, which is 0.5 seconds.
    r.responseTimeout = Spin(g.box(), wxID_ANY, 1, 100, 5);
    PanelGroup_Item(g, r.responseTimeout);
    SpinRowGap(g);
    PanelGroup_Label(g, _("Delay Between two cmds(ms)"));
    r.delay = Spin(g.box(), wxID_ANY, 0, 250, 0);
    PanelGroup_Item(g, r.delay);
    top->Add(g.sizer, 0, wxGROW | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, 5);
    Explain(top, _("cmds editor. click mouse right button to add or delete cmds."));
    r.pxmCommands = &commands_;
    r.pxmList = new PxmCmdList(&commands_, this, UartPanelId::PxmList, wxDefaultPosition,
                               FromDIP(wxSize(-1, UartPxmList_Height(DisplayHeight()))));
    // The base field must exist and be attached before the refresh, so that the first drawing of
    // the list already has it.
    r.pxmList->SetBaseField(r.base);
    r.pxmList->ListRefresh();
    top->Add(r.pxmList, 0, wxGROW | wxALL, 5);
    LabelWithChannelName();
}
