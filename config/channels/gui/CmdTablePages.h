// Two read-only pages of the configuration tree: the master command table and
// the gateway table, each an explanation and an empty list.
#pragma once

#include "config/gui/WidgetsPage.h"

class wxListCtrl;

class CmdTablePage : public _WidgetsPage
{
public:
    CmdTablePage(wxWindow* parent, int id, int32_t blockId, int32_t param, const char* name, const char* text);

    void CreateControls() override;
    void LoadFromDoc() override {}

    wxListCtrl* List() const { return list_; }
    const wxString& Text() const { return text_; }
    // The index byte of the block id as it came.
    int RawIndex() const { return rawIndex_; }

private:
    wxString text_;
    int rawIndex_ = 0;
    wxListCtrl* list_ = nullptr;
};

class MasterCmdsTable : public CmdTablePage
{
public:
    MasterCmdsTable(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);
};

class GateWayTable : public CmdTablePage
{
public:
    GateWayTable(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);
};
