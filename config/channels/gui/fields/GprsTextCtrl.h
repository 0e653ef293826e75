// The multi-line text of a GPRS channel: its length, the bytes left in the
// command area, the time stamp, and its .ctxt template files.
#pragma once

#include <cstdint>
#include <wx/textctrl.h>

class wxMenu;

namespace GprsTextId {
enum { Delete = 6256, ClearAll = 6257, SaveAs = 6255, Load = 6258 };
constexpr int Control = 10215;
}

class CtextCtrl : public wxTextCtrl
{
public:
    CtextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxTE_MULTILINE | wxHSCROLL, const wxValidator& validator = wxDefaultValidator,
              const wxString& name = "text");

    void SetSlot(int slot) { slot_ = slot; }
    int Slot() const { return slot_; }
    int TextLength() const;
    int64_t RemainBytes() const;
    void StampText();

    // The file parts of "Load..." and "Save...": false, with a message to the
    // user, when the file cannot be read or written.
    bool LoadFrom(const wxString& path);
    bool SaveTo(const wxString& path);
    void OnLoad(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    wxMenu* BuildPopupMenu();

private:
    void OnContextMenu(wxContextMenuEvent& event);

    int slot_ = -1;
};

// The height of the control for a display of that height (device-independent pixels).
int CtextCtrl_Height(int displayHeight);
