// The test bench of the tag hash and the device JSON codec: the listing of the
// hash bucket by bucket, tag lookups with their JSON member and the device
// parser's report, and in developer mode the hash files, the C export, the
// test-data dialog and the JSON command parse test.
#pragma once

#include <string>
#include <vector>

#include "config/tagjson/TagJsonPreview.h"
#include "support/gui/DialogBase.h"

class CTagGridTable;
class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class dlghashtest : public DialogBase
{
public:
    enum {
        ID_EXT = 10001, ID_TAG = 10002, ID_VALUE = 10003, ID_FIND = 10004, ID_LOAD = 10005, ID_SAVE = 10006,
        ID_TO_TXT = 10007, ID_LIST = 10008, ID_ANALYSE = 10009, ID_TO_C = 10010, ID_FILES_TO_C = 10011,
        ID_JSON_VIEW = 10012, ID_OUTPUT = 10013, ID_JSON_PARSE = 10014, ID_TEST_DATA = 10016
    };

    dlghashtest(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    void SetTagTable(CTagGridTable* table);
    const uint8_t* GetSelectedHash();
    void Analyse();
    void ShowTag(const wxString& name);
    // The rows the list shows, each node row with a copy of its key.
    const std::vector<HashListRow>& Rows() const { return m_Rows; }
    // Activates list row `row` as a double click would.
    void ActivateRow(long row);

    wxCheckBox* m_Ext = nullptr;
    wxTextCtrl* m_TagField = nullptr;
    wxTextCtrl* m_Value = nullptr;
    wxListCtrl* m_List = nullptr;
    wxTextCtrl* m_Output = nullptr;
    std::vector<wxButton*> m_DevButtons;

private:
    // Builds the controls (DlgHashTestControls.cpp).
    void CreateControls();
    void OnFind(wxCommandEvent&);
    void OnLoad(wxCommandEvent&);
    void OnSave(wxCommandEvent&);
    void OnToText(wxCommandEvent&);
    void OnToC(wxCommandEvent&);
    void OnFilesToC(wxCommandEvent&);
    void OnAnalyse(wxCommandEvent&);
    void OnTestData(wxCommandEvent&);
    void OnJsonParse(wxCommandEvent&);
    void OnActivated(wxListEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);

    CTagGridTable* m_pTable = nullptr;
    std::vector<uint8_t> m_LoadedHash;
    std::vector<uint8_t> m_TagHash;
    bool m_TagHashBuilt = false;
    std::vector<HashListRow> m_Rows;
};

// The listing of an image into a report list (three columns made when it has
// not exactly three); `rows` receive what the list shows. Nothing more without an image.
void HashList_Fill(wxListCtrl* list, const uint8_t* image, std::vector<HashListRow>& rows);

// The dialog's file questions go through InstallHashTestFileChooser
// (config/InstallPoints.h).
