/*
 * Adds text lines to a bounded list and serves its popup menu. Lines arrive through AppendLine,
 * which trims the oldest before adding. The popup's commands come back through the event table to
 * the list box itself, where update handlers enable the items from the current selection and line
 * count. Copying goes through SelectedText to the clipboard.
 */
#include "app/gui/frame/OutputListBox.h"

#include <wx/menu.h>
#include <wx/settings.h>

#include "support/gui/ClipboardOffers.h"

wxBEGIN_EVENT_TABLE(COutputListBox, wxListBox)
    EVT_CONTEXT_MENU(COutputListBox::OnContextMenu)
    EVT_MENU(wxID_COPY, COutputListBox::OnMenuCopy)
    EVT_MENU(wxID_SELECTALL, COutputListBox::OnMenuSelectAll)
    EVT_MENU(wxID_CLEAR, COutputListBox::OnMenuClear)
    // The popup's items decide here: the frame's own commands of the same
    // ids (the ladder's Copy and Select All) must not switch them off.
    EVT_UPDATE_UI(wxID_COPY, COutputListBox::OnUpdateCopy)
    EVT_UPDATE_UI(wxID_SELECTALL, COutputListBox::OnUpdateHasLines)
    EVT_UPDATE_UI(wxID_CLEAR, COutputListBox::OnUpdateHasLines)
wxEND_EVENT_TABLE()

namespace {

wxSize InitialSize(wxWindow* parent, const wxSize& size)
{
    // Any size but the exact default is used as given, so a set width with a default height passes
    // unchanged. The default becomes 400 high, scaled for the parent's DPI if there is a parent.
    if (size != wxDefaultSize)
        return size;
    return wxSize(wxDefaultCoord, parent ? parent->FromDIP(400) : 400);
}

} // namespace

COutputListBox::COutputListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListBox(parent, id, pos, InitialSize(parent, size), 0, nullptr, wxLB_EXTENDED | wxLB_HSCROLL | wxBORDER_NONE,
                wxDefaultValidator, wxListBoxNameStr)
{
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

COutputListBox::~COutputListBox()
{
    // Writes through the owner's pointer, which must therefore still exist when the list box is
    // destroyed.
    if (m_ownerRef)
        *m_ownerRef = nullptr;
}

void COutputListBox::AppendLine(const wxString& text)
{
    // Trimming comes before the append: 51 lines lose one and end at 51 again, while 50 lines lose
    // none and grow to 51.
    while (GetCount() > kKeptLines)
        Delete(0);
    const int at = Append(text);
    EnsureVisible(at);
}

void COutputListBox::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint at = event.GetPosition();
    // A context key gives no position: the menu opens at the list's corner.
    at = at == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(at);
    ShowPopupMenu(at);
}

void COutputListBox::ShowPopupMenu(const wxPoint& at)
{
    wxMenu menu;
    menu.Append(wxID_COPY, wxString::FromUTF8("&Copy拷贝"));
    menu.Append(wxID_SELECTALL, wxString::FromUTF8("&SelectAll全选"));
    menu.AppendSeparator();
    menu.Append(wxID_CLEAR, wxString::FromUTF8("Clear清除"));
    PopupMenu(&menu, at);
}

wxString COutputListBox::SelectedText() const
{
    wxArrayInt selected;
    GetSelections(selected);
    wxString text;
    // Each line gets a newline, the last one too: "a" and "b" give "a\nb\n".
    for (int i : selected) {
        text += GetString(static_cast<unsigned>(i));
        text += '\n';
    }
    return text;
}

void COutputListBox::OnMenuCopy(wxCommandEvent&)
{
    const wxString text = SelectedText();
    // Empty only without a selection, as a selected blank line still adds its newline; the
    // clipboard is then left alone.
    if (text.empty())
        return;
    Clipboard_Put(new wxTextDataObject(text));
}

void COutputListBox::OnUpdateCopy(wxUpdateUIEvent& event)
{
    wxArrayInt selected;
    event.Enable(GetSelections(selected) > 0);
}

void COutputListBox::OnUpdateHasLines(wxUpdateUIEvent& event)
{
    event.Enable(GetCount() > 0);
}

void COutputListBox::OnMenuSelectAll(wxCommandEvent&)
{
    for (unsigned i = 0; i < GetCount(); ++i)
        SetSelection(static_cast<int>(i), true);
}

void COutputListBox::OnMenuClear(wxCommandEvent&)
{
    Clear();
}
