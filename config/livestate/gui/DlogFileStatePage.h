// The data-log and file state page: the folder the controller's SD files are
// copied into, the reading of the card's file list, and the progress of a copy
// started from the list's menu.
#pragma once

#include "config/gui/WidgetsPage.h"

class SdFileListCtrl;
class wxButton;
class wxGauge;
class wxStaticText;
class wxTextCtrl;

namespace DlogFileStateId {
enum : int {
    Label = 5105,
    Dialog = 10039,
    List = 10022,
    ReadList = 10173,
    FullPath = 10174,
    DirectionSet = 10176,
    Gauge = 10186,
    Status = 10187,
};
}

// The list's height for a display of the given height.
int DlogFileState_ListHeight(int displayHeight);

class dlogAndFileState : public _WidgetsPage
{
public:
    dlogAndFileState(wxWindow* parent, int id, int32_t blockId, int32_t param);
    ~dlogAndFileState() override;
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    // Builds the controls once.
    void CreateControls() override;
    void LoadFromDoc() override {}

    wxTextCtrl* FullPath() const { return m_fullPath; }
    wxButton* DirectionSet() const { return m_directionSet; }
    wxButton* ReadList() const { return m_readList; }
    wxStaticText* Status() const { return m_status; }
    wxGauge* Gauge() const { return m_gauge; }
    SdFileListCtrl* FileList() const { return m_list; }

    void OnDirectionSetClick(wxCommandEvent& event);
    void OnDirectionSetUpdate(wxUpdateUIEvent& event);
    void OnBUTTONRdListClick(wxCommandEvent& event);
    void OnFsProgress(wxCommandEvent& event);

private:
    wxTextCtrl* m_fullPath = nullptr;
    wxButton* m_directionSet = nullptr;
    wxButton* m_readList = nullptr;
    wxStaticText* m_status = nullptr;
    wxGauge* m_gauge = nullptr;
    SdFileListCtrl* m_list = nullptr;

    wxDECLARE_EVENT_TABLE();
};
