/*
 * Gives configuration pages their common behaviour: identity and title, applying changes, the
 * context menu, and the enabling of copy, paste, download and upload. InitPage sets the block id
 * that the menu and update handlers later test, and derived pages supply the real work through the
 * virtual Apply, _Copy, _Paste and CanPaste. Apply marks the document modified and notifies the
 * main window, which is found through an installed getter. The PageClipboard functions move byte
 * records through the clipboard under a private format for each page type, with packing and
 * checking left to PageClip.
 */
#include "config/gui/WidgetsPage.h"

#include <utility>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "comm/link/Rs232.h"
#include "config/InstallPoints.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/catalogue/PageClip.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "config/shell/ConfigShell.h"
#include "support/gui/ClipboardOffers.h"
#include "support/gui/menu/ItemUpDownMenu.h"

namespace {

// Empty until InstallWidgetsPageMainWindow sets it; WidgetsPage_MainWindow then answers null.
std::function<wxWindow*()> g_mainWindow;

} // namespace

// Copy and paste share one handler between menu item and button. For download and upload this
// table only decides whether they are enabled; the commands themselves are not handled here.
wxBEGIN_EVENT_TABLE(_WidgetsPage, wxPanel)
    EVT_CONTEXT_MENU(_WidgetsPage::OnContextMenu)
    EVT_UPDATE_UI(ID_ITEM_DOWNLOAD, _WidgetsPage::OnUpdateItemDownload)
    EVT_UPDATE_UI(ID_ITEM_UPLOAD, _WidgetsPage::OnUpdateItemUpload)
    EVT_MENU(ID_ITEM_COPY, _WidgetsPage::OnCopy)
    EVT_MENU(ID_ITEM_PASTE, _WidgetsPage::OnPaste)
    EVT_BUTTON(ID_ITEM_COPY, _WidgetsPage::OnCopy)
    EVT_BUTTON(ID_ITEM_PASTE, _WidgetsPage::OnPaste)
    EVT_UPDATE_UI(ID_ITEM_COPY, _WidgetsPage::OnUpdateCopy)
    EVT_UPDATE_UI(ID_ITEM_PASTE, _WidgetsPage::OnUpdatePaste)
wxEND_EVENT_TABLE()

_WidgetsPage::_WidgetsPage(wxWindow* parent, int, const char* const*)
    : wxScrolled<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxCLIP_CHILDREN | wxTAB_TRAVERSAL | wxHSCROLL | wxVSCROLL, "panel")
{
    SetScrollRate(FromDIP(8), FromDIP(8));
}

_WidgetsPage::~_WidgetsPage()
{
    // The category is detached only if it still points to this page. If another view has taken
    // over, clearing it would cut off that one.
    if (m_pCat && m_pCat->m_pView == this)
        m_pCat->SetView(nullptr);
}

void _WidgetsPage::InitPage(int32_t blockId, int32_t param, const wxString& name)
{
    m_Param = param;
    m_BlockId = static_cast<uint32_t>(blockId);
    // m_Index keeps bit 7 for MakeTitle, while the stored block id loses it. Block 0x1283 gives
    // index 0x83 and id 0x1203, and MakeTitle then makes the index 3 and the title suffix "4".
    m_Index = blockId & 0xFF;
    m_BlockId = (m_BlockId & ~0xFFu) | (static_cast<uint32_t>(m_Index) & 0x7F);
    m_Title = name;
    MakeTitle();
}

void _WidgetsPage::MakeTitle()
{
    m_Title = wxGetTranslation(m_Title);
    // Bit 7 tells a numbered first page from an unnumbered one: index byte 0x80 gets the suffix
    // "1", index byte 0 gets none. The title is changed in place, so call this once for each name
    // set.
    if (m_Index > 0) {
        m_Index &= 0x7F;
        m_Title += wxString::Format("%d", m_Index + 1);
    }
}

int _WidgetsPage::CheckLocked()
{
    const int at = m_Title.Find('*');
    // The lock is only ever set here, not cleared, so a later title without the star leaves the
    // page locked.
    if (at == 0)
        m_Locked = true;
    return at;
}

bool _WidgetsPage::Apply()
{
    if (!m_pDoc)
        return true;
    m_pDoc->SetModified(true);
    // wxQueueEvent takes ownership of the event and delivers it later, so the main window reacts
    // after Apply has returned.
    if (wxWindow* main = WidgetsPage_MainWindow())
        wxQueueEvent(main, new wxCommandEvent(wxEVT_MENU, ID_CONFIG_APPLIED));
    return true;
}

bool _WidgetsPage::ApplyButton()
{
    if (!Apply()) {
        wxLogWarning(_("One of the parameters of the current page is not configured correctly, please check!"));
        return false;
    }
    // The qualified call runs the base step even when the page's override does not call it. It
    // comes after the check, so a refused Apply leaves the veto count and modified bit alone.
    _WidgetsPage::Apply();
    g_PageVetoCount = 0;
    m_Flags &= ~static_cast<uint32_t>(WidgetsPage_Modified);
    return true;
}

void _WidgetsPage::PopupItemMenu(wxMenu& menu, const wxPoint& at)
{
    // PopupMenu returns only once the menu is closed, which is why OnContextMenu can keep its menu
    // on the stack.
    PopupMenu(&menu, at);
}

void _WidgetsPage::OnContextMenu(wxContextMenuEvent& event)
{
    if (!DevParam_CanCopy(m_BlockId))
        return;
    wxMenu menu;
    MakeMenu_ItemUpDown(&menu);
    // The event carries screen coordinates, PopupMenu expects client ones.
    PopupItemMenu(menu, ScreenToClient(event.GetPosition()));
}

void _WidgetsPage::OnCopy(wxCommandEvent&)
{
    _Copy();
}

void _WidgetsPage::OnPaste(wxCommandEvent&)
{
    _Paste();
}

void _WidgetsPage::OnUpdateCopy(wxUpdateUIEvent& event)
{
    // Copy stays off while the page has unapplied edits; ApplyButton clears that bit.
    event.Enable(DevParam_CanCopy(m_BlockId) && !(m_Flags & WidgetsPage_Modified));
}

void _WidgetsPage::OnUpdatePaste(wxUpdateUIEvent& event)
{
    // Developer mode lifts the lock for pasting, but not the other two conditions.
    event.Enable(DevParam_CanCopy(m_BlockId) && CanPaste() && (ConfigShell().DevMode() || !m_Locked));
}

// A device model that takes its configuration only whole (/views/downAllEn)
// offers no single item; a download needs the link on line.
void _WidgetsPage::OnUpdateItemDownload(wxUpdateUIEvent& event)
{
    event.Enable(cfgMachine().downAllEn == 0 && IsPlcOnLine());
}

void _WidgetsPage::OnUpdateItemUpload(wxUpdateUIEvent& event)
{
    event.Enable(cfgMachine().downAllEn == 0);
}

void _WidgetsPage_Reload(_WidgetsPage* page)
{
    if (page)
        page->LoadFromDoc();
}

WidgetsPageMainWindow InstallWidgetsPageMainWindow(WidgetsPageMainWindow getter)
{
    // The previous getter is returned, so a caller can put it back later.
    return std::exchange(g_mainWindow, std::move(getter));
}

wxWindow* WidgetsPage_MainWindow()
{
    return g_mainWindow ? g_mainWindow() : nullptr;
}

bool PageClipboard_PutBytes(int format, const std::string& bytes)
{
    auto* object = new wxCustomDataObject(Clipboard_ProgramFormat(format));
    object->SetData(bytes.size(), bytes.data());
    return Clipboard_Put(object) == ClipboardPut::Put;
}

// Maps each clipboard outcome to a PageClipRead value. The caller's bytes are changed only when
// the answer is Ok.
PageClipRead PageClipboard_GetBytes(int format, std::string& bytes)
{
    wxCustomDataObject object(Clipboard_ProgramFormat(format));
    switch (Clipboard_Read(object)) {
    case ClipboardRead::NotOpened:
        return PageClipRead::NoClipboard;
    case ClipboardRead::NotOffered:
        return PageClipRead::Missing;
    case ClipboardRead::Failed:
        return PageClipRead::Failed;
    case ClipboardRead::Read:
        break;
    }
    // Copied by length, so zero bytes inside the record survive.
    bytes.assign(static_cast<const char*>(object.GetData()), object.GetSize());
    return PageClipRead::Ok;
}

bool PageClipboard_Put(int format, uint32_t kind, uint16_t version, const std::string& data)
{
    return PageClipboard_PutBytes(format, PageClip_Pack(kind, version, data));
}

bool PageClipboard_Has(int format)
{
    return Clipboard_OffersLastHeard(Clipboard_ProgramFormat(format));
}

bool PageClipboard_Get(int format, uint32_t kind, uint16_t version, size_t length, std::string& data)
{
    std::string record;
    // Unpacking runs only after a successful read. A failed read and a record of another kind,
    // version or length both come out as false.
    return PageClipboard_GetBytes(format, record) == PageClipRead::Ok &&
           PageClip_Unpack(record, kind, version, length, data);
}
