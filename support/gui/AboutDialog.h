// The program's about dialog: the library's generic about dialog, not resizable, with
// an optional banner picture above the icon and texts. The texts below the title wrap
// at its width or at a third of the display's, the wider.
#pragma once

#include <wx/aboutdlg.h>
#include <wx/bitmap.h>
#include <wx/generic/aboutdlgg.h>

class wxSizer;

class wxGenericAboutDialog_my : public wxGenericAboutDialog
{
public:
    wxGenericAboutDialog_my() = default;

    // Builds the dialog; `banner` may be null or not ok (no banner row then).
    bool Create(const wxAboutDialogInfo& info, wxWindow* parent, const wxBitmap* banner);

protected:
    void DoAddCustomControls() override {}

private:
    void AddTextLine(const wxString& text);
    void AddPane(const wxString& title, const wxString& text);

    wxSizer* m_text = nullptr;
    int m_wrapWidth = 0;
};

// Shows the about dialog modally and destroys it when it closes.
void wxGenericAboutBox_my(const wxAboutDialogInfo& info, wxWindow* parent = nullptr,
                          const wxBitmap* banner = nullptr);
