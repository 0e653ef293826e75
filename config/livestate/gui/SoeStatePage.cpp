/*
 * Lists the event record texts and lets the user read them anew, select rows and copy them. The
 * list control keeps only a pointer to the text array, which has to outlive it or be exchanged
 * through Refill. A click on the read button empties the process-wide array, fills it from the
 * controller and, if anything came, rebuilds the rows. The row last picked by menu, activation or
 * key is kept in m_current and decides which menu entries are enabled.
 */
#include "config/livestate/gui/SoeStatePage.h"

#include "config/gui/ListRows.h"
#include "config/livestate/SoeRecords.h"
#include "support/gui/ClipboardOffers.h"

#include <wx/button.h>
#include <wx/dataobj.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(SoeList, wxListCtrl)
    EVT_CONTEXT_MENU(SoeList::OnContextMenu)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, SoeList::OnItemActivated)
    EVT_KEY_DOWN(SoeList::OnKeyDown)
    EVT_MENU(SoeStateId::SelectAll, SoeList::OnSelectAll)
    EVT_MENU(SoeStateId::Copy, SoeList::OnCopy)
    EVT_MENU(SoeStateId::ClearAll, SoeList::OnClearAll)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(SoeState, _WidgetsPage)
    EVT_BUTTON(SoeStateId::Read, SoeState::OnReadClick)
wxEND_EVENT_TABLE()

int SoeState_ListHeight(int displayHeight)
{
    // Both bounds are inclusive: a height of 720 gives 420, 768 gives 460 and 1080 gives 620.
    if (displayHeight <= 720)
        return 420;
    if (displayHeight <= 780)
        return 460;
    return 620;
}

SoeList::SoeList(wxWindow* parent, const wxArrayString* texts, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, "listCtrl"), m_texts(texts)
{
    // Column widths are counted in capital W's of the current font, so they grow with it: at 10
    // pixels a letter they are 50 and 320.
    const int w = GetTextExtent("W").GetWidth();
    AppendColumn(_("index"), wxLIST_FORMAT_LEFT, 5 * w);
    AppendColumn(_("Soe Records"), wxLIST_FORMAT_LEFT, 32 * w);
    Refill(texts);
}

void SoeList::Refill(const wxArrayString* texts)
{
    m_texts = texts;
    DeleteAllItems();
    // Row numbers of the old content mean nothing after a refill, so the current row is dropped.
    // With null texts the list simply stays empty.
    m_current = -1;
    if (!texts)
        return;
    for (size_t k = 0; k < texts->size(); ++k) {
        // The shown index starts at 1 while rows start at 0. The second column is set on the row
        // InsertItem returns, which is where the item really went.
        const long row = InsertItem(static_cast<long>(k), wxString::Format("%zu", k + 1));
        SetItem(row, 1, (*texts)[k]);
    }
}

long SoeList::RowAt(const wxPoint& point)
{
    return ListRows_At(*this, point);
}

void SoeList::BuildMenu(wxMenu& menu)
{
    menu.Append(SoeStateId::MenuTitle, "SoeList Menu ");
    menu.Append(SoeStateId::SelectAll, _("Select All"));
    menu.Append(SoeStateId::Copy, _("Copy"));
    menu.Append(SoeStateId::ClearAll, _("Clear all"));
    // Opened beside the rows, the menu has no current row, and selecting and copying are greyed.
    // Clearing depends on the texts alone.
    menu.Enable(SoeStateId::SelectAll, m_current >= 0);
    menu.Enable(SoeStateId::Copy, m_current >= 0);
    menu.Enable(SoeStateId::ClearAll, m_texts && !m_texts->empty());
}

// PopupMenu returns only when the menu is closed. As this method is virtual, a derived class can
// replace that wait and still run the rest of OnContextMenu.
void SoeList::ShowMenu(wxMenu& menu, const wxPoint& at) { PopupMenu(&menu, at); }

void SoeList::OnContextMenu(wxContextMenuEvent& event)
{
    const wxPoint at = ListRows_MenuPoint(*this, event);
    // The same point serves for finding the row and for placing the popup. The current row must be
    // set before BuildMenu, which reads it.
    m_current = RowAt(at);
    wxMenu menu;
    BuildMenu(menu);
    ShowMenu(menu, at);
}

void SoeList::OnItemActivated(wxListEvent& event) { m_current = event.GetIndex(); }

void SoeList::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_F3) {
        // Takes the first selected row: with rows 3 and 5 selected it is 3. Without a selection
        // the current row stays as it was.
        const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (row >= 0)
            m_current = row;
    }
    // Lets the list control handle the key as well; without this the arrow keys would stop
    // working.
    event.Skip();
}

void SoeList::OnSelectAll(wxCommandEvent&)
{
    for (long i = 0; i < GetItemCount(); ++i)
        SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

wxString SoeList::SelectedText() const
{
    wxString out;
    // The search starts after the row it is given, so -1 begins at row 0, and the result -1 ends
    // the loop.
    for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        out += GetItemText(i, 0) + "\t" + GetItemText(i, 1) + "\n";
    return out;
}

void SoeList::OnCopy(wxCommandEvent&)
{
    const wxString text = SelectedText();
    // With nothing selected the clipboard keeps its content.
    if (text.empty())
        return;
    Clipboard_Put(new wxTextDataObject(text));
}

void SoeList::OnClearAll(wxCommandEvent&)
{
    wxCommandEvent note(wxEVT_COMMAND_MENU_SELECTED, wxID_ANY);
    note.SetEventObject(this);
    if (GetParent())
        wxPostEvent(GetParent(), note);
}

SoeState::SoeState(wxWindow* parent, int id, int32_t blockId, int32_t param) : _WidgetsPage(parent, id, nullptr)
{
    InitPage(blockId, param, wxTRANSLATE("SoeState"));
}

_WidgetsPage* SoeState::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new SoeState(parent, id, blockId, param);
}

void SoeState::CreateControls()
{
    if (m_list)
        return;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* row = new wxFlexGridSizer(5);
    top->Add(row, 0, wxALL, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("SOE  state....")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(20, 5, 0, wxALL, 5);
    m_status = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, FromDIP(wxSize(400, -1)),
                                wxST_NO_AUTORESIZE);
    row->Add(m_status, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_read = new wxButton(this, SoeStateId::Read, _("Read SOE"));
    row->Add(m_read, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    const int at = wxDisplay::GetFromWindow(this);
    const int display = wxDisplay(at == wxNOT_FOUND ? 0u : unsigned(at)).GetGeometry().GetHeight();
    // The list starts out with the texts of an earlier read, if there are any, because their array
    // outlives the page.
    m_list = new SoeList(this, &SoeRecords_Texts(), SoeStateId::List, wxDefaultPosition,
                         FromDIP(wxSize(720, SoeState_ListHeight(display))), wxLC_REPORT);
    top->Add(m_list, 1, wxGROW | wxALL, 5);
}

void SoeState::OnReadClick(wxCommandEvent&)
{
    wxArrayString& texts = SoeRecords_Texts();
    // The read appends and returns the size of the whole list; without clearing first, a second
    // read would double the records and the count shown.
    texts.clear();
    const int n = SoeRecords_ReadAll(texts);
    m_status->SetLabel(wxString::Format(_("%d record read."), n));
    // Without records the rows of the last read stay on screen.
    if (n > 0)
        m_list->Refill(&texts);
}
