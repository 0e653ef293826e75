/*
 * Edits the settings for sending e-mail, which live in three blocks: the account, the signature
 * and the receivers. LoadFromDoc reads the three before it touches a control, and Apply encodes
 * them before it writes any. The receiver list works directly on m_ArrayOfEmailTO, so Apply
 * encodes that vector as it stands. Copying a page blanks the password in the record, and pasting
 * puts the password stored for this page back in.
 */
#include "config/datalog/gui/EmailSendPage.h"

#include <algorithm>
#include <cstring>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "config/datalog/PageClipRecord.h"
#include "config/datalog/gui/EmailToList.h"
#include "config/datalog/gui/PageCopy.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/PasswordTextCtrl.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

namespace {

// The port is edited as text, so this counts characters and does not limit the port number.
constexpr int kPortChars = 40;
constexpr int kListHeight = 150;

// Characters a text of a `len`-byte model field takes, within `cap`.
int Limit(int len, int cap)
{
    // One byte of the field is kept back. With a cap of 63, a 32-byte field takes 31 characters
    // and a 200-byte field takes 63. A length of 0 gives 0, not -1.
    return std::clamp(len - 1, 0, cap);
}

} // namespace

// Text and choice events are taken from any id, so a new text control marks the page modified
// without an entry of its own. The choice entry receives the receiver list's change notice.
wxBEGIN_EVENT_TABLE(emailsend, _WidgetsPage)
    EVT_UPDATE_UI(wxID_APPLY, emailsend::OnUpdateApply)
    EVT_BUTTON(wxID_APPLY, emailsend::OnApplyClick)
    EVT_TEXT(wxID_ANY, emailsend::OnTextChanged)
    EVT_CHOICE(wxID_ANY, emailsend::OnListChanged)
wxEND_EVENT_TABLE()

emailsend::emailsend(wxWindow* parent, int id, int32_t blockId, int32_t param) : _WidgetsPage(parent, id, nullptr)
{
    InitPage(blockId, param, wxTRANSLATE("emailsend"));
}

_WidgetsPage* emailsend::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new emailsend(parent, id, blockId, param);
}

void emailsend::CreateControls()
{
    // The list pointer marks the page as built, so a repeated call does nothing.
    if (m_list)
        return;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    top->Add(header, 0, wxEXPAND | wxALL, 5);
    header->Add(new wxStaticText(this, EmailSendId::Caption, _("email ..."), wxDefaultPosition, wxSize(FromDIP(510), -1)),
                0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    header->AddStretchSpacer();
    header->Add(new wxBitmapButton(this, wxID_COPY, myXpm_GetBitmap16(MainImage_Copy)), 0, wxALL, 5);
    header->Add(new wxBitmapButton(this, wxID_PASTE, myXpm_GetBitmap16(MainImage_Paste)), 0, wxALL, 5);
    m_apply = new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply"));
    header->Add(m_apply, 0, wxALL, 5);

    auto* account = new wxStaticBoxSizer(wxVERTICAL, this, _("email service and account"));
    top->Add(account, 0, wxEXPAND | wxALL, 5);
    auto* grid = new wxFlexGridSizer(4, 5, 5);
    account->Add(grid, 0, wxALL, 5);
    wxWindow* box = account->GetStaticBox();
    const wxSize entry(FromDIP(220), -1);
    // Adds a label and its field as two cells of the four-column grid, so two pairs fill a row. It
    // returns the field so that creating and storing it fit in one statement.
    auto add = [&](const wxString& label, wxTextCtrl* text) {
        grid->Add(new wxStaticText(box, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(text, 0);
        return text;
    };
    m_service = add(_("Service IP/DNS"), new wxTextCtrl(box, EmailSendId::Service, wxString(), wxDefaultPosition, entry));
    m_name = add(_("User Name"), new wxTextCtrl(box, EmailSendId::Name, wxString(), wxDefaultPosition, entry));
    m_port = add(_("SMTP Port"), new wxTextCtrl(box, EmailSendId::Port, wxString(), wxDefaultPosition, entry));
    // Created apart from the others because add returns a plain wxTextCtrl pointer, while
    // SetLimits needs the PasswordTextCtrl type.
    m_password = new PasswordTextCtrl(box, EmailSendId::Password, wxString(), wxDefaultPosition, entry, wxTE_PASSWORD);
    add(_("Password"), m_password);
    m_from = add(_("Form"), new wxTextCtrl(box, EmailSendId::From, wxString(), wxDefaultPosition, entry));
    m_port->SetMaxLength(kPortChars);

    // The raw text with its %d is a placeholder here and in the signature box. SetLimits replaces
    // both labels with the real numbers.
    auto* receivers = new wxStaticBoxSizer(wxVERTICAL, this, _("Max %d emails to..."));
    m_receiverBox = receivers->GetStaticBox();
    top->Add(receivers, 0, wxEXPAND | wxALL, 5);
    // The list shows and changes the page's own vector, which is still empty at this point and is
    // filled by LoadFromDoc.
    m_list = new EmailToList(&m_ArrayOfEmailTO, m_receiverBox, EmailSendId::List, wxDefaultPosition,
                             wxSize(-1, FromDIP(kListHeight)), wxLC_REPORT);
    receivers->Add(m_list, 0, wxEXPAND | wxALL, 5);

    auto* foot = new wxStaticBoxSizer(wxVERTICAL, this, _("email foot signature block(%d bytes max)."));
    m_footBox = foot->GetStaticBox();
    top->Add(foot, 0, wxEXPAND | wxALL, 5);
    m_foot = new wxTextCtrl(m_footBox, EmailSendId::Foot, wxString(), wxDefaultPosition, FromDIP(wxSize(650, 130)),
                            wxTE_MULTILINE | wxWANTS_CHARS);
    foot->Add(m_foot, 0, wxALL, 5);

    // What a new configuration holds, shown until the blocks are read.
    m_service->ChangeValue(DevParam_DefaultSmtpHost);
    // ChangeValue sends no text event, unlike SetValue, so these defaults do not reach
    // OnTextChanged and mark the page modified.
    m_port->ChangeValue("25");
    m_name->ChangeValue(DevParam_DefaultAccount);
    m_from->ChangeValue(DevParam_DefaultSender);
    m_foot->ChangeValue(DevParam_DefaultFooter);
    // The limits come before the load, so both box labels are right even when the blocks cannot be
    // read.
    SetLimits();
    LoadFromDoc();
}

// Each account text other than the port is held to the smaller of the model's length and the
// block's field, less one byte. A model with longer fields than the block therefore cannot make
// Apply's encoding overflow its field through typing.
void emailsend::SetLimits()
{
    const EmailCfg& email = cfgMachine().email;
    m_service->SetMaxLength(Limit(email.lenService, EmailSendOfs::ServiceBytes - 1));
    m_name->SetMaxLength(Limit(email.lenName, EmailSendOfs::NameBytes - 1));
    const int password = Limit(email.lenPassword, EmailSendOfs::PasswordBytes - 1);
    m_password->SetMaxLength(password);
    // The password control has a typed limit of its own, which is kept equal to its maximum
    // length.
    m_password->SetTypedLimit(static_cast<size_t>(password));
    m_from->SetMaxLength(Limit(email.lenFrom, EmailSendOfs::FromBytes - 1));
    // This is only remembered here. OnTextChanged enforces it, since the multi-line control gets
    // no maximum length.
    m_footLimit = Limit(email.lenFoot, EmailFoot_Bytes - 1);
    m_receiverBox->SetLabel(wxString::Format(_("Max %d emails to..."), ModelCount::ToCount()));
    m_footBox->SetLabel(wxString::Format(_("email foot signature block(%d bytes max)."), static_cast<int>(m_footLimit)));
}

void emailsend::LoadFromDoc()
{
    if (!m_list)
        return;
    const uint32_t flags = m_Flags;
    uint8_t send[EmailSend_Bytes], foot[EmailFoot_Bytes], to[EmailTo_Bytes];
    // The three reads come before any control changes, so one failed read leaves the whole page as
    // it was instead of mixing old and new values.
    if (!LiveBlock_Read(m_BlockId, send) || !LiveBlock_Read(DevBlk::EmailFoot, foot) || !LiveBlock_Read(DevBlk::EmailTo, to))
        return;
    EmailAccount account;
    wxString footer;
    if (!EmailSend_Decode(send, account) || !EmailText_FromField(reinterpret_cast<const char*>(foot), sizeof foot, footer))
        wxLogMessage(_("email: a stored text is not valid CP936 and is shown empty."));
    // When no port text is stored, the port is built from two bytes, low byte first. Bytes 0x4B
    // and 0x02 give 0x024B, shown as 587.
    m_port->ChangeValue(account.port.empty() ? wxString::Format("%u", unsigned(send[EmailSendOfs::Port] |
                                                                            send[EmailSendOfs::Port + 1] << 8))
                                             : account.port);
    m_from->ChangeValue(account.from);
    m_service->ChangeValue(account.service);
    m_name->ChangeValue(account.name);
    m_password->ChangeValue(account.password);
    m_foot->ChangeValue(footer);

    m_ArrayOfEmailTO = EmailTo_Decode(to);
    // Surplus receivers are reported but not cut, so loading and applying a page does not silently
    // lose any.
    if (static_cast<int>(m_ArrayOfEmailTO.size()) > ModelCount::ToCount())
        wxLogMessage(_("email.to: %d receivers stored, the model takes %d; all are shown and kept."),
                     static_cast<int>(m_ArrayOfEmailTO.size()), ModelCount::ToCount());
    // The list does not watch the vector, so it has to be filled again after the vector is
    // replaced.
    m_list->Fill();
    g_PageVetoCount = 0;
    // Restores the state from before the load, so showing stored values does not enable Apply.
    m_Flags = flags;
}

// Removes blanks around the account texts, which easily slip in when an address is pasted. The
// signature is left out because its leading and trailing blanks and line breaks may be wanted.
void emailsend::TrimTexts()
{
    // The braced list needs a single pointer type, so the password control is cast to its base
    // class.
    for (wxTextCtrl* text : {static_cast<wxTextCtrl*>(m_service), m_port, m_name,
                             static_cast<wxTextCtrl*>(m_password), m_from}) {
        wxString value = text->GetValue();
        value.Trim(true).Trim(false);
        // Unchanged fields are not rewritten, so their cursor position stays where it was.
        if (value != text->GetValue())
            text->ChangeValue(value);
    }
}

bool emailsend::Apply()
{
    // Trimming comes first, so the fields on the page show the same text that is encoded.
    TrimTexts();
    EmailAccount account{m_service->GetValue(), m_port->GetValue(), m_name->GetValue(), m_password->GetValue(),
                         m_from->GetValue()};
    uint8_t send[EmailSend_Bytes] = {}, foot[EmailFoot_Bytes] = {}, to[EmailTo_Bytes] = {};
    // A refused account or a signature that does not convert ends Apply here, before the first
    // write, so no block is changed.
    if (EmailSend_Encode(account, send) != EmailRefusal::None)
        return false;
    if (!EmailText_ToField(m_foot->GetValue(), reinterpret_cast<char*>(foot), sizeof foot))
        return false;
    EmailTo_Encode(m_ArrayOfEmailTO, to);
    LiveBlock_Write(m_BlockId, send);
    LiveBlock_Write(DevBlk::EmailFoot, foot);
    return LiveBlock_Write(DevBlk::EmailTo, to);
}

void emailsend::OnApplyClick(wxCommandEvent&)
{
    ApplyButton();
}

void emailsend::OnUpdateApply(wxUpdateUIEvent& event)
{
    // Apply is enabled only while the page has changes flagged as modified.
    event.Enable((m_Flags & WidgetsPage_Modified) != 0);
}

void emailsend::OnTextChanged(wxCommandEvent& event)
{
    // The multi-line footer has no input limit of its own: a longer text is cut
    // once the change that made it is done.
    if (m_foot && event.GetEventObject() == m_foot && m_foot->GetLastPosition() > m_footLimit)
        CallAfter([this] {
            // The length is checked again because the text may have been shortened before this
            // deferred call runs. With a limit of 255 and a length of 260, positions 255 to 260
            // are removed and the first 255 characters stay.
            if (m_foot->GetLastPosition() > m_footLimit)
                m_foot->Remove(m_footLimit, m_foot->GetLastPosition());
        });
    m_Flags |= WidgetsPage_Modified;
    event.Skip();
}

// The list has already changed the shared vector when this arrives, so there is nothing to fetch,
// just the flag to set.
void emailsend::OnListChanged(wxCommandEvent&)
{
    m_Flags |= WidgetsPage_Modified;
}

namespace {

// The password's bytes within the page record's blocks (email.send comes first).
constexpr size_t kPasswordAt = EmailSendOfs::Password;

} // namespace

bool emailsend::_Copy()
{
    PageCopyHooks hooks;
    hooks.afterRead = [](std::string& blocks) {
        // Blanks the password bytes in the blocks read for copying, so the password does not
        // travel with the clipboard record.
        std::fill_n(blocks.begin() + kPasswordAt, EmailSendOfs::PasswordBytes, '\0');
    };
    return PageCopy_Copy(*this, PageClip_EmailFormat, hooks);
}

bool emailsend::CanPaste()
{
    return PageCopy_CanPaste(PageClip_EmailFormat);
}

bool emailsend::_Paste()
{
    PageCopyHooks hooks;
    hooks.quiet = true;
    // The id is copied so that the hook captures a plain value and not the page.
    const uint32_t block = m_BlockId;
    hooks.beforeWrite = [block](std::string& blocks) {
        uint8_t stored[EmailSend_Bytes];
        // A copied record has a blank password, so the one stored for this page is put in its
        // place and a paste does not erase it. The same offset serves both buffers because the
        // account block comes first in the record. If the block cannot be read, the password is
        // left blank.
        if (LiveBlock_Read(block, stored))
            std::memcpy(&blocks[kPasswordAt], stored + kPasswordAt, EmailSendOfs::PasswordBytes);
        else
            std::fill_n(blocks.begin() + kPasswordAt, EmailSendOfs::PasswordBytes, '\0');
    };
    return PageCopy_Paste(*this, PageClip_EmailFormat, hooks);
}
