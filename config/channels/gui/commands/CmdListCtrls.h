// The editable lists of the channel pages: Modbus master commands, PXM4100
// commands and data-centre addresses. Each shows a vector its owner page
// keeps, changes it through menu, keys, double-click and header clicks, and
// posts a choice event (id -1) to its parent after every change.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/listctrl.h>

#include "config/channels/CmdLists.h"

class wxMenu;
class wxTextCtrl;

// Menu commands of the lists.
namespace CmdListId {
enum {
    Add = 6254, Edit = 6255, Delete = 6256, ClearAll = 6257, Sort = 6258,
    IpAdd = 6259, IpEdit = 6260, IpDelete = 6261, IpClearAll = 6262, IpSort = 6263,
};
constexpr int MbmCmdEditWindowId = 10066;
constexpr int PxmCmdEditWindowId = 10211;
}

// The system clipboard as the master list uses it; tests put one in that refuses.
class CmdClipboard
{
public:
    virtual ~CmdClipboard() = default;
    virtual bool Put(const std::string& data) = 0;
    virtual bool Offers() = 0;
    virtual bool Get(std::string& data) = 0;
};
// The named private format on the system clipboard.
std::unique_ptr<CmdClipboard> CmdClipboard_System();

// The lists edit a master command through the editor installed with
// InstallMbmCmdEditor (config/InstallPoints.h); without one every edit is cancelled.

// What the three lists share: the current row, the change event, the popup
// menu at the mouse or at the centre.
class CmdListBase : public wxListCtrl
{
public:
    CmdListBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    int CurrentRow() const { return current_; }
    void SetCurrentRow(int row) { current_ = row; }
    // The menu as it opens now, its items enabled by the list's rules.
    virtual wxMenu* BuildPopupMenu() = 0;
    void ShowPopupMenu(const wxPoint& pos);
    std::vector<int> SelectedRows() const;

protected:
    void PostChange();
    void OnContextMenu(wxContextMenuEvent& event);
    int W() const;

    int current_ = -1;
};

class MbmCmdList : public CmdListBase
{
public:
    MbmCmdList(std::vector<_mbmcmdShortStd>* commands, wxWindow* parent, wxWindowID id,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxLC_REPORT);

    void SetCmdGroup(int group) { group_ = group; }
    int CmdGroup() const { return group_; }
    void SetClipboard(std::unique_ptr<CmdClipboard> clipboard) { clipboard_ = std::move(clipboard); }
    void ListRefresh();
    unsigned RemainCmds() const;

    void AddCmd();
    void EditCmd();
    void DeleteCmd();
    void ClearAll();
    bool OnCopy();
    void OnCut();
    void OnPaste();
    bool CanPaste();
    void ColumnClick(int column);
    wxMenu* BuildPopupMenu() override;

private:
    void CreateColumns();
    void OnColClick(wxListEvent& event);
    void OnKeyDown(wxListEvent& event);
    // Ctrl+X, Ctrl+C and Ctrl+V.
    void OnCharHook(wxKeyEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnMenu(wxCommandEvent& event);

    std::vector<_mbmcmdShortStd>* commands_;
    int group_ = 0;
    ListSortState sort_;
    std::unique_ptr<CmdClipboard> clipboard_;
};

class PxmCmdList : public CmdListBase
{
public:
    PxmCmdList(std::vector<_PxmCmdStd>* commands, wxWindow* parent, wxWindowID id,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxLC_REPORT);

    // The owner's "hold  register base" field.
    void SetBaseField(wxTextCtrl* field) { base_ = field; }
    // Rebuilds the rows; with a base field that holds no number the
    // registers read "?".
    void ListRefresh();
    void EditCmd();
    void DeleteCmd();
    void ClearAll();
    void AddAll();
    wxMenu* BuildPopupMenu() override;

private:
    void Fill(const uint16_t* base);
    void OnKeyDown(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnMenu(wxCommandEvent& event);

    std::vector<_PxmCmdStd>* commands_;
    wxTextCtrl* base_ = nullptr;
};

class IpGroupList : public CmdListBase
{
public:
    IpGroupList(std::vector<IpGroupAddress>* addresses, wxWindow* parent, wxWindowID id,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxLC_REPORT | wxLC_SINGLE_SEL);

    void SetMaximum(int maximum) { maximum_ = maximum; }
    int Maximum() const { return maximum_; }
    void ListRefresh();
    void AddIp();
    void EditIp();
    void DeleteIp();
    void ColumnClick(int column);
    wxMenu* BuildPopupMenu() override;

private:
    bool EnterAddress(const wxString& initial, bool translated, IpGroupAddress& address);
    void OnColClick(wxListEvent& event);
    void OnKeyDown(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnMenu(wxCommandEvent& event);

    std::vector<IpGroupAddress>* addresses_;
    int maximum_ = 0;
    ListSortState sort_;
};
