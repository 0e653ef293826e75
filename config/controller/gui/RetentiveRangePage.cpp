/*
 * Builds the page that edits the retentive ranges as rows of type, offset and quantity, and holds
 * the rows to the limits of the open project's model. CreateControls builds the rows,
 * CollectRowControls sorts their controls into arrays indexed by row, and LoadFromDoc fills them
 * through ShowRows. The edit handlers end in DoApply, whose work is done by Apply: GetRows
 * collects the rows, compile_RetentiveRanges checks them and computes the segments, and the block
 * is written if it passes. Without a project m_hasLimits is false, and the page neither limits nor
 * writes.
 */
#include "config/controller/gui/RetentiveRangePage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/ParamHead.h"
#include "ladder/compiler/RetentiveRanges.h"
#include "support/gui/FitSize.h"

namespace {

constexpr int TypeWidth = 80;
constexpr int SpinWidth = 120;
constexpr int UnlimitedMax = 65535;  // what a 16-bit field holds

// Gives the index of the control that sent an event, or -1 when it is not in this array.
// OnSpinCtrl relies on the -1 to tell a quantity spin from an offset spin.
template <class Window, size_t N>
int RowOf(const std::array<Window*, N>& windows, const wxObject* sender)
{
    const auto at = std::find(windows.begin(), windows.end(), sender);
    return at == windows.end() ? -1 : static_cast<int>(at - windows.begin());
}

int RowOfId(const int (&ids)[Retentive_EntryCount], int id)
{
    const auto at = std::find(std::begin(ids), std::end(ids), id);
    return at == std::end(ids) ? -1 : static_cast<int>(at - std::begin(ids));
}

} // namespace

// The Clear ids are not one run of numbers (10027, 10003, 10017 and so on), so each row's button
// has an entry of its own, and a further row would need another.
wxBEGIN_EVENT_TABLE(retentiverange, ControllerPage)
    EVT_BUTTON(wxID_APPLY, retentiverange::OnApply)
    EVT_UPDATE_UI(wxID_APPLY, retentiverange::OnUpdateApply)
    EVT_CHOICE(wxID_ANY, retentiverange::OnTypeChoice)
    EVT_SPINCTRL(wxID_ANY, retentiverange::OnSpinCtrl)
    EVT_BUTTON(wxID_DEFAULT, retentiverange::OnDefaultClick)
    EVT_BUTTON(RetentiveRangeId::Clear[0], retentiverange::OnClearRow)
    EVT_BUTTON(RetentiveRangeId::Clear[1], retentiverange::OnClearRow)
    EVT_BUTTON(RetentiveRangeId::Clear[2], retentiverange::OnClearRow)
    EVT_BUTTON(RetentiveRangeId::Clear[3], retentiverange::OnClearRow)
    EVT_BUTTON(RetentiveRangeId::Clear[4], retentiverange::OnClearRow)
    EVT_BUTTON(RetentiveRangeId::Clear[5], retentiverange::OnClearRow)
wxEND_EVENT_TABLE()

retentiverange::retentiverange(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : ControllerPage(parent, id, blockId, param, wxTRANSLATE("retentiverange"))
{
}

_WidgetsPage* retentiverange::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new (std::nothrow) retentiverange(parent, id, blockId, param);
}

void retentiverange::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(TitleRow(_("Retentive set."), 320,
                      {{wxID_DEFAULT, wxTRANSLATE("Default")}, {wxID_APPLY, wxTRANSLATE("&Apply")}}));

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, _("Retentive"));
    wxWindow* box = group->GetStaticBox();
    m_grid = new wxFlexGridSizer(5);
    m_grid->Add(5, 5);
    m_grid->Add(new wxStaticText(box, wxID_STATIC, _("Memory type")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_grid->Add(new wxStaticText(box, wxID_STATIC, _("Offset")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_grid->Add(new wxStaticText(box, wxID_STATIC, _("Quantity")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_grid->Add(5, 5);
    wxArrayString types;
    // The position in this list is the type code: GetRows stores the selection index and
    // UpdateRowLimits indexes m_limits with it. The order must therefore match RetentiveType.
    for (const char* name : {"VB", "VW", "VD", "MB", "MW", "MD", "C"})
        types.Add(name);
    const wxString rowLabel = _("Range%d:");
    for (int r = 0; r < Retentive_EntryCount; ++r) {
        m_grid->Add(new wxStaticText(box, wxID_STATIC, wxString::Format(rowLabel, r + 1)), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* type = new wxChoice(box, RetentiveRangeId::Type[r], wxDefaultPosition, FromDIP(wxSize(TypeWidth, -1)),
                                  types, 0, wxDefaultValidator, "choice");
        type->SetSelection(RetentiveType::MB);
        m_grid->Add(type, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // Offset is added before quantity, and CollectRowControls depends on that order to tell
        // the two spins apart.
        for (int id : {RetentiveRangeId::Offset[r], RetentiveRangeId::Quantity[r]})
            m_grid->Add(Grown(new wxSpinCtrl(box, id, wxEmptyString, wxDefaultPosition,
                                             FromDIP(wxSize(SpinWidth, -1)), wxSP_ARROW_KEYS, 0, 100, 0,
                                             "wxSpinCtrl")),
                        0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        m_grid->Add(new wxButton(box, RetentiveRangeId::Clear[r], _("Clear")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    group->Add(m_grid);
    top->Add(group, 0, wxALL, 5);
    SetSizer(top);
    CollectRowControls();

    // The limits of the open project's model, once per build of the controls.
    // Without a project there is no model to hold the rows against: the page
    // shows what is stored and changes nothing.
    m_hasLimits = CompileHost().OpenDocument() != nullptr;
    if (m_hasLimits) {
        compile_AreaLimits(m_limits);
    } else {
        // The row controls are children of the static box; Default and Apply sit outside it in the
        // title row and are looked up by id below.
        for (wxWindow* w : box->GetChildren())
            w->Disable();
        for (int id : {wxID_DEFAULT, wxID_APPLY})
            if (wxWindow* w = FindWindow(id))
                w->Disable();
        // The spins were created with a maximum of 100, which would cut larger stored values. The
        // full 16-bit range lets them show as stored.
        for (wxSpinCtrl* spin : m_offsets)
            spin->SetRange(0, UnlimitedMax);
        for (wxSpinCtrl* spin : m_quantities)
            spin->SetRange(0, UnlimitedMax);
    }
    LoadFromDoc();
}

void retentiverange::CollectRowControls()
{
    // A type list opens a new row and resets the spin count; the first spin after it is the
    // offset, the second the quantity. Starting at -1 makes the first list row 0.
    int row = -1, spins = 0;
    for (wxSizerItem* item : m_grid->GetChildren()) {
        wxWindow* w = item->GetWindow();
        if (!w)
            continue;
        if (w->GetName() == "choice" && row + 1 < Retentive_EntryCount) {
            m_types[++row] = static_cast<wxChoice*>(w);
            spins = 0;
        } else if (w->GetName() == "wxSpinCtrl" && row >= 0 && spins < 2) {
            (spins++ == 0 ? m_offsets : m_quantities)[row] = static_cast<wxSpinCtrl*>(w);
        }
    }
}

void retentiverange::SetMax(wxSpinCtrl* spin, int max)
{
    spin->SetRange(0, max);
    // Pulls the value down as well as the limit, so that GetRows does not pick up a number above
    // the new maximum.
    if (spin->GetValue() > max)
        spin->SetValue(max);
}

void retentiverange::UpdateRowLimits(int row)
{
    if (!m_hasLimits)
        return;
    const int t = m_types[row]->GetSelection();
    if (t < 0 || t >= RetentiveType::Count) {
        // A stored type the list lacks: no limits to hold it to (the check refuses it).
        SetMax(m_offsets[row], UnlimitedMax);
        SetMax(m_quantities[row], UnlimitedMax);
        return;
    }
    // The offset is limited first because the quantity's maximum is computed from the offset as it
    // stands after that.
    SetMax(m_offsets[row], RetentiveRow_OffsetMax(m_limits[t]));
    SetMax(m_quantities[row], RetentiveRow_QuantityMax(m_limits[t], m_offsets[row]->GetValue()));
}

void retentiverange::ShowRows(const RetentiveRows& rows)
{
    for (int r = 0; r < Retentive_EntryCount; ++r) {
        const RetentiveRangeEntry& e = rows[r];
        m_storedTypes[r] = e.type;
        // A type beyond the list leaves the choice empty, and GetRows then returns the code kept
        // in m_storedTypes, so the row's type survives a round trip.
        m_types[r]->SetSelection(e.type < RetentiveType::Count ? e.type : wxNOT_FOUND);
        // The type's limits must be in place before the start is set: against the initial range of
        // 0 to 100, a start of 500 would stop at 100. The second update then gives the quantity
        // the maximum that belongs to this start, before the count is set.
        m_offsets[r]->SetValue(0);
        UpdateRowLimits(r);
        m_offsets[r]->SetValue(e.start);
        UpdateRowLimits(r);
        m_quantities[r]->SetValue(e.count);
    }
}

void retentiverange::SetRows(const RetentiveRows& rows)
{
    ShowRows(rows);
    DoApply();
}

RetentiveRows retentiverange::GetRows() const
{
    RetentiveRows rows{};
    for (int r = 0; r < Retentive_EntryCount; ++r) {
        const int t = m_types[r]->GetSelection();
        rows[r].type = static_cast<uint8_t>(t == wxNOT_FOUND ? m_storedTypes[r] : t);
        rows[r].start = static_cast<uint16_t>(m_offsets[r]->GetValue());
        rows[r].count = static_cast<uint16_t>(m_quantities[r]->GetValue());
    }
    return rows;
}

void retentiverange::LoadFromDoc()
{
    uint8_t stored[Retentive_BlockBytes];
    if (!m_types[0] || !ReadBlock(stored))
        return;
    Reload([&] {
        ShowRows(RetentiveRows_Read(stored));
        if (!m_hasLimits)
            return;
        // The block is written back only when the rows as shown (pulled into the
        // limits) or their segments differ from what is stored.
        uint8_t fresh[Retentive_BlockBytes] = {};
        // fresh begins zeroed and gets its segments from compile_RetentiveRanges, so the
        // comparison covers the whole block. If one stored offset of 500 was pulled down to 400,
        // the bytes differ and the rows are applied.
        RetentiveRows_Write(GetRows(), fresh);
        if (!compile_RetentiveRanges(fresh, nullptr) || std::memcmp(fresh, stored, sizeof fresh) != 0)
            DoApply();
    });
}

bool retentiverange::Apply()
{
    if (!m_hasLimits || !m_types[0])
        return false;
    uint8_t block[Retentive_BlockBytes] = {};
    RetentiveRows_Write(GetRows(), block);
    wxString report;
    // The check comes before the write because it also fills the segments into block; a refused
    // row leaves the stored block untouched.
    if (!compile_RetentiveRanges(block, &report)) {
        // The report goes in as an argument, so a percent sign in it is not read as a format.
        wxLogInfo("%s", report);
        return false;
    }
    const bool written = WriteBlock(block);
    compile_FillDevParamHead();
    return written;
}

bool retentiverange::DoApply()
{
    return ApplyButton();
}

void retentiverange::OnApply(wxCommandEvent&)
{
    DoApply();
}

void retentiverange::OnTypeChoice(wxCommandEvent& event)
{
    // A new type changes the limits of both spins, so they are pulled in before the row is
    // applied.
    const int row = RowOf(m_types, event.GetEventObject());
    if (row >= 0)
        UpdateRowLimits(row);
    SetModified(true);
    DoApply();
}

void retentiverange::OnSpinCtrl(wxSpinEvent& event)
{
    // An offset change moves the quantity's maximum; a quantity change moves no limit, so its row
    // is not looked up.
    const int row = RowOf(m_offsets, event.GetEventObject());
    if (row >= 0)
        UpdateRowLimits(row);
    SetModified(true);
    DoApply();
    event.Skip();
}

void retentiverange::OnDefaultClick(wxCommandEvent&)
{
    SetModified(true);
    SetRows(RetentiveDefaultRows());
}

void retentiverange::OnClearRow(wxCommandEvent& event)
{
    const int row = RowOfId(RetentiveRangeId::Clear, event.GetId());
    if (row < 0)
        return;
    // A cleared row is VB with offset and quantity 0, not the MB that the rows are created with.
    // Setting the controls from code sends no events, so the apply is called here.
    m_types[row]->SetSelection(RetentiveType::VB);
    UpdateRowLimits(row);
    m_offsets[row]->SetValue(0);
    m_quantities[row]->SetValue(0);
    SetModified(true);
    DoApply();
}
