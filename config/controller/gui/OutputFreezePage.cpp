/*
 * Builds the page for the output freeze block: one enabling checkbox and two grids of eight rows
 * by eight output boxes. CreateControls makes the boxes, and OutputBoxes later finds them again by
 * walking the grids, which gives them the order that LoadFromDoc and Apply use as the index into
 * the decoded values. The enabling checkbox decides whether the grids are greyed, so code that
 * sets it also calls EnableOutputs. Apply writes the block and then refills the compiler's
 * parameter head.
 */
#include "config/controller/gui/OutputFreezePage.h"

#include <new>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ladder/compiler/ParamHead.h"
#include "support/gui/OwnLabelButton.h"

namespace {
constexpr int FirstOutputId = 10000;
// Ids the output boxes must not take; 10070 belongs to the enabling checkbox. The 128 boxes
// therefore run from 10000 to 10129 with two gaps: the fifteenth, Q1.1, gets 10015 instead of
// 10014.
constexpr int SkippedIds[] = {10014, OutputFreezeId::Enable};
} // namespace

wxBEGIN_EVENT_TABLE(outputfreeze, ControllerPage)
    EVT_BUTTON(wxID_APPLY, outputfreeze::OnApplyClick)
    EVT_UPDATE_UI(wxID_APPLY, outputfreeze::OnUpdateApply)
    EVT_CHECKBOX(wxID_ANY, outputfreeze::OnCheckBox)
    EVT_BUTTON(wxID_DEFAULT, outputfreeze::OnDefault)
wxEND_EVENT_TABLE()

outputfreeze::outputfreeze(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : ControllerPage(parent, id, blockId, param, wxTRANSLATE("outputfreeze"))
{
}

_WidgetsPage* outputfreeze::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new (std::nothrow) outputfreeze(parent, id, blockId, param);
}

void outputfreeze::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    m_enable = new wxCheckBox(this, OutputFreezeId::Enable,
                              _("Enable freeze outputs in last state when plc switch to stop mode."), wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, "check");
    first->Add(m_enable, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    first->Add(new wxButton(this, wxID_DEFAULT, _("Default")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    first->Add(new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    first->Add(190, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(first, 0, wxALL, 5);

    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Outputs in last state."));
    wxWindow* box = group->GetStaticBox();
    int id = FirstOutputId;
    auto nextId = [&id] {
        while (std::find(std::begin(SkippedIds), std::end(SkippedIds), id) != std::end(SkippedIds))
            ++id;
        return id++;
    };
    for (int g = 0; g < 2; ++g) {
        m_grids[g] = new wxFlexGridSizer(9, 0, 0);
        m_grids[g]->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
        for (int k = 7; k >= 0; --k)
            m_grids[g]->Add(new wxStaticText(box, wxID_STATIC, wxString::Format("%d", k)), 0, wxALIGN_CENTER | wxALL, 5);
        for (int row = 0; row < 8; ++row) {
            m_grids[g]->Add(new wxStaticText(box, wxID_STATIC, wxString::Format("Q%d.", g * 8 + row)), 0,
                            wxALIGN_CENTER | wxALL, 5);
            // Here k counts columns, not bits: column 0 stands under the heading "7". Box index c
            // is thus output byte * 8 + (7 - bit), so Q0.7 is 0, Q0.0 is 7 and Q9.3 is 9 * 8 + 4 =
            // 76.
            for (int k = 0; k < 8; ++k)
                m_grids[g]->Add(new wxCheckBox(box, nextId(), wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                               wxDefaultValidator, "check"),
                                0, wxALIGN_CENTER | wxALL, 5);
        }
        group->Add(m_grids[g], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        if (g == 0)
            group->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    top->Add(group, 0, wxALL, 5);
    SetSizer(top);
    m_enable->SetValue(false);
    EnableOutputs(false);
    LoadFromDoc();
}

std::vector<wxCheckBox*> outputfreeze::OutputBoxes() const
{
    std::vector<wxCheckBox*> boxes;
    for (wxFlexGridSizer* grid : m_grids) {
        if (!grid)
            continue;
        // The name "check" separates the boxes from the labels, and spacers have no window. The
        // enabling checkbox has the same name but sits outside the grids, so it is not collected.
        for (wxSizerItem* item : grid->GetChildren())
            if (wxWindow* w = item->GetWindow(); w && w->GetName() == "check")
                boxes.push_back(static_cast<wxCheckBox*>(w));
    }
    return boxes;
}

void outputfreeze::EnableOutputs(bool on)
{
    // Greys the row and column labels along with the boxes. Both grids must exist, which is why
    // CreateControls calls this after building them.
    for (wxFlexGridSizer* grid : m_grids)
        for (wxSizerItem* item : grid->GetChildren())
            if (wxWindow* w = item->GetWindow())
                w->Enable(on);
}

void outputfreeze::LoadFromDoc()
{
    uint8_t block[OutFreezeBytes] = {};
    if (!m_enable || !ReadBlock(block))
        return;
    Reload([&] {
        const OutFreezeValues v = OutFreeze_Read(block);
        m_enable->SetValue(v.enabled);
        const std::vector<wxCheckBox*> boxes = OutputBoxes();
        // Stops at the shorter of the two lists, so neither the controls nor the decoded values
        // are indexed past their end.
        for (size_t c = 0; c < boxes.size() && c < v.boxes.size(); ++c)
            boxes[c]->SetValue(v.boxes[c]);
        EnableOutputs(v.enabled);
    });
}

bool outputfreeze::Apply()
{
    if (!m_enable)
        return false;
    OutFreezeValues v;
    v.enabled = m_enable->GetValue();
    const std::vector<wxCheckBox*> boxes = OutputBoxes();
    // Greyed boxes still return their ticks, so these are handed to OutFreeze_Write even when the
    // freeze is off.
    for (size_t c = 0; c < boxes.size() && c < v.boxes.size(); ++c)
        v.boxes[c] = boxes[c]->GetValue();
    uint8_t block[OutFreezeBytes];
    OutFreeze_Write(v, block);
    const bool written = WriteBlock(block);
    compile_FillDevParamHead();
    return written;
}

void outputfreeze::OnCheckBox(wxCommandEvent& event)
{
    SetModified(true);
    if (event.GetEventObject() == m_enable)
        EnableOutputs(m_enable->GetValue());
    event.Skip();
}

void outputfreeze::OnDefault(wxCommandEvent&)
{
    // SetValue sends no checkbox event, so the greying that OnCheckBox would do is done here. The
    // ticks in the grids stay as they are.
    m_enable->SetValue(false);
    EnableOutputs(false);
    SetModified(true);
}
