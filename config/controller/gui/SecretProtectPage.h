// The password protection page (mcu.pwd): the protection level and the
// 8-character password with its confirmation, stored scrambled.
#pragma once

#include "config/controller/gui/ControllerPage.h"

// Forward declarations are enough here because the header holds and returns these controls as
// pointers without using their members.
class PasswordTextCtrl;
class wxCheckBox;
class wxComboBox;
class wxFlexGridSizer;
class wxStaticBitmap;

namespace SecretProtectId {
// The values are written out because wxWidgets event tables match a control to its handler by id,
// so they must stay distinct within the page.
enum : int { Level = 10137, Password = 10138, Confirm = 10139, ShowPassword = 10140 };
}

class SecretProtect : public ControllerPage
{
public:
    SecretProtect(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;

    void OnLevelSelected(wxCommandEvent& event);
    void OnPasswordText(wxCommandEvent& event);
    void OnShowPasswordClick(wxCommandEvent& event);
    void OnApplyClick(wxCommandEvent& event);
    // wxWidgets sends update-UI events repeatedly, mostly from idle time, so this handler has to
    // be cheap and give the same result when run again.
    void OnUpdatePassword(wxUpdateUIEvent& event);

    void SetProtectOn(bool on);
    void CheckPassword();
    void CheckConfirm();

    // Marks: 0 the tick, 1 the cross.
    int PasswordMark() const { return m_passwordMark; }
    int ConfirmMark() const { return m_confirmMark; }
    wxComboBox* LevelList() const { return m_level; }
    PasswordTextCtrl* PasswordField() const { return m_password; }
    PasswordTextCtrl* ConfirmField() const { return m_confirm; }
    wxCheckBox* ShowBox() const { return m_show; }

private:
    // The mark is taken by reference, so one routine can serve both the password pair and the
    // confirmation pair of bitmap and number.
    void ShowMark(wxStaticBitmap* bitmap, int& mark, bool valid);
    PasswordTextCtrl* Replace(PasswordTextCtrl* old, int id, bool shown);

    // Plain pointers suit child windows, which wxWidgets destroys with their parent. They are null
    // until assigned, and the accessors above pass that null on.
    wxComboBox* m_level = nullptr;
    wxFlexGridSizer* m_grid = nullptr;
    PasswordTextCtrl* m_password = nullptr;
    wxStaticBitmap* m_passwordBitmap = nullptr;
    PasswordTextCtrl* m_confirm = nullptr;
    wxStaticBitmap* m_confirmBitmap = nullptr;
    wxCheckBox* m_show = nullptr;
    wxButton* m_apply = nullptr;
    int m_passwordMark = 0;
    int m_confirmMark = 0;
    bool m_protectOn = false;
    bool m_passwordValid = false;
    bool m_inputValid = true;

    wxDECLARE_EVENT_TABLE();
};
