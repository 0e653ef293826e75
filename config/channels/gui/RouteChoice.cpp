/*
 * Shows one gateway route as a two-entry drop-down and turns the selected text back into a master
 * channel id and a uid mask. The entry text is the only store of the route, so the getters parse
 * it each time. Picking the row runs a replaceable opener, whose result becomes the new row text,
 * and the parent window then gets a queued choice event.
 */
#include "config/channels/gui/RouteChoice.h"

#include <utility>
#include <wx/dcscreen.h>
#include <wx/toplevel.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include "config/InstallPoints.h"
#include "config/channels/ChnRecords.h"
#include "config/channels/gui/RouteEditDialog.h"

namespace {

RouteEditOpener& Opener()
{
    static RouteEditOpener opener = &RouteEditDialog_Open;
    return opener;
}

} // namespace

RouteEditOpener InstallRouteEditOpener(RouteEditOpener opener)
{
    // The previous opener is returned so that a caller can put it back; an empty argument brings
    // back the standard dialog.
    return std::exchange(Opener(), opener ? std::move(opener) : RouteEditOpener(&RouteEditDialog_Open));
}

wxString RouteEdit_Title()
{
    return _("route table edit");
}

wxSize RouteEdit_Size()
{
    return wxSize(400, 300);
}

long RouteEdit_Style()
{
    return wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL;
}

RouteChoice::RouteChoice(int index, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         const wxArrayString& choices, long style, const wxValidator& validator,
                         const wxString& name)
    : wxChoice(parent, id, pos, size, choices, style, validator, name), index_(index)
{
}

void RouteChoice::Items(const wxString& row, int select)
{
    Clear();
    Append(_("<None>"));
    Append(row);
    SetSelection(select);
    // The handler is bound once however often the entries are refilled; a second binding would run
    // it twice for one pick.
    if (!bound_)
        Bind(wxEVT_CHOICE, &RouteChoice::OnRouteTableEdit, this);
    bound_ = true;
}

void RouteChoice::InitItems()
{
    Items(RouteRow_Placeholder(), 0);
}

void RouteChoice::SetValue(uint32_t uidMask, int master)
{
    Items(routerEdit_RowText(uidMask, master), 1);
}

void RouteChoice::SetRoute(int master, uint32_t uidMask)
{
    if (bound_)
        Unbind(wxEVT_CHOICE, &RouteChoice::OnRouteTableEdit, this);
    bound_ = false;
    SetValue(uidMask, master);
}

int RouteChoice::GetMasterChannel() const
{
    const int n = GetSelection();
    if (n == wxNOT_FOUND)
        return 255;
    const wxString text = GetString(n);
    if (text == _("<None>"))
        return 255;
    return RouteRowText_Master(text);
}

uint32_t RouteChoice::GetUidMask() const
{
    const int n = GetSelection();
    if (n == wxNOT_FOUND)
        return 0;
    const wxString text = GetString(n);
    if (text == _("<None>"))
        return 0;
    return RouteRowText_UidMask(text);
}

void RouteChoice::OnRouteTableEdit(wxCommandEvent& event)
{
    // Entry 1 is the route row, so picking "<None>" opens nothing. When the opener returns false
    // the old text stays, yet the row remains selected.
    if (event.GetInt() == 1 && GetCount() > 1) {
        wxString result;
        if (Opener() && Opener()(index_, GetString(1), this, result))
            SetString(1, result);
        SetSelection(1);
    }
    // Every pick counts as a change of the page, a cancelled edit too.
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent, new wxCommandEvent(wxEVT_CHOICE, wxID_ANY));
}

int RouteChoice_ColWidth()
{
    static int width = -1;
    if (width < 0) {
        wxScreenDC dc;
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        width = dc.GetTextExtent("W").GetWidth() * 42;
    }
    return width;
}
