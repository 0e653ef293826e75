/*
 * Builds two explanatory pages on one base class. The derived constructors supply the name and the
 * text, and the base puts a wrapped label above a report list that gets no columns or rows here.
 * The static CreatePage functions are the factories given to PageRegistry.
 */
#include "config/channels/gui/CmdTablePages.h"

#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// rawIndex_ keeps the low byte of the block id, so 0x1203 gives 3. The controls are built right
// here; a virtual call made in a constructor runs this class's own version.
CmdTablePage::CmdTablePage(wxWindow* parent, int id, int32_t blockId, int32_t param, const char* name,
                           const char* text)
    : _WidgetsPage(parent, id, nullptr), text_(text), rawIndex_(blockId & 0xFF)
{
    InitPage(blockId, param, name);
    CreateControls();
}

void CmdTablePage::CreateControls()
{
    // list_ doubles as the mark that the page is built, so a second call adds no second set of
    // controls.
    if (list_)
        return;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // wxTRANSLATE in the derived constructors only marks the string for extraction; the
    // translation is looked up here and text_ keeps the source wording.
    auto* label = new wxStaticText(this, wxID_STATIC, wxGetTranslation(text_));
    label->Wrap(450);
    top->Add(label, 0, wxALL, 5);
    list_ = new wxListCtrl(this, 10133, wxDefaultPosition, FromDIP(wxSize(460, 240)), wxLC_REPORT);
    top->Add(list_, 0, wxALL, 5);
    m_Flags |= WidgetsPage_Built;
}

MasterCmdsTable::MasterCmdsTable(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : CmdTablePage(parent, id, blockId, param, wxTRANSLATE("MasterCmdsTable"),
                   wxTRANSLATE("Communication master station list, used for you to check the use of the master "
                               "station communication command."))
{
}

_WidgetsPage* MasterCmdsTable::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new MasterCmdsTable(parent, id, blockId, param);
}

GateWayTable::GateWayTable(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : CmdTablePage(parent, id, blockId, param, wxTRANSLATE("GateWayTable"),
                   wxTRANSLATE("master comm unit gateway table cross reference, these table are dynamic creat when "
                               "channel comm set gateway mode."))
{
}

_WidgetsPage* GateWayTable::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new GateWayTable(parent, id, blockId, param);
}
