/*
 * Shows a centred picture with a password box and a button below it, and passes the typed text on
 * to the main window as a menu command without judging it. Resizing runs from the frame, which
 * stretches the panel over its client area, to the panel, which places its controls again.
 */
#include "editor/gui/views/LockedFrame.h"

#include <wx/bmpbuttn.h>
#include <wx/statbmp.h>

#include "support/gui/PasswordTextCtrl.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

wxBEGIN_EVENT_TABLE(CLockedPanel, wxPanel)
    EVT_SIZE(CLockedPanel::OnSize)
    EVT_BUTTON(CLockedPanel::ID_Unlock, CLockedPanel::OnUnlock)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(CLockedFrame, wxAuiMDIChildFrame)
    EVT_SIZE(CLockedFrame::OnSize)
wxEND_EVENT_TABLE()

CLockedPanel::CLockedPanel(CLockedFrame* owner)
    : wxPanel(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      frame(owner)
{
    bigPicture = ImageXpm_ToBitmap(myXpm_Password(PasswordImage_Lock), 120, this);
    smallPicture = ImageXpm_ToBitmap(myXpm_Password(PasswordImage_Unlock), 16, this);
    pictureCtrl = new wxStaticBitmap(this, wxID_STATIC, bigPicture, wxDefaultPosition, wxDefaultSize, 0,
                                     "staticBitmap");
    passwordCtrl = new PasswordTextCtrl(this, ID_Password, wxString(), wxDefaultPosition,
                                        wxSize(FromDIP(120), -1), wxTE_PASSWORD, wxDefaultValidator, "text");
    unlockButton = new wxBitmapButton(this, ID_Unlock, smallPicture, wxDefaultPosition, FromDIP(wxSize(22, 22)),
                                      wxBU_AUTODRAW, wxDefaultValidator, "button");
    // 22 by 22 is where it starts; the theme's button frame around the picture may need more.
    wxSize button = unlockButton->GetSize();
    // Takes the larger value in each direction: 22 by 22 with a best size of 26 by 20 becomes 26
    // by 22.
    button.IncTo(unlockButton->GetBestSize());
    unlockButton->SetSize(button);
    unlockButton->SetToolTip(_("Unlock the project's views (the file itself is not encrypted)"));
    // Comes last because the placement reads the finished sizes of the picture and the box.
    PlaceControls(GetClientSize());
}

void CLockedPanel::PlaceControls(const wxSize& client)
{
    // Only the picture is centred; the box and button hang below its left edge. In a 400 by 300
    // client area, a 120 by 120 picture goes to 140, 90; with a gap of 5 and a box 120 wide, the
    // box goes to 140, 215 and the button to 265, 215.
    const wxSize picture = pictureCtrl->GetSize();
    // Centred; a panel smaller than the picture clips it at the top or left.
    const int x = (client.x - picture.x) / 2;
    const int y = (client.y - picture.y) / 2;
    const int gap = FromDIP(5);
    // -1 is a place like any other here, not "keep the old one".
    pictureCtrl->Move(x, y, wxSIZE_ALLOW_MINUS_ONE);
    passwordCtrl->Move(x, y + picture.y + gap, wxSIZE_ALLOW_MINUS_ONE);
    unlockButton->Move(x + passwordCtrl->GetSize().x + gap, y + picture.y + gap, wxSIZE_ALLOW_MINUS_ONE);
}

void CLockedPanel::OnSize(wxSizeEvent& event)
{
    PlaceControls(GetClientSize());
    event.Skip();
}

void CLockedPanel::OnUnlock(wxCommandEvent& event)
{
    wxWindow* main = frame ? frame->GetMDIParentFrame() : nullptr;
    if (main) {
        // The event is queued, not processed at once, so the main window acts on it after this
        // handler has returned and may then replace this frame. wxQueueEvent takes ownership of
        // the event.
        auto* unlock = new wxCommandEvent(wxEVT_MENU, LockedPanel_UnlockCommand);
        unlock->SetString(passwordCtrl->GetValue());
        unlock->SetInt(LockedPanel_UnlockTag);
        wxQueueEvent(main, unlock);
    }
    // The typed text stays nowhere once it is sent.
    passwordCtrl->Clear();
    event.Skip();
}

CLockedFrame::CLockedFrame(wxAuiMDIParentFrame* parent, const wxString& title, const wxString& key)
    : ChildViewFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, key)
{
    panel = new CLockedPanel(this);
    // No sizer is used, so the panel gets its first size here and later ones from OnSize.
    panel->SetSize(GetClientSize());
}

void CLockedFrame::OnSize(wxSizeEvent& event)
{
    // A size event may arrive before the constructor has stored the panel.
    if (panel)
        panel->SetSize(GetClientSize());
    event.Skip();
}
