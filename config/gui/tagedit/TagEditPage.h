// The tag editor page "tagedit": the configuration's tag table in a four-column
// grid, CSV import and export, the tag-name expression dialog, the test dialog,
// print and preview, and Apply into the tag area of the parameter image.
#pragma once

#include <memory>

#include "config/gui/WidgetsPage.h"

class CTagEditGrid;
class CTagList;
class wxBoxSizer;
class wxStaticText;

class tagedit : public _WidgetsPage
{
public:
    enum { ID_CSV_WRITE = 10002, ID_CSV_READ = 10003, ID_TEST = 10004, ID_REGEX = 10005 };

    tagedit(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);
    ~tagedit() override;
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;
    bool CanPaste() override;

    CTagEditGrid* Grid() const { return m_Grid; }
    CTagList* TagList() const { return m_TagList; }

    void OnRegexClick(wxCommandEvent& event);
    void OnTestClick(wxCommandEvent& event);
    void OnCsvReadClick(wxCommandEvent& event);
    void OnCsvWriteClick(wxCommandEvent& event);
    void OnApplyClick(wxCommandEvent& event);
    void OnApplyUpdateUI(wxUpdateUIEvent& event);
    void OnCsvUpdateUI(wxUpdateUIEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnGridChanged(wxCommandEvent& event);
    void OnTableChanged(wxCommandEvent& event);

private:
    void Init();
    // Builds the controls of the top row (TagEditPageControls.cpp).
    void BuildControls();

    wxBoxSizer* m_Sizer = nullptr;
    wxStaticText* m_Label = nullptr;
    CTagEditGrid* m_Grid = nullptr;
    CTagList* m_TagList = nullptr;
    // The list edited when the configuration has no tag category page.
    std::unique_ptr<CTagList> m_OwnList;

    wxDECLARE_EVENT_TABLE();
};

// Registers the page "tagedit" for the tags block (0xA0000); the application
// calls it at start. Calling it again changes nothing.
void TagEditPage_Register();
// The page's CSV file questions go through InstallTagEditFileChooser
// (config/InstallPoints.h).
// Every tag's bad-name flag against the expression in force.
void TagEdit_RecheckNames(CTagList& list);
// The first tag of the list and its character that the 8-bit code page cannot
// hold; false when every text converts.
bool TagEdit_FindUnconvertible(CTagList& list, wxString& tag, wxString& character);
