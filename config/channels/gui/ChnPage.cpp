/*
 * Moves a channel between the block image, the page's controls and the clipboard. Loading reads a
 * ChnBlockSet, selects the protocol page that matches its record and lets the derived class fill
 * the controls; applying runs the other way, from the selected page through SaveChannel to the
 * image. Pasting writes the decoded blocks to the image first and then reloads the controls from
 * it. These paths share places_, which locates the channel's blocks, and the modified bit in
 * m_Flags, which enables the Apply button.
 */
#include "config/channels/gui/ChnPage.h"

#include <set>
#include <wx/choicebk.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/spinctrl.h>

#include "config/channels/gui/ProtocolPanel.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/ChnLookup.h"
#include "config/doc/model/MachineComm.h"
#include "support/gui/ClipboardOffers.h"
#include "support/gui/FitSize.h"

ChnPage::ChnPage(wxWindow* parent, int id, ChnKind kind) : _WidgetsPage(parent, id, nullptr), live_(nullptr)
{
    places_.kind = kind;
    Bind(wxEVT_CHOICEBOOK_PAGE_CHANGED, &ChnPage::OnPageChanged, this, BookId());
    Bind(wxEVT_CHOICEBOOK_PAGE_CHANGING, &ChnPage::OnBookChanging, this, BookId());
    Bind(wxEVT_BUTTON, &ChnPage::OnApplyClick, this, wxID_APPLY);
    Bind(wxEVT_UPDATE_UI, &ChnPage::OnUpdateApply, this, wxID_APPLY);
    // Bound without an id, so this and the bindings below also catch events that propagate up from
    // controls on the protocol pages.
    Bind(wxEVT_CHOICE, &ChnPage::OnChoice, this);
    Bind(wxEVT_SPINCTRL, &ChnPage::OnEdited, this);
    Bind(wxEVT_CHECKBOX, &ChnPage::OnEdited, this);
    Bind(wxEVT_TEXT, &ChnPage::OnEdited, this);
}

ChnPageControls& ChnPage::Controls(uint8_t code)
{
    // std::map does not move its elements, so a reference handed to one protocol page stays valid
    // while other codes are added.
    return controls_[code];
}

const ChnPageControls* ChnPage::FindControls(uint8_t code) const
{
    const auto it = controls_.find(code);
    return it == controls_.end() ? nullptr : &it->second;
}

ChnBlockImage& ChnPage::Image()
{
    if (image_)
        return *image_;
    // Built again at each call. The result refers to a member, so a later call overwrites what an
    // earlier one returned.
    live_ = ChnBlockImage(DevParam_LiveImage());
    return live_;
}

ProtocolPanel* ChnPage::SelectedPanel() const
{
    if (!book_ || book_->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return dynamic_cast<ProtocolPanel*>(book_->GetPage(book_->GetSelection()));
}

void ChnPage::SetModified(bool on)
{
    if (on)
        m_Flags |= WidgetsPage_Modified;
    else
        m_Flags &= ~static_cast<uint32_t>(WidgetsPage_Modified);
}

wxString ChnPage::ClipFormatName() const
{
    return places_.kind == ChnKind::Tcp ? "KavelStudio.Format133" : "KavelStudio.Format134";
}

void ChnPage::AddProtocolPages(const wxArrayString& names)
{
    std::set<wxString> built;
    for (const wxString& name : names) {
        if (!built.insert(name).second) {
            wxLogDebug("channel %d: protocol %s is listed twice; one page is built", places_.index, name);
            continue;
        }
        // Each node found for the name gives a page of its own, and a factory that returns null
        // adds none. book_ must already exist, as it is the parent.
        for (const ProtocolPanelRegistry* node : ProtocolPanelRegistry_Find(name)) {
            ProtocolPanel* page = node->factory(book_, Protocol_CodeByName(name), places_.index);
            if (page)
                book_->AddPage(page, Protocol_TitleByName(name), false);
        }
    }
}

void ChnPage::LoadFromDoc()
{
    const uint32_t state = m_Flags;
    // Selecting a page and filling controls raise the same events as user edits and would mark the
    // page modified. A destructor restores the flags on the early return too.
    struct Restore {
        ChnPage* page;
        uint32_t state;
        ~Restore()
        {
            page->m_Flags = state;
            g_PageVetoCount = 0;
        }
    } restore{this, state};

    ChnBlockSet set;
    if (!ChnBlockSet_Read(Image(), places_, set))
        return;
    // Bit 0 is not part of the page code: 0x25 and 0x24 both select the page with code 0x24.
    const uint8_t code = set.record[0] & 0xFE;
    if (book_) {
        ProtocolPanel* shown = SelectedPanel();
        if (!shown || shown->code != code)
            for (size_t i = 0; i < book_->GetPageCount(); ++i)
                if (auto* p = dynamic_cast<ProtocolPanel*>(book_->GetPage(i)); p && p->code == code) {
                    book_->SetSelection(i);
                    break;
                }
    }
    LoadChannel(set);
}

bool ChnPage::Apply()
{
    ProtocolPanel* page = SelectedPanel();
    if (!page)
        return false;
    // Validation fills a local set, so a rejected field leaves the image untouched. The catalogue
    // page is told only after the write has succeeded.
    ChnBlockSet set;
    if (!SaveChannel(page, set))
        return false;
    if (!ChnBlockSet_Write(Image(), places_, set))
        return false;
    if (m_pCat)
        m_pCat->OnSaveRef();
    return true;
}

void ChnPage::OnPageChanged(wxBookCtrlEvent& event)
{
    SetModified(true);
    // The protocol page shown now grows its controls to what they need.
    if (book_ && event.GetSelection() != wxNOT_FOUND)
        GrowControlsToBestSizeWhenShown(book_->GetPage(static_cast<size_t>(event.GetSelection())));
    event.Skip();
}

void ChnPage::OnBookChanging(wxBookCtrlEvent& event)
{
    const int next = event.GetSelection();
    auto* page = (book_ && next != wxNOT_FOUND) ? dynamic_cast<ProtocolPanel*>(book_->GetPage(next)) : nullptr;
    if (!page) {
        event.Veto();
        return;
    }
    if (!ChnBlockSet::UsesRoute(places_.kind, page->code) || !places_.HasRoute() || places_.route >= Chn_TcpRoom)
        return;
    ConfigDoc* doc = ConfigDoc_Get();
    DocCat_page* cat = doc ? doc->FindPageByCode(m_BlockId) : nullptr;
    if (!cat)
        return;
    const void* owner = cfgMachine().comm.RouterTblOwner[places_.route];
    // Owners are kept as untyped pointers to DocCat_channel, so the page is cast to that type
    // before comparing; its DocCat_page address could differ. A table that is unowned or already
    // owned by this channel does not block the change.
    if (!owner || owner == static_cast<const void*>(dynamic_cast<DocCat_channel*>(cat)))
        return;
    const auto* holder = static_cast<const DocCat_channel*>(owner);
    event.Veto();
    wxLogMessage(_("%s,%s, Gateway address table resource conflict, cannot be configured as gateway mode at the same time."),
                 cat->m_Name, holder->m_Name);
}

void ChnPage::OnEdited(wxCommandEvent& event)
{
    if (event.GetEventType() == wxEVT_TEXT)
        TextEdited();
    SetModified(true);
    event.Skip();
}

void ChnPage::OnChoice(wxCommandEvent& event)
{
    SetModified(true);
    event.Skip();
}

void ChnPage::OnApplyClick(wxCommandEvent&)
{
    PrepareApply();
    ApplyButton();
}

void ChnPage::OnUpdateApply(wxUpdateUIEvent& event)
{
    event.Enable(IsModified());
}

bool ChnPage::CopyChannel()
{
    ChnBlockSet set;
    // Reads the image and not the controls, so edits that have not been applied are left out of
    // the copy.
    if (!ChnBlockSet_Read(Image(), places_, set))
        return false;
    const std::vector<uint8_t> data = ChnClip_Encode(places_, set);
    auto* object = new wxCustomDataObject(wxDataFormat(ClipFormatName()));
    object->SetData(data.size(), data.data());
    switch (Clipboard_Put(object)) {
    case ClipboardPut::NotOpened:
        wxLogWarning(wxString::FromUTF8("无法打开剪贴板！"));
        return false;
    case ClipboardPut::Refused:
        wxLogWarning(_("The channel could not be put on the clipboard."));
        return false;
    case ClipboardPut::Put:
        break;
    }
    return true;
}

bool ChnPage::ClipboardOffersChannel()
{
    return Clipboard_OffersLastHeard(wxDataFormat(ClipFormatName()));
}

bool ChnPage::PasteChannel()
{
    ChnClipRecord pasted;
    wxCustomDataObject object{wxDataFormat(ClipFormatName())};
    const ClipboardRead read = Clipboard_Read(object);
    if (read == ClipboardRead::NotOpened) {
        wxLogWarning(wxString::FromUTF8("无法打开剪贴板！"));
        return false;
    }
    // An absent format is not a failure: nothing changes and the result is true.
    if (read == ClipboardRead::NotOffered)
        return true;
    if (read != ClipboardRead::Read ||
        !ChnClip_Decode(places_.kind, static_cast<const uint8_t*>(object.GetData()), object.GetSize(), pasted)) {
        wxLogWarning(wxString::FromUTF8("剪贴板获取数据错误！"));
        return false;
    }
    // The TCP check gets the whole protocol byte, the serial one has bit 0 cleared. Checking
    // before the write keeps an unsupported protocol out of the image.
    const uint8_t proto = pasted.blocks.record[0];
    const bool offered = places_.kind == ChnKind::Tcp ? TcpChn_HasProtocol(places_.index, proto)
                                                      : UartChn_HasProtocol(places_.index, proto & 0xFE);
    if (!offered) {
        wxLogWarning(wxString::FromUTF8("此通道不支持该协议！"));
        return false;
    }
    ChnWriteParts parts;
    // A place of -1 in the pasted record means it carries no such block, so that part is left out
    // of the write.
    parts.route = pasted.route != -1;
    parts.dns = pasted.dns != -1;
    parts.group = pasted.group != -1;
    // The first group byte names the owning channel. The copied id belongs to the source, so it is
    // replaced by this channel's id while the packed bit is kept; a free group stays free.
    uint8_t& owner = pasted.blocks.group[0];
    if (owner != ChnGroup_Free)
        owner = static_cast<uint8_t>((Chn_IdFromBlockId(m_BlockId) & ChnGroup_IdMask) | (owner & ChnGroup_Packed));
    const bool written = ChnBlockSet_WriteParts(Image(), places_, pasted.blocks, parts);
    // Reloads whatever the write returned, so the controls follow the image. LoadFromDoc puts the
    // old flags back, hence the explicit mark after it.
    LoadFromDoc();
    SetModified(true);
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent, new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
    return written;
}

ChnPage* ChnPage_Of(wxWindow* protocolPanel)
{
    for (wxWindow* w = protocolPanel ? protocolPanel->GetParent() : nullptr; w; w = w->GetParent())
        if (auto* page = dynamic_cast<ChnPage*>(w))
            return page;
    return nullptr;
}
