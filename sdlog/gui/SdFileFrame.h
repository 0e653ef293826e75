// The SD data-log viewer window: open a log and read its check report and header
// list, page through its records, export them, and manage the export format sets.
#pragma once

#include <cstdint>
#include <memory>
#include <wx/frame.h>
#include <wx/weakref.h>

#include "sdlog/gui/BugsGridFrame.h"

class SdExportController;
class wxListCtrl;
class wxSpinButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;
class wxButton;
class wxAboutDialogInfo;

enum : int {
    SdFrame_IdFrame = 10156,
    SdFrame_IdPanel = 10158,
    SdFrame_IdReport = 10148,
    SdFrame_IdHeadList = 10149,
    SdFrame_IdRecordText = 10150,
    SdFrame_IdCount = 10151,
    SdFrame_IdOffset = 10152,
    SdFrame_IdPerPage = 10153,
    SdFrame_IdPageSpin = 10154,
    SdFrame_IdRead = 10157,
    SdFrame_IdRecordList = 10209,
    SdFrame_IdOpen = 6277,
    SdFrame_IdOption = 6272
};

class sdfilefram;

// The single viewer frame of KavelStudio, or null.
extern sdfilefram* g_SdFrame;

// Raises the single frame, or creates it (no parent, float-on-parent, at least
// 800 x 600 pixels, maximised).
void sdfilefram_Open();


class sdfilefram : public wxFrame, public IFormatEditorOwner
{
public:
    sdfilefram();
    explicit sdfilefram(wxWindow* parent, long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU |
                                                      wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX);
    ~sdfilefram() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style);

    // The open step with its report (code of the check).
    int SdFileCheck(const wxString& path);
    // Shows n records from `start`; returns the number shown.
    int ShowPage(int start, int n);
    // Page 0 of the opened file; the heading row alone when it shows no record.
    void ShowFirstPage();
    // Fills `list` with n records of `records` (the converter page passes its own list).
    static void RecordPageShow(wxListCtrl* list, uint8_t* records, int n);
    void RecordPrint();

    // The viewer's save and reload of the current set after the editor changed it.
    void SaveAndReloadFormatSet();
    void FormatEditorClosed(bool modified) override;

    wxListCtrl* HeadList() const { return m_headList; }
    wxTextCtrl* Report() const { return m_report; }
    wxTextCtrl* CountText() const { return m_count; }
    wxTextCtrl* OffsetText() const { return m_offset; }
    wxButton* ReadButton() const { return m_read; }
    wxSpinCtrl* PerPage() const { return m_perPage; }
    wxSpinButton* PageSpin() const { return m_pageSpin; }
    wxTextCtrl* RecordText() const { return m_recordText; }
    wxListCtrl* RecordList() const { return m_recordList; }
    BugsGridFrame* FormatEditor() const { return m_editor.get(); }
    SdExportController* Export() const { return m_export.get(); }

    // Shows the frame maximised, its least size at least 800 by 600 and never
    // less than the controls need, where the display has room for them.
    void ShowMaximised();

    // The slot that refers to this frame (g_SdFrame when opened by sdfilefram_Open).
    void SetSlot(sdfilefram** slot) { m_slot = slot; }

    void FillAboutInfo(wxAboutDialogInfo& info);
    // The user manual that "user manual" opens ("" when none is installed).
    static wxString ManualPath();

private:
    void Init();
    void CreateControls();

    void OnFileOpen(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnHelpManual(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnReadPage(wxCommandEvent& event);
    void OnPageSpin(wxSpinEvent& event);
    void OnNextPage(wxSpinEvent& event);
    void OnPrevPage(wxSpinEvent& event);
    void OnUpdateOpen(wxUpdateUIEvent& event);
    void OnUpdateExport(wxUpdateUIEvent& event);
    void OnUpdateRead(wxUpdateUIEvent& event);
    void OnUpdateSpin(wxUpdateUIEvent& event);
    void SetSpinAllowed(bool allowed);
    void OnFormatSet(wxCommandEvent& event);
    void On_FormatSet_Finish(wxCommandEvent& event);
    void OnUpdateFormatSet(wxUpdateUIEvent& event);
    void OnParserTest(wxCommandEvent& event);
    void OnUpdateParserTest(wxUpdateUIEvent& event);
    void OnFormatSetSelect(wxCommandEvent& event);
    void OnUpdateFormatSetItem(wxUpdateUIEvent& event);
    void OnOption(wxCommandEvent& event);

    int RecordsPerPage() const;

    wxListCtrl* m_headList;
    wxTextCtrl* m_report;
    wxTextCtrl* m_count;
    wxTextCtrl* m_offset;
    wxButton* m_read;
    wxSpinCtrl* m_perPage;
    wxSpinButton* m_pageSpin;
    wxTextCtrl* m_recordText;
    wxListCtrl* m_recordList;
    std::unique_ptr<SdExportController> m_export;
    wxWeakRef<BugsGridFrame> m_editor;
    sdfilefram** m_slot;
    bool m_spinAllowed = true;  // false after a failed check

    wxDECLARE_CLASS(sdfilefram);
    wxDECLARE_EVENT_TABLE();
};
