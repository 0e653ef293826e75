// The controls of the tag editor page.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "config/gui/tagedit/TagEditPage.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/images/ImageBitmaps.h"

// Fills m_Sizer with one row, a label and six buttons, all children of the page. The sizer is not
// set on the window here.
void tagedit::BuildControls()
{
    m_Sizer = new wxBoxSizer(wxVERTICAL);
    // One row of seven columns fits the seven controls below exactly. With both numbers fixed, an
    // eighth control needs a larger column count.
    auto* row = new wxFlexGridSizer(1, 7, 0, 0);
    m_Label = new wxStaticText(this, wxID_STATIC, _("tag "), wxDefaultPosition, FromDIP(wxSize(300, -1)));
    row->Add(m_Label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    row->Add(new wxButton(this, ID_REGEX, "...", wxDefaultPosition, FromDIP(wxSize(30, -1)), wxBU_EXACTFIT), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    row->Add(new wxBitmapButton(this, wxID_PREVIEW, myXpm_GetBitmap16(74)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    row->Add(new wxButton(this, ID_TEST, _("test")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    row->Add(new wxButton(this, ID_CSV_READ, _("csv read")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    row->Add(new wxButton(this, ID_CSV_WRITE, _("csv write")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    // wxTRANSLATE just marks the text for the message catalogue; the button receives the
    // untranslated string, unlike its neighbours, which get the result of _().
    row->Add(new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply")), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    m_Sizer->Add(row, 0, wxTOP | wxBOTTOM, 5);
}
