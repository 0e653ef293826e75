// The dialog that edits one gateway route row: which of the row's 32 slave
// uids are routed and which channel is their master station.
#pragma once

#include <cstdint>
#include <vector>

#include "support/gui/DialogBase.h"

class wxCheckBox;
class wxChoice;

namespace RouteEditId {
enum { Master = 10160, SelectAll = 10161, ClearAll = 10162, UidBox = 10000 };
}

class dlg_routerEdit : public DialogBase
{
public:
    dlg_routerEdit();
    // `ownName` is the name of the channel the route belongs to; it is never
    // offered as master station.
    bool Create(int row, const wxString& routeText, const wxString& ownName, wxWindow* parent, wxWindowID id,
                const wxString& caption, const wxPoint& pos, const wxSize& size, long style);

    void CreateControls();
    void LoadRoute(const wxString& routeText);
    void UpdateControls();
    void OnOkClick(wxCommandEvent& event);
    void OnClearAllClick(wxCommandEvent& event);
    void OnSelectAllClick(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    // The route text after OK.
    const wxString& Result() const { return result_; }
    int FirstUid() const { return firstUid_; }
    wxChoice* MasterChoice() const { return master_; }
    wxCheckBox* UidBox(int i) const { return boxes_.at(static_cast<size_t>(i)); }

private:
    int row_ = 0;
    int firstUid_ = 1;
    uint32_t mask_ = 0;
    wxString masterName_;
    wxString ownName_;
    wxString result_;
    wxChoice* master_ = nullptr;
    std::vector<wxCheckBox*> boxes_;

    wxDECLARE_DYNAMIC_CLASS(dlg_routerEdit);
    wxDECLARE_EVENT_TABLE();
};

// Opens the dialog on row `index` of a gateway table over `rowText` with `parent`
// as its parent: true on OK with the dialog's row text in `result`. The route
// choice opens it.
bool RouteEditDialog_Open(int index, const wxString& rowText, wxWindow* parent, wxString& result);
