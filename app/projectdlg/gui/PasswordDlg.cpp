/*
 * Runs the two password entries and their marks. A text event from either field reaches
 * OnTextChanged, which checks the first entry before the repeat because the second result builds
 * on the first. The results stay in two flags, and OK looks at the repeat flag alone. Switching
 * between clear and masked text builds the first field anew, so m_first changes while the dialog
 * is open and a pointer taken from FirstField must not be kept across the switch. The fields exist
 * only once Create has built them.
 */
#include "app/projectdlg/gui/PasswordDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "app/projectdlg/ProjectDialogRules.h"
#include "support/gui/PasswordTextCtrl.h"
#include "support/resources/ImageSets.h"
#include "support/gui/FitSize.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPasswordDlg, DialogBase);

// Text events are taken from any id because the first field made by ShowPassword no longer has
// ID_FirstPassword; OnTextChanged tells the fields apart by object.
wxBEGIN_EVENT_TABLE(CPasswordDlg, DialogBase)
    EVT_CHECKBOX(CPasswordDlg::ID_ShowPassword, CPasswordDlg::OnShowPasswordClick)
    EVT_BUTTON(wxID_OK, CPasswordDlg::OnOkClick)
    EVT_TEXT(wxID_ANY, CPasswordDlg::OnTextChanged)
wxEND_EVENT_TABLE()

wxBitmap PasswordStateBitmap(int state)
{
    if (state == static_cast<int>(PasswordMark::Tick))
        return wxBitmap(myXpm_Password(PasswordImage_Tick));
    if (state == static_cast<int>(PasswordMark::Cross))
        return wxBitmap(myXpm_Password(PasswordImage_Cross));
    return wxBitmap();
}

CPasswordDlg::CPasswordDlg()
{
    Init();
}

CPasswordDlg::CPasswordDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CPasswordDlg::Init()
{
    m_first = nullptr;
    m_firstMark = nullptr;
    m_repeatLabel = nullptr;
    m_repeat = nullptr;
    m_repeatMark = nullptr;
    m_show = nullptr;
    // With both flags false, OK has no effect until SetPassword or a text event has set the repeat
    // flag.
    m_firstAccepted = false;
    m_repeatAccepted = false;
}

bool CPasswordDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    return CreateFromSizer(parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CPasswordDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* box = new wxStaticBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    auto* boxSizer = new wxStaticBoxSizer(box, wxHORIZONTAL);
    top->Add(boxSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* grid = new wxFlexGridSizer(3, 0, 0);
    boxSizer->Add(grid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* firstLabel = new wxStaticText(box, wxID_STATIC, _("Input password"), wxDefaultPosition, wxDefaultSize, 0,
                                        "staticText");
    grid->Add(firstLabel, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_first = new PasswordTextCtrl(box, ID_FirstPassword, wxString(), wxDefaultPosition, wxSize(180, -1),
                                   wxTE_PASSWORD, wxDefaultValidator, "text");
    m_first->SetTypedLimit(Password_TypedLimit);
    grid->Add(m_first, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The marks take at least the size of the pictures they show.
    const wxSize markSize = PasswordStateBitmap(static_cast<int>(PasswordMark::Tick)).GetSize();
    // No mark shows until a text event runs the checks; the empty bitmap needs the explicit size
    // to reserve its place.
    m_firstMark = new wxStaticBitmap(box, wxID_STATIC, wxNullBitmap, wxDefaultPosition, markSize, 0,
                                     "staticBitmap");
    grid->Add(m_firstMark, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_repeatLabel = new wxStaticText(box, wxID_STATIC, _("Repeter password"), wxDefaultPosition, wxDefaultSize, 0,
                                     "staticText");
    grid->Add(m_repeatLabel, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_repeat = new PasswordTextCtrl(box, ID_RepeatPassword, wxString(), wxDefaultPosition, wxSize(180, -1),
                                    wxTE_PASSWORD, wxDefaultValidator, "text");
    m_repeat->SetTypedLimit(Password_TypedLimit);
    grid->Add(m_repeat, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_repeatMark = new wxStaticBitmap(box, wxID_STATIC, wxNullBitmap, wxDefaultPosition, markSize, 0,
                                      "staticBitmap");
    GrowToBestSize({m_firstMark, m_repeatMark});
    grid->Add(m_repeatMark, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_show = new wxCheckBox(this, ID_ShowPassword, _("Show Password"), wxDefaultPosition, wxDefaultSize,
                            wxALIGN_RIGHT, wxDefaultValidator, "check");
    top->Add(m_show, 0, wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    AddOkCancel(buttons, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// SetValue sends text events, so the checks run in between: after the first call the repeat still
// holds its old text and may be marked wrong until the second call. The flags are set last,
// because those checks would overwrite them, and they become true whatever the length of the text.
void CPasswordDlg::SetPassword(const wxString& text)
{
    m_first->SetValue(text);
    m_repeat->SetValue(text);
    m_firstAccepted = true;
    m_repeatAccepted = true;
}

wxString CPasswordDlg::GetPassword() const
{
    return m_first->GetValue();
}

void CPasswordDlg::CheckFirst()
{
    m_firstAccepted = Password_FirstAccepted(m_first->GetValue());
    m_firstMark->SetBitmap(PasswordStateBitmap(static_cast<int>(m_firstAccepted ? PasswordMark::Tick
                                                                                 : PasswordMark::Cross)));
}

// Reads the flag that CheckFirst leaves, so it must run after it when the first field has changed.
// With "abc" in both fields the repeat has a tick; adding a "d" to the first turns the repeat's
// mark to a cross, while the first keeps its tick.
void CPasswordDlg::CheckRepeat()
{
    m_repeatAccepted = Password_RepeatAccepted(m_firstAccepted, m_first->GetValue(), m_repeat->GetValue());
    m_repeatMark->SetBitmap(PasswordStateBitmap(static_cast<int>(m_repeatAccepted ? PasswordMark::Tick
                                                                                   : PasswordMark::Cross)));
}

void CPasswordDlg::OnTextChanged(wxCommandEvent& event)
{
    // Without the null test, an event with no source would match a field pointer that is still
    // null.
    const wxObject* source = event.GetEventObject();
    if (source && source == m_first)
        CheckFirst();
    if (source && (source == m_first || source == m_repeat))
        CheckRepeat();
    // Skipping lets further handlers see the text event too.
    event.Skip();
}

void CPasswordDlg::ShowPassword(bool show)
{
    m_repeatLabel->Show(!show);
    m_repeatMark->Show(!show);
    m_repeat->Show(!show);

    // A text control cannot switch its masking: the first field is made again.
    PasswordTextCtrl* old = m_first;
    // The new field takes its parent from the old one, so it stays inside the group box. Its
    // position is provisional until Layout runs.
    auto* field = new PasswordTextCtrl(old->GetParent(), wxID_ANY, wxString(), old->GetPosition(), wxSize(180, -1),
                                       show ? 0 : wxTE_PASSWORD, wxDefaultValidator, "text");
    // ChangeValue sends no event; the text is the same, so flags and marks stay valid.
    field->ChangeValue(old->GetValue());
    field->SetTypedLimit(Password_ShownLimit);
    // The old field must live until the sizer slot and the tab order are handed over, since both
    // are found through it. m_first is moved to the new field before the old one is destroyed, so
    // it does not point to a dead window.
    if (wxSizer* sizer = old->GetContainingSizer())
        sizer->Replace(old, field);
    field->MoveAfterInTabOrder(old);
    m_first = field;
    old->Destroy();
    Layout();

    // Edits made in clear text did not reach the hidden repeat. Copying with SetValue brings it
    // level and, through the text event, renews its flag and mark.
    if (!show)
        m_repeat->SetValue(m_first->GetValue());
}

void CPasswordDlg::OnShowPasswordClick(wxCommandEvent& event)
{
    if (event.GetEventObject() != m_show) {
        event.Skip();
        return;
    }
    ShowPassword(m_show->IsChecked());
}

void CPasswordDlg::OnOkClick(wxCommandEvent& event)
{
    // In clear text the repeat is hidden, so the first entry confirms itself. The copy must come
    // before the flag is tested: its text event runs CheckRepeat, which still refuses a first
    // entry that is too long. Without Skip the base dialog does not see the click and stays open.
    if (m_show->IsChecked())
        m_repeat->SetValue(m_first->GetValue());
    // Only a confirmed entry ends the dialog; the marks show why not.
    if (m_repeatAccepted)
        event.Skip();
}
