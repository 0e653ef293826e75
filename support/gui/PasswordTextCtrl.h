// Entry field for passwords. The caller gives the masking style (wxTE_PASSWORD). The
// content stays out of the clipboard and only plain printable characters other than the
// space are accepted: no copy, cut or paste, no Ctrl or Alt combinations, no character
// of code 128 or above, no context menu, no middle-button paste.
#pragma once

#include <wx/textctrl.h>

class PasswordTextCtrl : public wxTextCtrl
{
public:
    PasswordTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0, const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxASCII_STR(wxTextCtrlNameStr));
    ~PasswordTextCtrl() override;

    bool CanCopy() const override { return false; }
    bool CanCut() const override { return false; }
    bool CanPaste() const override { return false; }

    void OnChar(wxKeyEvent& event);

    // At most `limit` characters can be typed (0: no limit); a text the program
    // sets is not bound by it.
    void SetTypedLimit(size_t limit) { typedLimit_ = limit; }
    size_t TypedLimit() const { return typedLimit_; }

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMiddleButton(wxMouseEvent& event);

    size_t typedLimit_ = 0;

    wxDECLARE_EVENT_TABLE();
};
