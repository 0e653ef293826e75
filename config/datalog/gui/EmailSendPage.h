// The e-mail sending page: the SMTP account (email.send), the signature
// (email.Foot) and the receivers (email.to) in the receiver list.
#pragma once

#include <cstdint>
#include <vector>

#include "config/datalog/EmailBlocks.h"
#include "config/gui/WidgetsPage.h"

// Declares the page that edits the e-mail account, signature and receivers. The controls are null
// until CreateControls has built them, set their limits and loaded the blocks. Edits stay in the
// controls and in the receiver vector until Apply writes them.
class EmailToList;
class PasswordTextCtrl;
class wxButton;
class wxStaticBox;
class wxTextCtrl;

namespace EmailSendId {
enum : int { Caption = 5105, Service = 10000, Port = 10001, Name = 10003, Password = 10004, From = 10005,
             Foot = 10037, List = 10041 };
}

class emailsend : public _WidgetsPage
{
public:
    emailsend(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;
    bool _Copy() override;
    bool _Paste() override;
    bool CanPaste() override;

    // Uses the text controls and both boxes, so it can run only after they have been created.
    void SetLimits();
    // Called by Apply before it reads the fields.
    void TrimTexts();

    EmailToList* List() const { return m_list; }
    wxStaticBox* ReceiverBox() const { return m_receiverBox; }
    wxStaticBox* FootBox() const { return m_footBox; }
    const std::vector<_str_eMailTox1>& Receivers() const { return m_ArrayOfEmailTO; }
    // The most characters the footer takes.
    long FootLimit() const { return m_footLimit; }

    void OnApplyClick(wxCommandEvent& event);
    void OnUpdateApply(wxUpdateUIEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnListChanged(wxCommandEvent& event);

private:
    wxButton* m_apply = nullptr;
    wxTextCtrl* m_service = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxTextCtrl* m_name = nullptr;
    PasswordTextCtrl* m_password = nullptr;
    wxTextCtrl* m_from = nullptr;
    wxTextCtrl* m_foot = nullptr;
    wxStaticBox* m_receiverBox = nullptr;
    wxStaticBox* m_footBox = nullptr;
    // Also tells CreateControls and LoadFromDoc whether the page has been built.
    EmailToList* m_list = nullptr;
    // Signed and long to match the text positions it is compared with in OnTextChanged.
    long m_footLimit = 0;
    // Shared with the receiver list, which holds its address and edits it in place.
    std::vector<_str_eMailTox1> m_ArrayOfEmailTO;

    wxDECLARE_EVENT_TABLE();
};
