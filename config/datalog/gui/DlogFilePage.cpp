/*
 * Shows one data-log definition as a page of controls and writes it back to its configuration
 * block. CreateControls sizes lists, time ranges and the object capacity from the model's
 * definition, puts defaults in the controls and then loads the block over them. LoadFromDoc
 * decodes the block into the controls and m_objects, and Apply encodes them back. The object list
 * edits m_objects in place, so the page and the list share that vector, and the list reports a
 * change as a choice event that marks the page modified.
 */
#include "config/datalog/gui/DlogFilePage.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "config/datalog/PageClipRecord.h"
#include "config/datalog/gui/DlogCmdList.h"
#include "config/datalog/gui/PageCopy.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/resources/ImageSets.h"

namespace {

// This is also the length of m_triggerMin and m_triggerMax, so raising it alone would make
// CreateControls write past both arrays.
constexpr int kTriggerRanges = 8;

// A choice without a selection gives back the byte already stored, so an index the model has no
// entry for survives an Apply. With a stored 5 and three entries, LoadFromDoc selects nothing and
// this returns 5.
uint8_t Selection(const wxChoice* choice, uint8_t stored)
{
    const int s = choice->GetSelection();
    return s == wxNOT_FOUND ? stored : static_cast<uint8_t>(s);
}

} // namespace

// The choice entry takes any id because the object list reports its changes as a choice event with
// id -1. Narrowing it to the three choices would stop list edits from enabling Apply.
wxBEGIN_EVENT_TABLE(dlog_file, _WidgetsPage)
    EVT_BUTTON(wxID_APPLY, dlog_file::OnApplyClick)
    EVT_UPDATE_UI(wxID_APPLY, dlog_file::OnUpdateApply)
    EVT_CHOICE(wxID_ANY, dlog_file::OnChoice)
    EVT_SPINCTRL(wxID_ANY, dlog_file::OnSpinCtrl)
wxEND_EVENT_TABLE()

dlog_file::dlog_file(wxWindow* parent, int id, int32_t blockId, int32_t param) : _WidgetsPage(parent, id, nullptr)
{
    // wxTRANSLATE marks the text for the catalogue but hands over the untranslated key.
    InitPage(blockId, param, wxTRANSLATE("dlog"));
}

_WidgetsPage* dlog_file::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new dlog_file(parent, id, blockId, param);
}

// The reference is writable and, for an index outside the room, points to one shared blank. The
// blank is reset on each such call, so nothing a caller wrote to it carries over to the next one.
DlogDef& dlog_file::Definition()
{
    static DlogDef none;
    if (m_Index >= 0 && m_Index < Dlog_Room)
        return cfgMachine().dlogfs.dlog[m_Index];
    none = DlogDef();
    return none;
}

void dlog_file::CreateControls()
{
    // The list pointer marks the page as built, so a second call adds no second set of controls.
    if (m_list)
        return;
    DlogDef& def = Definition();
    // The capacity has to be known before InitControls, which passes it to the list and shows it
    // in the box label.
    m_capacity = DlogCapacity(def);
    DlogCapTriggers(def);
    wxArrayString triggers, marks, modes;
    // The limits are kept by trigger index, so SetTimeRange can look them up when the selection
    // changes without asking the model again.
    for (int i = 0; i < kTriggerRanges; ++i)
        DlogTriggerRange(def, i, m_triggerMin[i], m_triggerMax[i]);
    // The counts come from the model and are capped at the entries read here. A negative count
    // simply leaves the list empty. The names are data rather than literals, so they are
    // translated at run time.
    for (int i = 0; i < std::min(def.triggerCount, 4); ++i)
        triggers.Add(wxGetTranslation(def.triggers[i].name));
    for (int i = 0; i < std::min(def.markCount, 3); ++i)
        marks.Add(wxGetTranslation(def.marks[i]));
    for (int i = 0; i < std::min(def.modeCount, 3); ++i)
        modes.Add(wxGetTranslation(def.modes[i]));

    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    top->Add(header, 0, wxEXPAND | wxALL, 5);
    // The warning wraps at its width rather than widen the page.
    auto* warning = new wxStaticText(this, wxID_STATIC,
                                     m_Title + ": " +
                                         _("Warning: after you modify the parameter, the historical data will be "
                                           "deleted. Please back up the data before modifying the parameter."),
                                     wxDefaultPosition, wxSize(FromDIP(500), -1));
    warning->Wrap(FromDIP(500));
    header->Add(warning, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    header->AddStretchSpacer();
    header->Add(new wxBitmapButton(this, wxID_COPY, myXpm_GetBitmap16(MainImage_Copy)), 0, wxALL, 5);
    header->Add(new wxBitmapButton(this, wxID_PASTE, myXpm_GetBitmap16(MainImage_Paste)), 0, wxALL, 5);
    m_apply = new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply"));
    header->Add(m_apply, 0, wxALL, 5);

    const wxSize width(FromDIP(200), -1);
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    top->Add(boxes, 0, wxEXPAND | wxALL, 5);
    auto* triggerBox = new wxStaticBoxSizer(wxVERTICAL, this, _("trigger mode"));
    boxes->Add(triggerBox, 0, wxALL, 5);
    auto* triggerGrid = new wxFlexGridSizer(2, wxSize(5, 5));
    triggerBox->Add(triggerGrid, 0, wxALL, 5);
    // The controls are children of the static box, not of the page. Their command events climb
    // through the box to the page's event table.
    wxWindow* in = triggerBox->GetStaticBox();
    triggerGrid->Add(new wxStaticText(in, wxID_STATIC, _("trigger:")), 0, wxALIGN_CENTER_VERTICAL);
    m_trigger = new wxChoice(in, DlogFileId::Trigger, wxDefaultPosition, width, triggers);
    triggerGrid->Add(m_trigger);
    triggerGrid->Add(new wxStaticText(in, wxID_STATIC, _("time:")), 0, wxALIGN_CENTER_VERTICAL);
    // The range and value given here last until InitControls sets the range of the first trigger.
    m_time = new wxSpinCtrl(in, DlogFileId::Time, wxEmptyString, wxDefaultPosition, width,
                            wxSP_ARROW_KEYS | wxSP_WRAP, 100, 36000, 1000);
    triggerGrid->Add(m_time);
    triggerGrid->Add(new wxStaticText(in, wxID_STATIC, _("mark:")), 0, wxALIGN_CENTER_VERTICAL);
    m_mark = new wxChoice(in, DlogFileId::Mark, wxDefaultPosition, width, marks);
    triggerGrid->Add(m_mark);

    auto* fileBox = new wxStaticBoxSizer(wxVERTICAL, this, _("file save"));
    boxes->Add(fileBox, 0, wxALL, 5);
    auto* fileGrid = new wxFlexGridSizer(2, wxSize(5, 5));
    fileBox->Add(fileGrid, 0, wxALL, 5);
    in = fileBox->GetStaticBox();
    m_modeLabel = new wxStaticText(in, wxID_STATIC, _("mode:"));
    fileGrid->Add(m_modeLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_mode = new wxChoice(in, DlogFileId::Mode, wxDefaultPosition, width, modes);
    fileGrid->Add(m_mode);
    // With fewer than two modes there is nothing to choose, so the row is hidden. The control
    // still exists because InitControls, LoadFromDoc and Apply use it regardless.
    if (modes.size() < 2) {
        m_modeLabel->Hide();
        m_mode->Hide();
    }

    auto* objectBox = new wxStaticBoxSizer(wxVERTICAL, this, _("user def..."));
    m_objectBox = objectBox->GetStaticBox();
    top->Add(objectBox, 1, wxEXPAND | wxALL, 5);
    // The list gets the address of m_objects and works on that vector directly, which is why Apply
    // can encode m_objects without asking the list.
    m_list = new DlogCmdList(&m_objects, m_objectBox, DlogFileId::Objects, wxDefaultPosition,
                             wxSize(-1, FromDIP(500)), wxLC_REPORT);
    objectBox->Add(m_list, 1, wxEXPAND | wxALL, 5);

    // Defaults come first, so the controls still hold usable values when LoadFromDoc cannot read
    // the block and returns early.
    InitControls();
    LoadFromDoc();
}

// Sets the limits of the time field for a trigger index. An index outside the table, such as
// wxNOT_FOUND (-1), gives 0 to 0.
void dlog_file::SetTimeRange(int trigger)
{
    const bool listed = trigger >= 0 && trigger < kTriggerRanges;
    const int lowest = listed ? m_triggerMin[trigger] : 0;
    const int highest = listed ? m_triggerMax[trigger] : 0;
    // The upper limit is never below the lower one. Limits of 100 and 0 become 100 to 100.
    m_time->SetRange(lowest, std::max(lowest, highest));
}

void dlog_file::InitControls()
{
    // An empty choice has no entry 0 to select, so it is left without a selection.
    m_trigger->SetSelection(m_trigger->IsEmpty() ? wxNOT_FOUND : 0);
    m_mark->SetSelection(m_mark->IsEmpty() ? wxNOT_FOUND : 0);
    m_mode->SetSelection(m_mode->IsEmpty() ? wxNOT_FOUND : 0);
    SetTimeRange(0);
    m_list->SetCapacity(m_capacity);
    m_objectBox->SetLabel(wxString::Format(_("datalog object definition(up to %d)"), m_capacity));
}

void dlog_file::LoadFromDoc()
{
    // Before CreateControls has run there are no controls to fill.
    if (!m_list)
        return;
    // The flags are put back at the end, so filling the controls does not itself count as an edit
    // by the user.
    const uint32_t flags = m_Flags;
    uint8_t bytes[DlogBlock_Bytes] = {};
    if (!LiveBlock_Read(m_BlockId, bytes))
        return;
    const DlogBlock block = DlogBlock_Decode(bytes);
    // An index beyond the list clears the selection instead of picking a wrong entry. Apply then
    // falls back to the stored byte.
    auto select = [](wxChoice* choice, int index) {
        choice->SetSelection(index < static_cast<int>(choice->GetCount()) ? index : wxNOT_FOUND);
    };
    select(m_trigger, block.trigger);
    // The range must follow the trigger before the time is set, because the spin control holds its
    // value within the range it has at that moment.
    SetTimeRange(m_trigger->GetSelection());
    m_time->SetValue(block.time);
    select(m_mark, block.mark);
    select(m_mode, block.mode);
    // The vector is assigned in place, so the pointer held by the list stays valid. The list must
    // still be refreshed to show the new rows.
    m_objects = block.objects;
    // The old current row could point to a different object, or past the end, in the newly loaded
    // set.
    m_list->SetCurrentRow(-1);
    m_list->ListRefresh();
    g_PageVetoCount = 0;
    m_Flags = flags;
}

bool dlog_file::Apply()
{
    // The stored block is read first because Selection needs the old bytes for choices that show
    // no selection.
    uint8_t stored[DlogBlock_Bytes] = {};
    LiveBlock_Read(m_BlockId, stored);
    DlogBlock block;
    block.trigger = Selection(m_trigger, stored[DlogBlockOfs::Trigger]);
    block.time = static_cast<uint16_t>(m_time->GetValue());
    block.mark = Selection(m_mark, stored[DlogBlockOfs::Mark]);
    block.mode = Selection(m_mode, stored[DlogBlockOfs::Mode]);
    block.objects = m_objects;
    uint8_t bytes[DlogBlock_Bytes];
    DlogBlock_Encode(block, bytes);
    return LiveBlock_Write(m_BlockId, bytes);
}

void dlog_file::OnApplyClick(wxCommandEvent&)
{
    ApplyButton();
}

void dlog_file::OnUpdateApply(wxUpdateUIEvent& event)
{
    event.Enable((m_Flags & WidgetsPage_Modified) != 0);
}

void dlog_file::OnChoice(wxCommandEvent& event)
{
    m_Flags |= WidgetsPage_Modified;
    // The list's change events arrive here too. They come from another object and leave the time
    // range alone.
    if (m_trigger && event.GetEventObject() == m_trigger)
        SetTimeRange(m_trigger->GetSelection());
}

void dlog_file::OnSpinCtrl(wxSpinEvent& event)
{
    m_Flags |= WidgetsPage_Modified;
    event.Skip();
}

bool dlog_file::_Copy()
{
    return PageCopy_Copy(*this, PageClip_DlogFormat);
}

bool dlog_file::CanPaste()
{
    return PageCopy_CanPaste(PageClip_DlogFormat);
}

bool dlog_file::_Paste()
{
    PageCopyHooks hooks;
    // The pasted objects within this definition's capacity, the slots after
    // them cleared.
    hooks.beforeWrite = [this](std::string& blocks) {
        // The page's block lies at the start of the record, so it is decoded from there and
        // encoded back over the same bytes.
        auto* bytes = reinterpret_cast<uint8_t*>(&blocks[0]);
        DlogBlock block = DlogBlock_Decode(bytes);
        // Objects beyond the capacity are dropped from the end. With a capacity of 10, a record of
        // 14 objects keeps its first 10.
        if (static_cast<int>(block.objects.size()) > m_capacity)
            block.objects.resize(static_cast<size_t>(m_capacity));
        DlogBlock_Encode(block, bytes);
    };
    return PageCopy_Paste(*this, PageClip_DlogFormat, hooks);
}
