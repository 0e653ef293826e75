/*
 * Gives protocol pages their link to the surrounding channel page and to the model, plus helpers
 * for laying out controls. A builder creates controls through the spin, text and group helpers and
 * keeps their pointers in Refs(), where the channel page finds them again. Channel descriptions
 * are looked up in the machine configuration at each use, so a page holds an index and not a
 * pointer.
 */
#include "config/channels/gui/ChannelPanel.h"

#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/channels/gui/RouteChoice.h"
#include "config/doc/model/ChnLookup.h"
#include "config/doc/model/MachineComm.h"
#include "support/gui/FitSize.h"

namespace {

// Where a protocol page's explanation wraps, in device-independent pixels.
constexpr int kExplainWidth = 600;

} // namespace

const ChnDesc* ChnDesc_Of(ChnKind kind, int n)
{
    const CommSection& c = cfgMachine().comm;
    // The index must lie below both the configured count and the array room: with a count of 3,
    // index 3 yields null even if the array is larger.
    if (kind == ChnKind::Tcp)
        return n >= 0 && n < c.tcpCount && n < Chn_TcpRoom ? &c.tcp[n] : nullptr;
    return n >= 0 && n < c.uartCount && n < Chn_UartRoom ? &c.uart[n] : nullptr;
}

void ChnChoice_SelectIndex(wxChoice* choice, int n)
{
    if (choice)
        choice->SetSelection(n >= 0 && n < static_cast<int>(choice->GetCount()) ? n : wxNOT_FOUND);
}

void ChnChoice_SelectChannel(wxChoice* choice, int id)
{
    // The match is case-sensitive. Without one the previous selection stays, unlike
    // ChnChoice_SelectIndex, which clears it.
    const int n = choice->FindString(Chn_NameById(id), true);
    if (n != wxNOT_FOUND)
        choice->SetSelection(n);
}

// The owner is found by walking up the parents, so the page must be created inside the channel
// page's window tree to share its references.
ChannelPanel::ChannelPanel(wxChoicebook* parent, uint8_t code_, int index, ChnKind kind_)
    : ProtocolPanel(parent, code_), channelIndex(index), kind(kind_), owner(ChnPage_Of(this))
{
    if (!owner)
        own_ = std::make_unique<ChnPageControls>();
}

ChnPageControls& ChannelPanel::Refs()
{
    // References are filed by protocol code, so two pages with the same code in one channel page
    // would share one set.
    return owner ? owner->Controls(code) : *own_;
}

const ChnDesc* ChannelPanel::Desc() const
{
    return ChnDesc_Of(kind, channelIndex);
}

wxSpinCtrl* ChannelPanel::UidSpin(wxWindow* parent, int id, int initial)
{
    // wxSP_WRAP makes the arrows run on from 254 to 1 and back, whereas Spin stops at its limits.
    return Grown(new wxSpinCtrl(parent, id, wxString::Format("%d", initial), wxDefaultPosition,
                                FromDIP(wxSize(80, -1)), wxSP_ARROW_KEYS | wxSP_WRAP, 1, 254, initial));
}

wxSpinCtrl* ChannelPanel::Spin(wxWindow* parent, int id, int low, int high, int initial)
{
    return Grown(new wxSpinCtrl(parent, id, wxString::Format("%d", initial), wxDefaultPosition,
                                FromDIP(wxSize(80, -1)), wxSP_ARROW_KEYS, low, high, initial));
}

wxTextCtrl* ChannelPanel::Text(wxWindow* parent, int id, const wxString& value, int width)
{
    return new wxTextCtrl(parent, id, value, wxDefaultPosition, FromDIP(wxSize(width, -1)));
}

void ChannelPanel::Explain(wxSizer* sizer, const wxString& text)
{
    // A long explanation wraps rather than widen the page.
    auto* label = new wxStaticText(this, wxID_STATIC, text);
    label->Wrap(FromDIP(kExplainWidth));
    sizer->Add(label, 0, wxALL, 5);
}

void ChannelPanel::LabelWithChannelName()
{
    if (const ChnDesc* d = Desc())
        SetLabel(d->name);
}

int ChannelPanel::OwnChannelId() const
{
    const ChnDesc* d = Desc();
    return d ? d->id : Chn_None;
}

wxWindow* PanelGroup::box() const { return sizer->GetStaticBox(); }

PanelGroup PanelGroup_Make(wxWindow* parent, const wxString& title, int columns)
{
    auto* sizer = new wxStaticBoxSizer(wxVERTICAL, parent, title);
    // Zero rows lets the grid grow downward. Cells fill row by row, so a label without an item or
    // gap after it would shift the columns.
    auto* grid = new wxFlexGridSizer(0, columns, 0, 0);
    sizer->Add(grid, 0, wxALL, 5);
    return {sizer, grid};
}

void PanelGroup_Label(PanelGroup& g, const wxString& text)
{
    g.grid->Add(new wxStaticText(g.box(), wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void PanelGroup_Item(PanelGroup& g, wxWindow* w)
{
    g.grid->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void PanelGroup_Gap(PanelGroup& g)
{
    g.grid->Add(5, 5);
}

void PanelGroup_RouteTable(ChannelPanel* page, wxSizer* top, ChnPageControls& refs)
{
    PanelGroup g = PanelGroup_Make(page, _("gateway address table"));
    const wxString labels[4] = {_("uid (1-32) master channel"), _("uid (33-64) master channel"),
                                _("uid (65-96) master channel"), _("uid (97-128) master channel")};
    // Each choice covers 32 unit ids, so k = 2 serves 65 to 96; k is also the slot in refs.routes.
    for (int k = 0; k < 4; ++k) {
        PanelGroup_Label(g, labels[k]);
        auto* route = new RouteChoice(k, g.box(), wxID_ANY, wxDefaultPosition, wxSize(RouteChoice_ColWidth(), -1));
        route->InitItems();
        refs.routes[k] = route;
        PanelGroup_Item(g, route);
    }
    const ChnDesc* d = page->Desc();
    // Replaces the provisional title; -1 is shown for a channel without a description.
    g.box()->SetLabel(wxString::Format(_("gateway address Table: %d"), d ? d->rTbl_Idx : -1));
    refs.tableGroup = static_cast<wxStaticBox*>(g.box());
    top->Add(g.sizer, 0, wxGROW | wxALL, 5);
}
