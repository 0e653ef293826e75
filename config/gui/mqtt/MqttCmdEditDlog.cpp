/*
 * Keeps two views of one tag list in step: the text in m_Tags and the check marks in m_List.
 * Typing leads through SyncListFromText to the marks, the red message and m_Undefined; ticking,
 * activating a row or a clear button leads through SyncTextFromList back to the text. Neither
 * view's update restarts the other, because the text is replaced with ChangeValue, which sends no
 * text event, and m_Syncing mutes check events raised by code. The caller's command is read in
 * Create and written only in OnOk, so leaving by Cancel keeps it as it was.
 */
#include "config/gui/mqtt/MqttCmdEditDlog.h"

#include <vector>

#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "config/doc/blocks/TagArea.h"
#include "config/gui/benches/DlgTxtView.h"
#include "config/gui/tagedit/TagListAccess.h"
#include "config/mqtt/MqttCmdForm.h"
#include "config/tagjson/TagJsonPreview.h"
#include "support/host/Host.h"

wxIMPLEMENT_DYNAMIC_CLASS(MqttCmdEditDlog, DialogBase);

wxBEGIN_EVENT_TABLE(MqttCmdEditDlog, DialogBase)
    EVT_TEXT(MqttCmdEditDlog::ID_TAGS, MqttCmdEditDlog::OnTagsChanged)
    EVT_LIST_ITEM_CHECKED(MqttCmdEditDlog::ID_LIST, MqttCmdEditDlog::OnItemChecked)
    EVT_LIST_ITEM_UNCHECKED(MqttCmdEditDlog::ID_LIST, MqttCmdEditDlog::OnItemChecked)
    EVT_LIST_ITEM_ACTIVATED(MqttCmdEditDlog::ID_LIST, MqttCmdEditDlog::OnItemToggle)
    EVT_BUTTON(MqttCmdEditDlog::ID_JSON_VIEW, MqttCmdEditDlog::OnJsonView)
    EVT_BUTTON(MqttCmdEditDlog::ID_CLEAR_NO_DEFINE, MqttCmdEditDlog::OnClearNoDefine)
    EVT_BUTTON(MqttCmdEditDlog::ID_CLEAR_ALL, MqttCmdEditDlog::OnClearAll)
    EVT_BUTTON(wxID_OK, MqttCmdEditDlog::OnOk)
    EVT_UPDATE_UI(MqttCmdEditDlog::ID_CLEAR_NO_DEFINE, MqttCmdEditDlog::OnUpdateClearNoDefine)
    EVT_UPDATE_UI(MqttCmdEditDlog::ID_CLEAR_ALL, MqttCmdEditDlog::OnUpdateClearAll)
wxEND_EVENT_TABLE()

namespace {

// Label r belongs to row r; the callers match the check flags to the rows by this position.
wxArrayString RowLabels(wxListCtrl* list)
{
    wxArrayString labels;
    for (long r = 0; r < list->GetItemCount(); ++r)
        labels.Add(list->GetItemText(r, 0));
    return labels;
}

} // namespace

void MqttCmdEditDlog::Init()
{
    // The default constructor runs before Create builds the controls, so the pointers stay null in
    // between.
    m_Name = nullptr;
    m_PollTime = nullptr;
    m_Tags = nullptr;
    m_List = nullptr;
    m_Message = nullptr;
    m_Command = nullptr;
}

bool MqttCmdEditDlog::Create(_MqttCmdStd* command, wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style)
{
    // The pointer is borrowed and written through in OnOk, so the command must outlive the
    // dialog's run. Null is allowed: the dialog then starts at 10 seconds and stores nothing.
    m_Command = command;
    return CreateFromSizer(parent, id, title, pos, size, style, [&] {
        CreateControls();
        // Taken before a row is coloured, so that unticking can restore it; black stands in when
        // the control reports no valid colour.
        m_DefaultColour = m_List->GetTextColour();
        if (!m_DefaultColour.IsOk())
            m_DefaultColour = *wxBLACK;
        m_CheckedColour = wxColour(128, 128, 255);
        m_Message->SetForegroundColour(*wxRED);
        m_List->EnableCheckBoxes(true);
        // The rows must exist before SyncListFromText, which only marks rows already there.
        TagList_FillListCtrl(m_List);
        if (command) {
            m_PollTime->SetValue(command->PollTime);
            m_Tags->ChangeValue(command->Tags);
            SyncListFromText();
        } else {
            m_PollTime->SetValue(10);
        }
    });
}

void MqttCmdEditDlog::SyncListFromText()
{
    // CheckItem can raise check events; without the flag, OnItemChecked would rewrite the text the
    // user is still typing.
    m_Syncing = true;
    const MqttTagChecks checks = MqttCmd_ChecksOfText(m_Tags->GetValue(), RowLabels(m_List));
    for (long r = 0; r < m_List->GetItemCount(); ++r) {
        const bool on = checks.checked[static_cast<size_t>(r)];
        m_List->CheckItem(r, on);
        m_List->SetItemTextColour(r, on ? m_CheckedColour : m_DefaultColour);
    }
    // Names without a row have no check mark to hold them, so they are kept here for
    // SyncTextFromList to pass on with the ticked rows.
    m_Undefined = checks.undefined;
    m_Message->SetLabel(checks.message);
    m_Syncing = false;
}

void MqttCmdEditDlog::SyncTextFromList()
{
    std::vector<bool> checked;
    for (long r = 0; r < m_List->GetItemCount(); ++r)
        checked.push_back(m_List->IsItemChecked(r));
    m_Tags->ChangeValue(MqttCmd_TextOfChecks(RowLabels(m_List), checked, m_Undefined));
}

void MqttCmdEditDlog::RowChanged(long row, bool checked)
{
    m_List->SetItemTextColour(row, checked ? m_CheckedColour : m_DefaultColour);
    SyncTextFromList();
}

void MqttCmdEditDlog::ToggleRow(long row)
{
    if (row < 0 || row >= m_List->GetItemCount())
        return;
    const bool on = !m_List->IsItemChecked(row);
    m_Syncing = true; // the box's own event, where the control sends one, is this change
    m_List->CheckItem(row, on);
    m_Syncing = false;
    // Called directly because the box's event was muted, so the text is rewritten once whether or
    // not the control sends one.
    RowChanged(row, on);
}

void MqttCmdEditDlog::OnTagsChanged(wxCommandEvent&)
{
    SyncListFromText();
}

void MqttCmdEditDlog::OnItemChecked(wxListEvent& event)
{
    if (m_Syncing)
        return;
    // One handler serves both check events, so the event type tells the new state.
    RowChanged(event.GetIndex(), event.GetEventType() == wxEVT_LIST_ITEM_CHECKED);
}

void MqttCmdEditDlog::OnItemToggle(wxListEvent& event)
{
    ToggleRow(event.GetIndex());
}

void MqttCmdEditDlog::OnClearAll(wxCommandEvent&)
{
    m_Syncing = true;
    // Must be emptied before SyncTextFromList, which would otherwise hand the undefined names on
    // to the new text.
    m_Undefined.clear();
    m_Message->SetLabel(wxString());
    for (long r = 0; r < m_List->GetItemCount(); ++r) {
        m_List->CheckItem(r, false);
        m_List->SetItemTextColour(r, m_DefaultColour);
    }
    m_Syncing = false;
    SyncTextFromList();
}

void MqttCmdEditDlog::OnClearNoDefine(wxCommandEvent&)
{
    // The ticks are left alone, so the rebuilt text comes from the ticked rows alone.
    m_Undefined.clear();
    SyncTextFromList();
    m_Message->SetLabel(wxString());
}

void MqttCmdEditDlog::OnOk(wxCommandEvent& event)
{
    if (m_Command) {
        // The cast loses nothing, since the spin control's range is 1 to 10000.
        m_Command->PollTime = static_cast<uint16_t>(m_PollTime->GetValue());
        m_Command->Tags = MqttCmd_NormalisedTags(m_Tags->GetValue());
    }
    event.Skip(); // the dialog's own OK handling ends the run
}

void MqttCmdEditDlog::OnJsonView(wxCommandEvent&)
{
    wxString json;
    // json has two uses: the preview on success, and on failure the text shown as a warning.
    if (!MqttCmd_JsonPreview(m_Tags->GetValue(), m_Name->GetValue(), DevPm_TagHash_get(nullptr), g_TagDataMode != 0,
                             json)) {
        Host().Message(json, GetTitle(), IHost::StyleOk | IHost::IconWarning);
        return;
    }
    auto* viewer = new dlgtxtview(this, 10000, _("dlgtxtview"), wxDefaultPosition, FromDIP(wxSize(400, 300)), kStyle);
    viewer->m_Tags = m_Tags->GetValue();
    viewer->SetText(json);
    viewer->ShowModal();
    viewer->Destroy();
}

void MqttCmdEditDlog::OnUpdateClearNoDefine(wxUpdateUIEvent& event)
{
    event.Enable(!m_Undefined.empty());
}

void MqttCmdEditDlog::OnUpdateClearAll(wxUpdateUIEvent& event)
{
    event.Enable(!m_Tags->GetValue().empty());
}
