// KavelStudio's SD browser page (tab "文件管理"): reads the connected controller's
// data-log file list, or one month folder of its SD card, into the device file
// list, shows the local upload folder and each copy's progress.
#pragma once

#include <string>
#include <wx/aui/aui.h>
#include <wx/datetime.h>
#include <wx/scrolwin.h>
#include "support/gui/aui/ChildViewFrame.h"

class SdFileListCtrl;
class wxButton;
class wxCheckBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxGauge;
class wxStaticText;
class wxTextCtrl;

enum : int {
    SdBrown_IdPanel = 10000,
    SdBrown_IdFromSd = 10001,
    SdBrown_IdDate = 10002,
    SdBrown_IdFileList = 10022,
    SdBrown_IdReadList = 10173,
    SdBrown_IdFullPath = 10174,
    SdBrown_IdDirectionSet = 10176,
    SdBrown_IdGauge = 10186,
    SdBrown_IdStatus = 10187,
    SdBrown_IdDirectionDlg = 10039
};

// The longest folder prefix of a month pattern (the pattern less its "*.*"): with
// a six-digit name and its NUL it fills the entry's 64-character device path.
constexpr size_t kSdBrownMaxPrefix = 57;

// "M0:\<name>\<yyyy><mm>\*.*"; false (pattern empty) when the prefix would be
// longer than kSdBrownMaxPrefix. The name's bytes stay as the controller gave them.
bool SdBrown_MonthPattern(const std::string& controllerName, int year, int month, std::string& pattern);
// ISO date and time joined by "T", or "[none]" for a date that is not set.
wxString SdBrown_FormatDate(const wxDateTime& date);
// The first day of the date's month (time of day kept).
wxDateTime SdBrown_FirstOfMonth(const wxDateTime& date);

// A panel whose controls scroll where its page is smaller than they need.
class SysSdFileBrown : public wxScrolledWindow
{
public:
    SysSdFileBrown();
    SysSdFileBrown(wxWindow* parent, wxWindowID id = SdBrown_IdPanel, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300), long style = wxTAB_TRAVERSAL);
    ~SysSdFileBrown() override;

    bool Create(wxWindow* parent, wxWindowID id = SdBrown_IdPanel, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxTAB_TRAVERSAL);

    wxTextCtrl* FullPath() const { return m_fullPath; }
    wxButton* DirectionSet() const { return m_directionSet; }
    wxButton* ReadList() const { return m_readList; }
    wxCheckBox* FromSd() const { return m_fromSd; }
    wxDatePickerCtrl* DatePicker() const { return m_date; }
    wxStaticText* Status() const { return m_status; }
    wxGauge* Gauge() const { return m_gauge; }
    SdFileListCtrl* FileList() const { return m_list; }

    void OnBUTTONRdListClick(wxCommandEvent& event);
    void OnDirectionSetClick(wxCommandEvent& event);
    void OnFromSdClick(wxCommandEvent& event);
    void OnDateChanged(wxDateEvent& event);
    void OnFsProgress(wxCommandEvent& event);
    void OnUpdateReadList(wxUpdateUIEvent& event);
    void OnUpdateDirectionSet(wxUpdateUIEvent& event);

private:
    void Init();
    void CreateControls();
    // The controller's name as the link holds it; false when it gives none.
    static bool ControllerName(std::string& name);
    void ShowFullPath();

    wxTextCtrl* m_fullPath;
    wxButton* m_directionSet;
    wxButton* m_readList;
    wxCheckBox* m_fromSd;
    wxDatePickerCtrl* m_date;
    wxStaticText* m_status;
    wxGauge* m_gauge;
    SdFileListCtrl* m_list;

    wxDECLARE_DYNAMIC_CLASS(SysSdFileBrown);
    wxDECLARE_EVENT_TABLE();
};

class SysSdFileBrownFrame : public ChildViewFrame
{
public:
    SysSdFileBrownFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                        long style = wxDEFAULT_FRAME_STYLE | wxMAXIMIZE, const wxString& name = "SdBrown");
    ~SysSdFileBrownFrame() override;

    SysSdFileBrown* Panel() const { return m_panel; }

private:
    void OnSize(wxSizeEvent& event);

    SysSdFileBrown* m_panel;

    wxDECLARE_EVENT_TABLE();
};

SysSdFileBrownFrame* Creat_SysSdFileBrown(wxAuiMDIParentFrame* mainFrame);
