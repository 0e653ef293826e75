/*
 * Shows the project properties and collects the edited ones; the text fields hold the values, and
 * nothing is written to a project here. The expected order is Create, the setters, the dialog's
 * run, then the getters, since setters and getters use the field pointers unchecked. The extra
 * text and the kept block have no field of their own: the first is handed back as it came, the
 * second counts in the size check that OK makes.
 */
#include "app/projectdlg/gui/PropertiesDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/projectdlg/ProjectDialogRules.h"
#include "support/host/Host.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPropertiesDlg, DialogBase);

wxBEGIN_EVENT_TABLE(CPropertiesDlg, DialogBase)
    EVT_BUTTON(wxID_OK, CPropertiesDlg::OnOkClick)
wxEND_EVENT_TABLE()

CPropertiesDlg::CPropertiesDlg()
{
    Init();
}

CPropertiesDlg::CPropertiesDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CPropertiesDlg::Init()
{
    // Null until CreateControls has run; calling a setter such as SetVersion earlier would go
    // through a null pointer.
    m_location = m_createdOn = m_lastSaved = nullptr;
    m_version = m_author = m_company = m_comment = nullptr;
}

bool CPropertiesDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style)
{
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CPropertiesDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    // Rows and columns count from 0: the six single-line rows take 0 to 5, so row 6 is the
    // comment, which gets any spare height of the grid.
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(6);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Each row carries the address of the member that is to hold its control, so the loop below
    // both builds the field and fills the member. The order of the table is the order on screen.
    struct Row {
        const char* label;
        int id;
        wxTextCtrl** field;
        bool editable;
    };
    // wxTRANSLATE only marks a label for the message catalogue; the loop translates it when the
    // dialog is built, in the language then set.
    const Row rows[] = {
        {wxTRANSLATE("Project Location:"), ID_Location, &m_location, false},
        {wxTRANSLATE("Created on:"), ID_CreatedOn, &m_createdOn, false},
        {wxTRANSLATE("Last saved:"), ID_LastSaved, &m_lastSaved, false},
        {wxTRANSLATE("Version:"), ID_Version, &m_version, true},
        {wxTRANSLATE("Author:"), ID_Author, &m_author, true},
        {wxTRANSLATE("Company:"), ID_Company, &m_company, true},
    };
    for (const Row& row : rows) {
        grid->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(row.label), wxDefaultPosition,
                                   wxDefaultSize, 0, "staticText"),
                  0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* field = new wxTextCtrl(this, row.id, wxString(), wxDefaultPosition, wxSize(380, -1), 0,
                                     wxDefaultValidator, "text");
        // A disabled field still shows what its setter writes, but the user cannot change it.
        field->Enable(row.editable);
        grid->Add(field, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        *row.field = field;
    }
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Cmment:"), wxDefaultPosition, wxDefaultSize, 0, "staticText"),
              0, wxALIGN_RIGHT | wxALIGN_TOP | wxALL, 5);
    m_comment = new wxTextCtrl(this, ID_Comment, wxString(), wxDefaultPosition, wxSize(-1, 200), wxTE_MULTILINE,
                               wxDefaultValidator, "text");
    grid->Add(m_comment, 1, wxGROW | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, "staticLine"), 0,
             wxGROW | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    AddOkCancel(buttons, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

wxTextCtrl* CPropertiesDlg::Field(int id) const
{
    // Gives null for an id that no child has, and also for one whose window is not a text control.
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

void CPropertiesDlg::SetLocation(const wxString& path)
{
    // ChangeValue, used by the setters here, sends no text event, unlike SetValue.
    m_location->ChangeValue(path);
}

void CPropertiesDlg::SetCreatedOn(int64_t seconds)
{
    // The field gets finished text that is never read back, so the time itself stays with the
    // caller.
    m_createdOn->ChangeValue(ProjectTime_Text(seconds));
}

void CPropertiesDlg::SetLastSaved(int64_t seconds)
{
    m_lastSaved->ChangeValue(ProjectTime_LastSavedText(seconds));
}

void CPropertiesDlg::SetVersion(const wxString& text)
{
    m_version->ChangeValue(text);
}

void CPropertiesDlg::SetAuthor(const wxString& text)
{
    m_author->ChangeValue(text);
}

void CPropertiesDlg::SetCompany(const wxString& text)
{
    m_company->ChangeValue(text);
}

// Expects the comment without its RAM-resource block. A block left in the text would be counted
// twice by OnOkClick, and its marker would be broken up by GetComment.
void CPropertiesDlg::SetComment(const wxString& text)
{
    m_comment->ChangeValue(text);
}

wxString CPropertiesDlg::GetVersion() const
{
    return m_version->GetValue();
}

wxString CPropertiesDlg::GetAuthor() const
{
    return m_author->GetValue();
}

wxString CPropertiesDlg::GetCompany() const
{
    return m_company->GetValue();
}

wxString CPropertiesDlg::GetComment() const
{
    // The marker is broken up on reading, so the field keeps showing what was typed. OnOkClick
    // measures this same result, so the size checked is the size the caller receives.
    return ProjectComment_Neutralised(m_comment->GetValue());
}

void CPropertiesDlg::OnOkClick(wxCommandEvent& event)
{
    // The stored block is never cut: a comment that does not fit beside it is refused.
    const int over = ProjectComment_BytesOver(GetComment(), m_keptBlock);
    // A negative result means a character without a CP936 form, not a size, and gets its own
    // message. Otherwise the number is the excess: a comment of 600 bytes beside a block of 450 is
    // 27 over.
    if (over < 0) {
        Host().Message(_("The comment holds a character that the project file cannot store."),
                       _("Project Properties"), IHost::StyleOk | IHost::IconWarning);
        return;
    }
    if (over > 0) {
        Host().Message(ProjectComment_TooLongText(over), _("Project Properties"),
                       IHost::StyleOk | IHost::IconWarning);
        return;
    }
    // Reached only when the comment fits. The returns above leave the click unskipped, so the
    // dialog stays open with its entries intact.
    event.Skip();
}
