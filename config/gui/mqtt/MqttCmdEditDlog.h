// The publish command edit dialog: poll time and tag names, typed or picked
// in the list of the device's tags, names the table lacks in a red line, and
// the JSON preview of the command.
#pragma once

#include <wx/colour.h>

#include "config/mqtt/MqttBlock.h"
#include "support/gui/DialogBase.h"

class wxListCtrl;
class wxListEvent;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

class MqttCmdEditDlog : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(MqttCmdEditDlog);
    wxDECLARE_EVENT_TABLE();

public:
    enum {
        ID_JSON_VIEW = 10001, ID_CLEAR_NO_DEFINE = 10002, ID_CLEAR_ALL = 10003, ID_LIST = 10004,
        ID_TAGS = 10213, ID_NAME = 10214
    };
    static constexpr long kStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

    MqttCmdEditDlog() { Init(); }
    bool Create(_MqttCmdStd* command, wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle);

    // The rows' check marks from the tag text, and the tag text from them.
    void SyncListFromText();
    void SyncTextFromList();
    // Toggles a row as a click on its box does.
    void ToggleRow(long row);
    const wxString& Undefined() const { return m_Undefined; }

    wxTextCtrl* m_Name;
    wxSpinCtrl* m_PollTime;
    wxTextCtrl* m_Tags;
    wxListCtrl* m_List;
    wxStaticText* m_Message;
    wxColour m_DefaultColour;
    wxColour m_CheckedColour;

private:
    void Init();
    // MqttCmdEditDlogControls.cpp
    void CreateControls();
    void RowChanged(long row, bool checked);
    void OnTagsChanged(wxCommandEvent& event);
    void OnItemChecked(wxListEvent& event);
    void OnItemToggle(wxListEvent& event);
    void OnJsonView(wxCommandEvent& event);
    void OnClearNoDefine(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnUpdateClearNoDefine(wxUpdateUIEvent& event);
    void OnUpdateClearAll(wxUpdateUIEvent& event);

    _MqttCmdStd* m_Command;
    wxString m_Undefined;
    bool m_Syncing = false;
};
