// The common part of the five cloud broker dialogs: their controls built from
// a table of rows, the record loaded and stored through the platform's rules,
// "Updata" and "SSL/TLS" running the update step, and "Updata" enabled while
// the account fields are filled.
#pragma once

#include <vector>

#include "config/gui/mqtt/MqttBrokerDialog.h"
#include "config/mqtt/MqttCloudForm.h"

class wxButton;
class wxCheckBox;
class wxSpinCtrl;
class wxTextCtrl;

class MqttCloudDialog : public MqttBrokerDialog
{
    wxDECLARE_ABSTRACT_CLASS(MqttCloudDialog);

public:
    // The text fields a cloud dialog may have.
    enum Role {
        ProductId, DeviceName, DeviceKey, RegionId, ServerUrl, Port, ClientId, UserName, Password, PublishTopic,
        CommandTopic, ResponseTopic, ClientCert, ClientKey, RoleCount
    };

    wxTextCtrl* Text(Role role) const { return m_Texts[role]; }
    wxCheckBox* m_Ssl = nullptr;
    wxCheckBox* m_Auth = nullptr;
    wxSpinCtrl* m_KeepAlive = nullptr;
    wxSpinCtrl* m_PublishInterval = nullptr;
    wxSpinCtrl* m_ResponseDelay = nullptr;
    wxButton* m_Update = nullptr;

    bool CanAccept() override;
    bool HasIdentity();
    MqttCloudForm Form() const;
    // The update step on the controls: its warnings logged, the derived fields
    // filled when it succeeds.
    bool RunUpdate();

    void OnUpdateClick(wxCommandEvent& event);
    void OnSslClick(wxCommandEvent& event);
    void OnUpdateIdentity(wxUpdateUIEvent& event);

protected:
    // One cell of a row: a label and its field or spin control, a check box, a
    // button or a gap.
    enum Kind { TextCell, SpinCell, SslBox, AuthBox, UpdateButton, PlainButton, GapCell };
    enum Flags { Secret = 1, ReadOnly = 2, Topic = 4, Grow = 8 };
    struct Cell {
        Kind kind;
        int role; // a Role for text cells, 0 keep-alive / 1 interval / 2 delay for spins
        const char* label;
        int id;
        int width;
        int flags;
    };
    // Cells per line of the row's grid, 0 for one line of cells, -1 for a
    // horizontal line.
    struct Row {
        int columns;
        std::vector<Cell> cells;
    };
    struct Layout {
        const char* boxTitle;
        std::vector<Row> rows;
    };

    MqttCloudDialog();
    virtual Layout DialogLayout() const = 0;
    // The platform's named update step.
    virtual bool UpdateStep() = 0;

    void CreateControls() override;
    void LoadRecord() override;
    bool StoreRecord(wxString* why) override;

    // The ids and widths of the rows every cloud dialog has below its account
    // rows: client id and keep-alive, the authentication row, the topics.
    struct ConnectionRows {
        int clientId, keepAlive, auth, userName, password;
        int publishTopic, publishInterval, commandTopic, responseDelay, responseTopic;
        int clientIdWidth, keepAliveWidth, userNameWidth, passwordWidth;
        int grow; // Grow for fields that fill their cells
    };
    static void AddConnectionRows(Layout& layout, const ConnectionRows& ids);

private:
    void ShowTexts(const MqttCloudForm& form);
    void AddCell(wxSizer* row, const Cell& cell, bool grid);

    wxTextCtrl* m_Texts[RoleCount] = {};
};
