// KavelStudio's converter page: the data-log viewer as a page of the main
// notebook (tab "文件转Excle") with an out-path row and a "convert" button. It
// works on the same opened file and format sets as the viewer frame.
#pragma once

#include <cstdint>
#include <memory>
#include <wx/aui/aui.h>
#include <wx/scrolwin.h>
#include <wx/weakref.h>

#include "sdlog/gui/BugsGridFrame.h"
#include "support/gui/aui/ChildViewFrame.h"

class SdExportController;
class wxButton;
class wxListCtrl;
class wxSpinButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;

enum : int {
    SdConvert_IdFrame = 9999,
    SdConvert_IdPanel = 10000,
    SdConvert_IdReport = 10148,
    SdConvert_IdHeadList = 10149,
    SdConvert_IdOutPath = 10001,
    SdConvert_IdOutPathChoose = 10002,
    SdConvert_IdConvert = 10003,
    SdConvert_IdCount = 10151,
    SdConvert_IdOffset = 10152,
    SdConvert_IdStep = 10153,
    SdConvert_IdPageSpin = 10154,
    SdConvert_IdRead = 10157,
    SdConvert_IdRecordList = 10209,
    SdConvert_IdParserTestDlg = 10188
};

// A panel whose controls scroll where its page is smaller than they need.
class SysSdFileConvert : public wxScrolledWindow
{
public:
    SysSdFileConvert();
    SysSdFileConvert(wxWindow* parent, wxWindowID id = SdConvert_IdPanel, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxSize(400, 300), long style = wxTAB_TRAVERSAL);
    ~SysSdFileConvert() override;

    bool Create(wxWindow* parent, wxWindowID id = SdConvert_IdPanel, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxTAB_TRAVERSAL);

    // The open step with its report; the code of the check.
    int SdFileCheck(const wxString& path);
    // Shows `count` records from `start` (mode 0); the number shown.
    int ShowPage(int mode, int start, int count);
    // Page 0 of the opened file; the heading row alone when it shows no record.
    void ShowFirstPage();
    // The log line of a page that could not be shown (mode 0; other modes do nothing).
    void RecordPrint(int mode, const uint8_t* records = nullptr, int count = 0);

    wxListCtrl* HeadList() const { return m_headList; }
    wxTextCtrl* Report() const { return m_report; }
    wxTextCtrl* OutPath() const { return m_outPath; }
    wxButton* OutPathChoose() const { return m_outPathChoose; }
    wxButton* ConvertButton() const { return m_convert; }
    wxTextCtrl* CountText() const { return m_count; }
    wxTextCtrl* OffsetText() const { return m_offset; }
    wxButton* ReadButton() const { return m_read; }
    wxSpinCtrl* Step() const { return m_step; }
    wxSpinButton* PageSpin() const { return m_pageSpin; }
    wxListCtrl* RecordList() const { return m_recordList; }
    BugsGridFrame* FormatEditor() const { return m_editor.get(); }
    SdExportController* Export() const { return m_export.get(); }

    // The update rules the page frame shares for its menu items: Export also
    // needs a format set; the set items and the format editor a file that passed.
    static bool ExportAllowed();
    static bool FormatSetItemAllowed();

private:
    void Init();
    void CreateControls();
    int StepValue() const;

    void OnFileOpen(wxCommandEvent& event);
    void OnFileExport(wxCommandEvent& event);
    void OnFormatSet(wxCommandEvent& event);
    void On_FormatSet_Finish(wxCommandEvent& event);
    void OnParserTest(wxCommandEvent& event);
    void OnFormatSetSelect(wxCommandEvent& event);
    void OnReadPage(wxCommandEvent& event);
    void OnPageSpin(wxSpinEvent& event);
    void OnNextPage(wxSpinEvent& event);
    void OnPrevPage(wxSpinEvent& event);
    void OnChooseOutPath(wxCommandEvent& event);
    void OnUpdateOpen(wxUpdateUIEvent& event);
    void OnUpdateExport(wxUpdateUIEvent& event);
    void OnUpdateFormatSetItem(wxUpdateUIEvent& event);
    void OnUpdateParserTest(wxUpdateUIEvent& event);
    void OnUpdateRead(wxUpdateUIEvent& event);
    void OnUpdateSpin(wxUpdateUIEvent& event);
    void OnUpdateOutPathChoose(wxUpdateUIEvent& event);
    void SetSpinAllowed(bool allowed);

    wxListCtrl* m_headList;
    wxTextCtrl* m_report;
    wxTextCtrl* m_outPath;
    wxButton* m_outPathChoose;
    wxButton* m_convert;
    wxTextCtrl* m_count;
    wxTextCtrl* m_offset;
    wxButton* m_read;
    wxSpinCtrl* m_step;
    wxSpinButton* m_pageSpin;
    wxListCtrl* m_recordList;
    std::unique_ptr<SdExportController> m_export;
    wxWeakRef<BugsGridFrame> m_editor;
    bool m_spinAllowed = false;  // false until a file passed its check

    wxDECLARE_DYNAMIC_CLASS(SysSdFileConvert);
    wxDECLARE_EVENT_TABLE();
};

class SysSdFileConvertFrame : public ChildViewFrame
{
public:
    SysSdFileConvertFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = wxDEFAULT_FRAME_STYLE | wxMAXIMIZE, const wxString& name = "SdConvert");
    ~SysSdFileConvertFrame() override;

    SysSdFileConvert* Panel() const { return m_panel; }

private:
    void OnSize(wxSizeEvent& event);
    void OnMenuForward(wxCommandEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);

    SysSdFileConvert* m_panel;

    wxDECLARE_EVENT_TABLE();
};

// The page frame over the main frame's notebook.
SysSdFileConvertFrame* Creat_SysSdFileConvert(wxAuiMDIParentFrame* mainFrame);
