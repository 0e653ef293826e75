/*
 * Builds the page that edits the protection level and its password. The level list switches two
 * password fields on or off through SetProtectOn, and CheckPassword and CheckConfirm judge the
 * fields, show a mark beside each and leave the verdict in m_inputValid. OnApplyClick refuses to
 * go on while that verdict is false; otherwise Apply encodes level and password, writes the block
 * and refills the compiler's parameter head. LoadFromDoc fills the same controls from the stored
 * block and runs the same checks. Order matters between the checks: the second uses the result of
 * the first.
 */
#include "config/controller/gui/SecretProtectPage.h"

#include <new>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "config/controller/ProtectBlocks.h"
#include "ladder/compiler/ParamHead.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/PasswordTextCtrl.h"
#include "support/resources/ImageSets.h"

namespace {

constexpr int FieldWidth = 150;
constexpr int PasswordChars = 8;

// Scales the picture to 16 by 16 in device-independent pixels, so the mark keeps its apparent size
// on high-density displays.
wxBitmap Mark(wxWindow* window, int index)
{
    wxImage image(myXpm_TwoState(index));
    const wxSize size = window->FromDIP(wxSize(16, 16));
    return wxBitmap(image.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
}

} // namespace

wxBEGIN_EVENT_TABLE(SecretProtect, ControllerPage)
    EVT_COMBOBOX(wxID_ANY, SecretProtect::OnLevelSelected)
    EVT_TEXT(wxID_ANY, SecretProtect::OnPasswordText)
    EVT_CHECKBOX(SecretProtectId::ShowPassword, SecretProtect::OnShowPasswordClick)
    EVT_UPDATE_UI(wxID_APPLY, SecretProtect::OnUpdateApply)
    EVT_BUTTON(wxID_APPLY, SecretProtect::OnApplyClick)
    EVT_UPDATE_UI(SecretProtectId::Password, SecretProtect::OnUpdatePassword)
    EVT_UPDATE_UI(SecretProtectId::Confirm, SecretProtect::OnUpdatePassword)
wxEND_EVENT_TABLE()

SecretProtect::SecretProtect(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : ControllerPage(parent, id, blockId, param, wxTRANSLATE("SecretProtect"))
{
}

_WidgetsPage* SecretProtect::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new (std::nothrow) SecretProtect(parent, id, blockId, param);
}

void SecretProtect::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* intro = new wxStaticText(this, wxID_STATIC,
                                   _("Secret Protect, you can setup password to protect you secret data. it has three "
                                     "level protect, level_1 is no protect; level_2 is protect param read, but can "
                                     "read run state; level_3 is all prohibit."));
    intro->Wrap(FromDIP(450));
    top->Add(intro, 0, wxALL, 5);

    auto* levelRow = new wxBoxSizer(wxHORIZONTAL);
    levelRow->Add(new wxStaticText(this, wxID_STATIC, _("Secret Protect Level:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString levels;
    levels.Add(_("Level 1 (No protect)"));
    levels.Add(_("Level 2 (Partial Protect)"));
    levels.Add(_("Level 3 (Max Protect)"));
    m_level = new wxComboBox(this, SecretProtectId::Level, wxEmptyString, wxDefaultPosition,
                             FromDIP(wxSize(250, -1)), levels, wxCB_READONLY);
    levelRow->Add(m_level, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    levelRow->Add(FromDIP(16), FromDIP(5));
    m_apply = new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply"));
    levelRow->Add(m_apply, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(levelRow);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);

    m_grid = new wxFlexGridSizer(3);
    m_grid->Add(new wxStaticText(this, wxID_STATIC, _("Enter a password")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // With no old field, Replace adds the new one to the grid's next free cell, so this call must
    // stay between the label and the bitmap.
    m_password = Replace(nullptr, SecretProtectId::Password, false);
    m_passwordBitmap = new wxStaticBitmap(this, wxID_STATIC, wxNullBitmap, wxDefaultPosition, FromDIP(wxSize(16, 16)));
    m_grid->Add(m_passwordBitmap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_grid->Add(new wxStaticText(this, wxID_STATIC, _("Confirm password")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_confirm = Replace(nullptr, SecretProtectId::Confirm, false);
    m_confirmBitmap = new wxStaticBitmap(this, wxID_STATIC, wxNullBitmap, wxDefaultPosition, FromDIP(wxSize(16, 16)));
    m_grid->Add(m_confirmBitmap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(m_grid);

    auto* showRow = new wxBoxSizer(wxHORIZONTAL);
    m_show = new wxCheckBox(this, SecretProtectId::ShowPassword, _("show password"));
    showRow->Add(m_show, 0, wxALL, 5);
    showRow->Add(FromDIP(200), FromDIP(5));
    top->Add(showRow);
    SetSizer(top);

    m_level->SetSelection(0);
    m_show->SetValue(false);
    SetProtectOn(false);
    LoadFromDoc();
}

// Makes a password field, either as a first one or in place of old, whose text and enabled state
// it takes over. The masking style is given at creation, so showing or hiding the text needs a new
// control. The old field is destroyed, so the caller must store the returned pointer over its own.
PasswordTextCtrl* SecretProtect::Replace(PasswordTextCtrl* old, int id, bool shown)
{
    const wxString text = old ? old->GetValue() : wxString();
    auto* field = new PasswordTextCtrl(this, id, text, wxDefaultPosition, FromDIP(wxSize(FieldWidth, -1)),
                                       shown ? 0 : wxTE_PASSWORD);
    field->SetMaxLength(PasswordChars);
    if (!old) {
        m_grid->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    }
    field->Enable(old->IsEnabled());
    // The new field takes over the grid cell and the place in the tab order while old still
    // exists; both steps need it, so Destroy comes last.
    m_grid->Replace(old, field);
    field->MoveAfterInTabOrder(old);
    old->Destroy();
    return field;
}

void SecretProtect::ShowMark(wxStaticBitmap* bitmap, int& mark, bool valid)
{
    // Mark 0 is the picture for valid, 1 the one for not valid.
    mark = valid ? 0 : 1;
    bitmap->SetBitmap(Mark(this, mark));
}

void SecretProtect::CheckPassword()
{
    if (!m_protectOn) {
        ShowMark(m_passwordBitmap, m_passwordMark, true);
        return;
    }
    // Exactly eight characters are required. The field's maximum length stops longer input, so in
    // practice this catches shorter input.
    m_passwordValid = m_password->GetValue().length() == PasswordChars;
    ShowMark(m_passwordBitmap, m_passwordMark, m_passwordValid);
}

void SecretProtect::CheckConfirm()
{
    if (!m_protectOn)
        m_inputValid = true;
    else
        m_inputValid = m_passwordValid && m_password->GetValue() == m_confirm->GetValue();
    ShowMark(m_confirmBitmap, m_confirmMark, m_inputValid);
}

void SecretProtect::SetProtectOn(bool on)
{
    m_protectOn = on;
    m_password->Enable(on);
    m_confirm->Enable(on);
    if (!on) {
        // ChangeValue, unlike SetValue, sends no text event, so emptying the fields does not run
        // OnPasswordText.
        m_password->ChangeValue(wxString());
        m_confirm->ChangeValue(wxString());
    }
    CheckPassword();
    CheckConfirm();
}

void SecretProtect::LoadFromDoc()
{
    uint8_t block[PasswordBlockBytes] = {};
    if (!m_level || !ReadBlock(block))
        return;
    Reload([&] {
        PasswordValues v = PasswordBlock_Read(block);
        std::fill(std::begin(block), std::end(block), 0);
        m_password->ChangeValue(v.password);
        m_confirm->ChangeValue(v.password);
        v.password.clear();
        // A level the list does not offer selects none: the fields stay open and
        // Apply waits for a choice.
        m_protectOn = v.level != 0;
        // The stored level is the list index, so 0 is the entry "Level 1" and needs no password.
        // Both checks run after the fields are filled and m_protectOn is set, since they read
        // both.
        m_level->SetSelection(v.level < PasswordLevels ? v.level : wxNOT_FOUND);
        m_password->Enable(m_protectOn);
        m_confirm->Enable(m_protectOn);
        CheckPassword();
        CheckConfirm();
    });
}

bool SecretProtect::Apply()
{
    const int level = m_level ? m_level->GetSelection() : wxNOT_FOUND;
    // Covers both a page whose controls are not built yet and a list without a selection.
    if (level < 0 || level >= PasswordLevels)
        return false;
    uint8_t block[PasswordBlockBytes];
    // The block writer can refuse the level and password; nothing is then written and the
    // parameter head is left alone.
    if (!PasswordBlock_Write(level, m_password->GetValue(), block))
        return false;
    const bool written = WriteBlock(block);
    std::fill(std::begin(block), std::end(block), 0);
    compile_FillDevParamHead();
    return written;
}

void SecretProtect::OnLevelSelected(wxCommandEvent& event)
{
    SetModified(true);
    // Index 0 switches protection off, which also empties both fields; a higher index opens them.
    if (event.GetEventObject() == m_level)
        SetProtectOn(m_level->GetSelection() > 0);
}

void SecretProtect::OnPasswordText(wxCommandEvent& event)
{
    SetModified(true);
    // The table entry takes text events from any id, so the sender decides what to check. A change
    // to the password affects both marks, a change to the confirmation just the second.
    if (event.GetEventObject() == m_password)
        CheckPassword();
    if (event.GetEventObject() == m_password || event.GetEventObject() == m_confirm)
        CheckConfirm();
    event.Skip();
}

void SecretProtect::OnShowPasswordClick(wxCommandEvent&)
{
    // Creating the new fields may change the page's flags, for instance through a text event, so
    // they are put back afterwards: toggling the display is not an edit.
    const uint32_t flags = m_Flags;
    const bool shown = m_show->GetValue();
    m_password = Replace(m_password, SecretProtectId::Password, shown);
    m_confirm = Replace(m_confirm, SecretProtectId::Confirm, shown);
    m_Flags = flags;
    m_grid->Layout();
    Layout();
}

void SecretProtect::OnApplyClick(wxCommandEvent& event)
{
    // This test stands in the button handler and not in Apply, so the warning appears on a click.
    // Skipping the event passes it on to further handlers when nothing was applied.
    if (!m_inputValid) {
        wxLogWarning(_("One of the parameters of the current page is not configured correctly, please check!"));
        event.Skip();
        return;
    }
    if (!ApplyButton())
        event.Skip();
}

void SecretProtect::OnUpdatePassword(wxUpdateUIEvent& event)
{
    // With no selection the index is -1, so the fields stay open, in agreement with what
    // LoadFromDoc sets up for a level the list lacks.
    event.Enable(m_level && m_level->GetSelection() != 0);
}
