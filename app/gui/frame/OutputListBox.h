// The list box of the main frame's output pane: it keeps only the newest lines
// and offers Copy, Select All and Clear in a popup menu.
#pragma once

#include <wx/listbox.h>

class COutputListBox : public wxListBox
{
public:
    // Lines kept before an append; the list holds one more after it.
    static constexpr unsigned kKeptLines = 50;

    COutputListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~COutputListBox() override;

    // The owner's pointer to this list box, nulled when the list box goes.
    void SetOwnerRef(COutputListBox** ref) { m_ownerRef = ref; }

    // Drops the oldest lines down to 50, appends the line and shows it.
    void AppendLine(const wxString& text);
    // Shows the popup menu at a point in client coordinates.
    void ShowPopupMenu(const wxPoint& at);

    // The selected lines, one per line ("" when none is selected).
    wxString SelectedText() const;

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenuCopy(wxCommandEvent& event);
    void OnMenuSelectAll(wxCommandEvent& event);
    void OnMenuClear(wxCommandEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnUpdateHasLines(wxUpdateUIEvent& event);

    COutputListBox** m_ownerRef = nullptr;

    wxDECLARE_EVENT_TABLE();
};
