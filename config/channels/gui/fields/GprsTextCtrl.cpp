/*
 * Extends a text control with a time stamp, template files and a popup menu. OnContextMenu shows
 * the menu, whose load and save items come back as menu events to OnLoad and OnSaveAs; these ask
 * for a path and pass it to LoadFrom or SaveTo. A file error is shown through Host and also
 * returned as false.
 */
#include "config/channels/gui/fields/GprsTextCtrl.h"

#include <memory>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "config/channels/GprsText.h"
#include "support/gui/OpenFileDialogs.h"
#include "support/host/Host.h"

CtextCtrl::CtextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                     long style, const wxValidator& validator, const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name)
{
    // PopupMenu sends the chosen command to the window that opened the menu, so the menu handlers
    // are bound on the control itself.
    Bind(wxEVT_CONTEXT_MENU, &CtextCtrl::OnContextMenu, this);
    Bind(wxEVT_MENU, &CtextCtrl::OnLoad, this, GprsTextId::Load);
    Bind(wxEVT_MENU, &CtextCtrl::OnSaveAs, this, GprsTextId::SaveAs);
}

int CtextCtrl::TextLength() const { return static_cast<int>(GetValue().length()); }

// The slot is -1 until SetSlot is called and is passed on as it stands.
int64_t CtextCtrl::RemainBytes() const { return Ctext_RemainBytesInDoc(slot_, GetValue()); }

// SetValue replaces the whole text and sends a text event, so listeners hear of the stamp as they
// would of typing.
void CtextCtrl::StampText() { SetValue(Ctext_StampNow(GetValue())); }

bool CtextCtrl::LoadFrom(const wxString& path)
{
    wxString text, error;
    if (!Ctext_LoadFile(path, text, &error)) {
        Host().Message(error, _("Load..."), IHost::StyleOk | IHost::IconError);
        return false;
    }
    // Reached only after a successful read, so a failed load leaves the current text in place.
    SetValue(text);
    return true;
}

bool CtextCtrl::SaveTo(const wxString& path)
{
    wxString error;
    if (!Ctext_SaveFile(path, GetValue(), &error)) {
        Host().Message(wxString::Format(_("The file \"%s\" could not be written: %s"), path, error), _("Save..."),
                       IHost::StyleOk | IHost::IconError);
        return false;
    }
    return true;
}

void CtextCtrl::OnLoad(wxCommandEvent&)
{
    const wxString path = OpenFileSelector(_("Open"), wxString(), wxString(), "ctext", "*.ctxt", wxFD_OPEN, this);
    if (!path.empty())
        LoadFrom(path);
}

void CtextCtrl::OnSaveAs(wxCommandEvent&)
{
    // The overwrite prompt is shown here, so SaveTo itself does not ask before replacing a file.
    const wxString path = wxFileSelector(_("Save as"), wxString(), wxString(), "ctext", "*.ctxt",
                                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, nullptr);
    if (!path.empty())
        SaveTo(path);
}

// The caller owns the returned menu, as PopupMenu does not take it over.
wxMenu* CtextCtrl::BuildPopupMenu()
{
    auto* menu = new wxMenu;
    menu->Append(GprsTextId::Delete, _("Delete\tDel"));
    menu->Append(GprsTextId::ClearAll, _("Clear all"));
    menu->AppendSeparator();
    menu->Append(GprsTextId::SaveAs, _("Save..."));
    menu->Append(GprsTextId::Load, _("Load..."));
    // Two items without an action of their own.
    menu->Enable(GprsTextId::Delete, false);
    menu->Enable(GprsTextId::ClearAll, false);
    return menu;
}

void CtextCtrl::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint pos = event.GetPosition();
    // A menu opened from the keyboard has no position and goes to the middle of the control. A
    // mouse position comes in screen coordinates and must be converted, because PopupMenu expects
    // client ones.
    if (pos == wxDefaultPosition) {
        const wxSize size = GetClientSize();
        pos = wxPoint(size.x / 2, size.y / 2);
    } else {
        pos = ScreenToClient(pos);
    }
    std::unique_ptr<wxMenu> menu(BuildPopupMenu());
    PopupMenu(menu.get(), pos);
}

int CtextCtrl_Height(int displayHeight)
{
    // Both limits are inclusive: 720 gives 270, 768 and 800 give 310, and 1080 gives 360.
    if (displayHeight <= 720)
        return 270;
    return displayHeight <= 800 ? 310 : 360;
}
