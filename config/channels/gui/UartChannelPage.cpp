/*
 * Builds the page of one serial channel and moves values between its controls, a UartChnForm and
 * the channel's stored blocks. The constructor fixes the channel's places and title, then
 * CreateControls makes the line choices and one book page for each offered protocol before it
 * loads the document. Loading decodes the record, fills the line choices, then passes a form
 * through UartForm_Load and WriteForm to the page of the stored protocol. Saving goes the other
 * way: ReadForm and ReadLine collect the controls and UartForm_Save puts them into the block set.
 * Forms are addressed by protocol code, so a code without a page must be tested with FindControls
 * first.
 */
#include "config/channels/gui/UartChannelPage.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/channels/gui/ChannelPanel.h"
#include "config/channels/gui/ProtocolPanel.h"
#include "config/channels/gui/RouteChoice.h"
#include "config/channels/gui/UartPanels.h"
#include "config/channels/gui/commands/CmdListCtrls.h"
#include "config/channels/gui/fields/GprsTextCtrl.h"
#include "config/doc/model/ChnLookup.h"
#include "config/doc/model/CommModel.h"
#include "config/doc/model/MachineComm.h"
#include "config/gui/ChnChoiceFill.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/gui/menu/ItemUpDownMenu.h"
#include "support/host/Host.h"

namespace {

// A choice not yet created counts as having no selection, so ReadLine yields -1 for it instead of
// dereferencing null.
int SelectionOf(const wxChoice* c)
{
    return c ? c->GetSelection() : wxNOT_FOUND;
}



} // namespace

chnuart::chnuart(wxWindow* parent, int id, int32_t blockId, int32_t param) : ChnPage(parent, id, ChnKind::Uart)
{
    InitPage(blockId, param, wxTRANSLATE("COM"));
    // The index is set before the lookup so that places_ names the channel even when the model has
    // no descriptor for it; CreateControls and LoadChannel look the descriptor up again through
    // it.
    places_.index = m_Index;
    if (const ChnDesc* d = ChnDesc_Of(ChnKind::Uart, m_Index)) {
        places_ = ChnPlaces::Of(ChnKind::Uart, m_Index, *d);
        // An empty model name leaves m_Title as it was after InitPage.
        if (!d->name.empty())
            m_Title = d->name;
    }
    // Must come before CreateControls, which reads m_Locked to enable or disable the controls.
    CheckLocked();
    // The button sits on the GPRS protocol panel, not on this page; command events travel up the
    // parent windows, so binding here by id catches its click.
    Bind(wxEVT_BUTTON, &chnuart::OnBtnIspGprsClick, this, UartPanelId::GprsIsp);
    CreateControls();
}

_WidgetsPage* chnuart::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new chnuart(parent, id, blockId, param);
}

wxString chnuart::HeaderText() const
{
    return wxString::Format("%s: %s", _("uart port set.."), m_Title);
}

void chnuart::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    main->Add(head, 0, wxALL, 5);
    head->Add(new wxStaticText(this, wxID_STATIC, HeaderText(), wxDefaultPosition, FromDIP(wxSize(510, -1))), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    head->Add(new wxBitmapButton(this, ID_ITEM_COPY, myXpm_GetBitmap16(61)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    head->Add(new wxBitmapButton(this, ID_ITEM_PASTE, myXpm_GetBitmap16(72)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    head->Add(new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Without a descriptor the page still opens: the baud list falls back to the argument 2 and
    // the protocol book stays empty.
    const ChnDesc* d = ChnDesc_Of(ChnKind::Uart, places_.index);
    auto* hw = new wxStaticBoxSizer(wxVERTICAL, this, _("uart hw config"));
    auto* grid = new wxFlexGridSizer(0, 4, 0, 0);
    hw->Add(grid, 0, wxALL, 5);
    auto choice = [&](const wxString& label, int id, const wxArrayString& items) {
        grid->Add(new wxStaticText(hw->GetStaticBox(), wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* c = new wxChoice(hw->GetStaticBox(), id, wxDefaultPosition, FromDIP(wxSize(120, -1)), items);
        grid->Add(c, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return c;
    };
    // LoadChannel passes the same offered value, with the same fallback, to UartLine_Unpack. Keep
    // the two in step, or an unpacked baud index could point at a different item of this list.
    baud_ = choice(_("boudrate"), UartPageId::Baud, UartBaud_Texts(d ? ChnDesc_BaudOffered(*d) : 2));
    dataBits_ = choice(_("Bits"), UartPageId::DataBits, UartDataBits_Texts());
    parity_ = choice(_("Parity"), UartPageId::Parity, UartParity_Texts());
    stopBits_ = choice(_("StopBit"), UartPageId::StopBits, UartStopBits_Texts());
    main->Add(hw, 0, wxGROW | wxALL, 5);

    book_ = new wxChoicebook(this, ChnPage_UartBookId, wxDefaultPosition, FromDIP(wxSize(500, -1)), 0);
    if (d)
        AddProtocolPages(d->protocols);
    main->Add(book_, 0, wxGROW | wxLEFT | wxRIGHT | wxTOP, 5);
    // Loading needs the finished protocol pages, because LoadChannel stops after the line choices
    // when FindControls has no entry for the stored code.
    LoadFromDoc();
    // Disabling the book also disables the protocol pages inside it. The Copy, Paste and Apply
    // buttons are not part of this loop.
    for (wxWindow* w : {static_cast<wxWindow*>(baud_), static_cast<wxWindow*>(dataBits_),
                        static_cast<wxWindow*>(parity_), static_cast<wxWindow*>(stopBits_),
                        static_cast<wxWindow*>(book_)})
        w->Enable(!m_Locked);
    Layout();
}

// Gives 0 when no protocol page is selected; callers then find no match and do nothing.
uint8_t chnuart::SelectedCode() const
{
    const ProtocolPanel* p = SelectedPanel();
    return p ? p->code : 0;
}

UartLine chnuart::ReadLine() const
{
    // The values are positional and follow the member order of UartLine, with parity before data
    // bits, unlike the order of the choices on the page.
    return {SelectionOf(baud_), SelectionOf(parity_), SelectionOf(dataBits_), SelectionOf(stopBits_)};
}

void chnuart::WriteLine(const UartLine& line)
{
    ChnChoice_SelectIndex(baud_, line.baud);
    ChnChoice_SelectIndex(parity_, line.parity);
    ChnChoice_SelectIndex(dataBits_, line.dataBits);
    ChnChoice_SelectIndex(stopBits_, line.stopBits);
}

UartChnForm chnuart::ReadForm(uint8_t code) const
{
    // Starts from the fresh form of the protocol and overwrites only fields whose control exists,
    // so a field the page doesn't show keeps its default.
    UartChnForm f = UartForm_Fresh(code);
    const ChnPageControls* c = FindControls(code);
    if (!c)
        return f;
    if (c->mode)
        f.mode = c->mode->GetSelection();
    if (c->uid)
        f.uid = c->uid->GetValue();
    // Empty slots are skipped without closing the gap: the control in slot k always fills route k,
    // and WriteForm relies on the same pairing.
    for (size_t k = 0; k < c->routes.size(); ++k)
        if (c->routes[k])
            f.routes[k] = {static_cast<uint8_t>(c->routes[k]->GetMasterChannel()), c->routes[k]->GetUidMask()};
    if (c->portChoice) {
        // The form holds the channel id attached to the item, not its position in the list; -1
        // stands for no selection.
        const int sel = c->portChoice->GetSelection();
        f.portId = sel == wxNOT_FOUND ? -1 : ChnChoice_IdAt(*c->portChoice, sel);
    }
    if (c->electrical)
        f.electrical = c->electrical->GetSelection();
    if (c->delay)
        f.delay = c->delay->GetValue();
    if (c->idle)
        f.idle = c->idle->GetValue();
    if (c->responseTimeout)
        f.responseTimeout = c->responseTimeout->GetValue();
    if (c->base)
        f.base = c->base->GetValue();
    if (c->commands)
        f.commands = *c->commands;
    if (c->pxmCommands)
        f.pxmCommands = *c->pxmCommands;
    if (c->text)
        f.text = c->text->GetValue();
    return f;
}

// Leaves the command lists and the GPRS text alone, since they belong to the stored group, which
// LoadChannel writes itself.
void chnuart::WriteForm(uint8_t code, const UartChnForm& f)
{
    ChnPageControls* c = &Controls(code);
    ChnChoice_SelectIndex(c->mode, f.mode);
    if (c->uid)
        c->uid->SetValue(f.uid);
    if (places_.HasRoute())
        for (size_t k = 0; k < c->routes.size(); ++k)
            if (c->routes[k])
                c->routes[k]->SetRoute(f.routes[k].master, f.routes[k].uidMask);
    if (c->portChoice) {
        // A negative port id clears the choice only for mbsrNt. On another page, such as
        // mbsPXM4100, the present selection stays, which after creation is the first item.
        if (code == ChnProto::mbsrNt && f.portId < 0)
            c->portChoice->SetSelection(wxNOT_FOUND);
        else if (f.portId >= 0)
            ChnChoice_SelectChannel(c->portChoice, f.portId);
    }
    ChnChoice_SelectIndex(c->electrical, f.electrical);
    if (c->delay)
        c->delay->SetValue(f.delay);
    if (c->idle)
        c->idle->SetValue(f.idle);
    if (c->responseTimeout)
        c->responseTimeout->SetValue(f.responseTimeout);
    if (c->base)
        c->base->SetValue(f.base);
}

void chnuart::LoadChannel(const ChnBlockSet& set)
{
    const _uartChnStd r = UartChn_Decode(set.record.data());
    const ChnDesc* d = ChnDesc_Of(ChnKind::Uart, places_.index);
    WriteLine(UartLine_Unpack(r.line, d ? ChnDesc_BaudOffered(*d) : 2));
    const uint8_t code = r.Code();
    // The line choices are already written here, so a record with an unknown or unoffered protocol
    // still shows its line settings while the protocol pages stay untouched.
    if (!UartForm_Knows(code) || !FindControls(code))
        return;
    // The form is first read from the controls, so whatever UartForm_Load doesn't set is written
    // back unchanged.
    UartChnForm f = ReadForm(code);
    UartForm_Load(set, f);
    WriteForm(code, f);
    // The stored group goes only to the page of the stored protocol.
    if (!UartForm_LoadGroup(set, places_, f))
        return;
    ChnPageControls& c = Controls(code);
    // The list control was built on the vector behind this pointer, so the contents are replaced
    // in place and the pointer is kept; the refresh then shows the new rows.
    if (code == ChnProto::mbm && c.commands && c.commandList) {
        *c.commands = f.commands;
        c.commandList->ListRefresh();
    } else if (code == ChnProto::mPXM4100 && c.pxmCommands && c.pxmList) {
        *c.pxmCommands = f.pxmCommands;
        c.pxmList->ListRefresh();
    } else if (code == ChnProto::mUart_GPRS && c.text) {
        c.text->SetValue(f.text);
    }
}

bool chnuart::SaveChannel(ProtocolPanel* page, ChnBlockSet& set)
{
    // A refused save returns before any warning is logged or control changed.
    const UartSaveResult r = UartForm_Save(page->code, ReadForm(page->code), ReadLine(), places_, set);
    if (!r.ok)
        return false;
    // The text goes through "%s" so that a percent sign in it isn't read as a format.
    for (const wxString& text : r.notKept)
        wxLogWarning("%s", text);
    if (page->code == ChnProto::mPXM4100)
        if (ChnPageControls& c = Controls(page->code); c.base) {
            // Shows the base as the record now holds it, which may differ from what was typed.
            // ChangeValue sends no text event, so the list is refreshed by hand below.
            c.base->ChangeValue(wxString::Format("%d", UartChn_Decode(set.record.data()).opt4));
            if (c.pxmList)
                c.pxmList->ListRefresh();
        }
    return true;
}

void chnuart::PrepareApply()
{
    const ChnPageControls* c = FindControls(ChnProto::mUart_GPRS);
    if (SelectedCode() != ChnProto::mUart_GPRS || !c || !c->text)
        return;
    // The stamp goes in before the label is refreshed, so the length shown counts the text as
    // stamped.
    c->text->StampText();
    RefreshGprsLength(false);
}

void chnuart::TextEdited()
{
    const uint8_t code = SelectedCode();
    const ChnPageControls* c = FindControls(code);
    if (!c)
        return;
    // The GPRS page recounts its text; the PXM4100 page redraws its list, which is tied to the
    // base field through SetBaseField.
    if (code == ChnProto::mUart_GPRS)
        RefreshGprsLength();
    else if (code == ChnProto::mPXM4100 && c->pxmList)
        c->pxmList->ListRefresh();
}

void chnuart::RefreshGprsLength(bool translated)
{
    const ChnPageControls* c = FindControls(ChnProto::mUart_GPRS);
    if (!c || !c->text || !c->textLabel)
        return;
    // Both numbers are passed as int, length first. A translation must keep two %d in this order.
    const char* format = "this is gprs text param. Length:%d, remain bytes:%d.";
    c->textLabel->SetLabel(wxString::Format(translated ? wxGetTranslation(format) : wxString(format),
                                            c->text->TextLength(), static_cast<int>(c->text->RemainBytes())));
}

bool chnuart::SaveGprsText(const wxString& path)
{
    const ChnPageControls* c = FindControls(ChnProto::mUart_GPRS);
    // A missing page, a missing text control and a failed write all leave here, so the message
    // below appears only after SaveTo succeeded.
    if (!c || !c->text || !c->text->SaveTo(path))
        return false;
    Host().Message(path, _("Save as"), IHost::StyleOk | IHost::IconInfo);
    return true;
}

void chnuart::OnBtnIspGprsClick(wxCommandEvent&)
{
    const wxString path = wxFileSelector(_("Save as"), wxString(), wxString(), "ctext", "*.ctxt",
                                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, nullptr);
    // The path is empty when the user cancels the dialog.
    if (!path.empty())
        SaveGprsText(path);
}
