// The frame shown in place of a project view while the project is locked by its
// open password: a picture, a masked password box and an unlock button. The
// button hands the typed text to the main window; the main window checks it.
// The lock only hides the views: the project file itself is not encrypted.
#pragma once

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/bitmap.h>
#include <wx/panel.h>
#include "support/gui/aui/ChildViewFrame.h"

class wxBitmapButton;
class wxStaticBitmap;
class wxTextCtrl;
class CLockedFrame;

// The command the unlock button posts to the main window, and the integer that
// marks its string as a password typed into this panel.
constexpr int LockedPanel_UnlockCommand = 6008;
constexpr int LockedPanel_UnlockTag = 8888;

class CLockedPanel : public wxPanel
{
public:
    explicit CLockedPanel(CLockedFrame* frame);

    wxTextCtrl* PasswordCtrl() const { return passwordCtrl; }
    wxStaticBitmap* PictureCtrl() const { return pictureCtrl; }
    wxBitmapButton* UnlockButton() const { return unlockButton; }

    enum { ID_Password = 10002, ID_Unlock = 5100 };

private:
    void OnSize(wxSizeEvent& event);
    void OnUnlock(wxCommandEvent& event);
    void PlaceControls(const wxSize& client);

    CLockedFrame* frame;
    wxBitmap bigPicture;
    wxBitmap smallPicture;
    wxStaticBitmap* pictureCtrl = nullptr;
    wxTextCtrl* passwordCtrl = nullptr;
    wxBitmapButton* unlockButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};

class CLockedFrame : public ChildViewFrame
{
public:
    // The title and key of the view it stands for; the key is the window name.
    CLockedFrame(wxAuiMDIParentFrame* parent, const wxString& title, const wxString& key);

    CLockedPanel* Panel() const { return panel; }

private:
    void OnSize(wxSizeEvent& event);

    CLockedPanel* panel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
