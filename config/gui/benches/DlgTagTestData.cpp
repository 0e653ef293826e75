/*
 * Collects a data type and value in a dialog and hands them to TagTestData_Apply when Apply is
 * pressed. The mode box works apart from that and writes g_TagDataMode on each click.
 */
#include "config/gui/benches/DlgTagTestData.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "config/tagjson/TagJsonPreview.h"
#include "support/gui/FitToSizer.h"

dlg_tag_test_data::dlg_tag_test_data(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                     const wxSize& size, long style)
    : DialogBase(parent, id, caption, pos, size, style)
{
    // The controls must exist before the dialog is fitted to their sizer, and before update events
    // read m_Type.
    CreateControls();
    FitToSizerAndCentre(this);
    Bind(wxEVT_BUTTON, &dlg_tag_test_data::OnApply, this, wxID_APPLY);
    Bind(wxEVT_CHECKBOX, &dlg_tag_test_data::OnMode, this, ID_MODE);
    Bind(wxEVT_UPDATE_UI, &dlg_tag_test_data::OnUpdateString, this, ID_STRING);
    Bind(wxEVT_UPDATE_UI, &dlg_tag_test_data::OnUpdateNumber, this, ID_NUMBER);
}

void dlg_tag_test_data::Apply()
{
    TagTestData_Apply(m_Type->GetSelection(), m_Number->GetValue(), m_String->GetValue(), m_Acc->GetValue());
}

void dlg_tag_test_data::OnApply(wxCommandEvent&)
{
    Apply();
}

void dlg_tag_test_data::OnMode(wxCommandEvent&)
{
    g_TagDataMode = m_Mode->GetValue() ? 1 : 0;
}

void dlg_tag_test_data::OnUpdateString(wxUpdateUIEvent& event)
{
    // Selection 6 is "string", the last type, so exactly one of the string and number fields is
    // enabled.
    event.Enable(m_Type->GetSelection() == 6);
}

void dlg_tag_test_data::OnUpdateNumber(wxUpdateUIEvent& event)
{
    event.Enable(m_Type->GetSelection() != 6);
}
