// The ladder's modeless find and replace window: a search of the operands of
// every block, the hits in a grid, go-to, replace, replace-all and the contact
// kind replacement. The rules live in CLadderFindSession.
#pragma once

#include <functional>

#include <wx/grid.h>

#include "editor/find/LadderFind.h"
#include "support/gui/DialogBase.h"

class CladderFindReplaceDialog;
class CLadderDoc;
class wxBookCtrlEvent;
class wxChoice;
class wxComboBox;
class wxNotebook;
class wxTextCtrl;

namespace LadderFindId {
enum : int {
    NextFind = 11100,
    NextReplace = 11101,
    NextContact = 11102,
    Replace = 11103,
    ReplaceAll = 11104,
    ContactReplace = 11105,
    ContactReplaceAll = 11106,
};
}

// The grid's data: every answer read from the dialog's session at the call.
class CLadderFindTable : public wxGridTableBase
{
public:
    explicit CLadderFindTable(CladderFindReplaceDialog* dialog) : dialog_(dialog) {}
    int GetNumberRows() override;
    int GetNumberCols() override { return 4; }
    wxString GetValue(int row, int col) override;
    void SetValue(int, int, const wxString&) override {}
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetColLabelValue(int col) override;
    long GetValueAsLong(int, int) override { return -1; }
    void SetValueAsLong(int, int, long) override {}
    // The go-to of a row.
    bool GetValueAsBool(int row, int col) override { return GoToRow(row, col); }
    void SetValueAsBool(int, int, bool) override {}
    bool GoToRow(int row, int col = 0);
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

private:
    CladderFindReplaceDialog* dialog_;
};

class CLadderFindGrid : public wxGrid
{
public:
    CLadderFindGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    // Binds a fresh table over the dialog's hits.
    void SetResults(CladderFindReplaceDialog* dialog, bool built);
    // Shows the element of a result row; true when done.
    bool DoGoTo(int row);
    // Selects the row, makes it current and shows it.
    void ShowRow(int row);
    bool searchBuilt = false;

private:
    void OnCellClick(wxGridEvent& event);
    void OnCellRightClick(wxGridEvent& event);
    void OnLabelClick(wxGridEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnGridWindowPaint(wxPaintEvent& event);
};

class CladderFindReplaceDialog : public DialogBase
{
public:
    CladderFindReplaceDialog();
    ~CladderFindReplaceDialog() override;

    bool Create(wxWindow* parent, const wxString& text, const wxString& title, int page);
    // The page to show (0 find, any other the replace page); copies the find text across.
    void SelectPage(int page);
    void RedoSearch();
    void InvalidateSearch();
    void SetOwnerSlot(CladderFindReplaceDialog** slot) { ownerSlot_ = slot; }
    // Where the open project comes from (the main frame's).
    void SetDocumentSource(std::function<CLadderDoc*()> source) { source_ = std::move(source); }

    CLadderFindSession& Session() { return session_; }
    CLadderFindGrid* GetGrid() const { return grid_; }
    wxNotebook* GetNotebook() const { return notebook_; }
    wxComboBox* GetFindBox(int page) const { return page == 0 ? findBox0_ : findBox1_; }
    wxComboBox* GetReplaceBox() const { return replaceBox_; }
    wxChoice* GetContactFindChoice() const { return contactFindChoice_; }
    wxChoice* GetContactReplaceChoice() const { return contactReplaceChoice_; }
    wxTextCtrl* GetStatusLine() const { return statusLine_; }

    // The operations of the buttons and boxes.
    // Searches the text (trimmed, recorded in the history) and shows the hits,
    // going to the first.
    void DoSearch(const wxString& text);
    void FindNext();
    void ReplaceOne();
    void ReplaceAll();
    void ReplaceContactOne();
    void ReplaceContactAll();
    // The enable rules.
    bool CanReplace() const;
    bool CanReplaceContact() const;
    bool CanReplaceContactAll() const;

private:
    void CreateControls();
    wxWindow* CreateFindPage(wxWindow* book);
    wxWindow* CreateReplacePage(wxWindow* book);
    wxWindow* CreateContactPage(wxWindow* book);
    void FillHistoryBoxes();
    void AddReplaceHistory();
    void FitToHistory();
    void OnButton(wxCommandEvent& event);
    void OnUpdateReplace(wxUpdateUIEvent& event);
    void OnUpdateContactReplace(wxUpdateUIEvent& event);
    void OnUpdateContactReplaceAll(wxUpdateUIEvent& event);
    void OnComboSelected(wxCommandEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnClose(wxCloseEvent& event);
    bool Monitoring() const;
    bool CurrentRowSelected() const;
    int ContactType(const wxChoice* choice) const;
    void AfterReplace();

    std::function<CLadderDoc*()> source_;
    CLadderFindSession session_;
    wxTextCtrl* statusLine_ = nullptr;
    wxNotebook* notebook_ = nullptr;
    CLadderFindGrid* grid_ = nullptr;
    wxComboBox* currentFindBox_ = nullptr;
    wxComboBox* findBox0_ = nullptr;
    wxComboBox* findBox1_ = nullptr;
    wxComboBox* replaceBox_ = nullptr;
    wxChoice* contactFindChoice_ = nullptr;
    wxChoice* contactReplaceChoice_ = nullptr;
    CladderFindReplaceDialog** ownerSlot_ = nullptr;
    bool freshSearch_ = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CladderFindReplaceDialog);
    wxDECLARE_EVENT_TABLE();
};
