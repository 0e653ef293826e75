// Drop-down choice of one route row of a gateway table: "<None>" or the row
// text; picking the row opens the route edit dialog through an opener.
#pragma once

#include <cstdint>
#include <wx/choice.h>

// Picking the row opens the route edit dialog through the opener installed with
// InstallRouteEditOpener (config/InstallPoints.h); without one it behaves as a
// cancelled dialog.

// The dialog's window id, title, size and style the opener uses.
constexpr int RouteEdit_WindowId = 10159;
wxString RouteEdit_Title();
wxSize RouteEdit_Size();
long RouteEdit_Style();

class RouteChoice : public wxChoice
{
public:
    RouteChoice(int index, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, const wxArrayString& choices = wxArrayString(),
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "choice");

    // "<None>" and the placeholder row, "<None>" selected.
    void InitItems();
    // "<None>" and the row of the mask and master, the row selected.
    void SetValue(uint32_t uidMask, int master);
    // A stored row; the argument order of the stored bytes.
    void SetRoute(int master, uint32_t uidMask);
    // Of the selected item: the master's channel id (255 none) and the mask (0 none).
    int GetMasterChannel() const;
    uint32_t GetUidMask() const;
    void OnRouteTableEdit(wxCommandEvent& event);

    int Index() const { return index_; }

private:
    void Items(const wxString& row, int select);

    int index_;
    bool bound_ = false;
};

// Width of 42 letters "W" in the default font, measured once per process.
int RouteChoice_ColWidth();
