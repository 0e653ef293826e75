/*
 * Shows a JSON text in a chosen layout together with its tags. The source text is kept, so each
 * change of format starts from it and not from the last result.
 */
#include "config/gui/benches/DlgTxtView.h"

#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "config/tagjson/TagJsonPreview.h"
#include "support/firmware/JsonText.h"
#include "support/gui/FitToSizer.h"

dlgtxtview::dlgtxtview(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
    : DialogBase(parent, id, caption, pos, size, style)
{
    CreateControls();
    FitToSizerAndCentre(this);
    Bind(wxEVT_RADIOBOX, &dlgtxtview::OnFormat, this, ID_FORMAT);
    Bind(wxEVT_UPDATE_UI, &dlgtxtview::OnUpdateFormat, this, ID_FORMAT);
}

void dlgtxtview::SetText(const wxString& text)
{
    m_Text = text;
    // Uses 1, the value OnFormat computes for the first choice.
    JsonText_Reformat(m_Text, m_Formatted, 1);
    UpdateView();
}

void dlgtxtview::UpdateView()
{
    m_View->ChangeValue(TagJsonPreview_View(m_Tags, m_Formatted));
}

void dlgtxtview::OnFormat(wxCommandEvent&)
{
    // Turns the radio position into a bit: choice 0 gives 1, choice 1 gives 2.
    JsonText_Reformat(m_Text, m_Formatted, 1 << m_Format->GetSelection());
    UpdateView();
}

void dlgtxtview::OnUpdateFormat(wxUpdateUIEvent& event)
{
    event.Enable(!m_Text.empty());
}
