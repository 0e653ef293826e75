/*
 * Runs the modal dialog that picks a memory area, its first and last address, a number format and
 * a data length. The controls hold the working state: area changes reload the address limits and
 * the area's default format, and display changes restrict the lengths that can be chosen. OnOK
 * checks the input, copies the controls into the public members and ends the dialog, after which
 * MemorySet_Ask moves them into the caller's range. Until OnOK has run, the members need not match
 * the controls.
 */
#include "editor/gui/views/MemorySetDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/views/MemorySetRules.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/gui/FitSize.h"
#include "support/host/Host.h"

namespace {

constexpr int kAreaChoiceId = 9998;
constexpr int kDisplayRadioId = 9997;
constexpr int kLengthRadioId = 9996;

} // namespace

// Builds the controls, binds the handlers, then fills in the values. With a range the dialog opens
// on that range; without one it opens on area 9 with the whole area selected.
dlg_MemorySet::dlg_MemorySet(wxWindow* parent, int plcType, const MemAreaRange* range)
    : DialogBase(parent, wxID_ANY, wxGetTranslation(wxString::FromUTF8("内存设定")), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_nPlcType(plcType)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxFlexGridSizer(2, 0, 0);
    // Adds the left cell of a row in the two-column grid. Rows without a label use a spacer for
    // that cell, or the check boxes would slip into the left column.
    const auto label = [&](const char* text) {
        column->Add(Grown(new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, FromDIP(wxSize(65, -1)), wxALIGN_RIGHT)), 0,
                    wxALIGN_CENTER | wxALL, 5);
    };
    label("Type ");
    // A first entry for creating the control; FillAreaChoice clears it and appends the real areas.
    const wxString first[] = {"IB"};
    area_ = new wxChoice(this, kAreaChoiceId, wxDefaultPosition, FromDIP(wxSize(120, -1)), 1, first);
    column->Add(area_, 0, wxALIGN_CENTER | wxALL, 5);
    label("Addr Start");
    // The limits 0 to 100 hold just during construction. SetArea or the default branch below sets
    // those of the area.
    start_ = new wxSpinCtrl(this, wxID_ANY, "0", wxDefaultPosition, FromDIP(wxSize(120, -1)), wxSP_ARROW_KEYS, 0, 100, 0);
    column->Add(start_, 0, wxALIGN_CENTER | wxALL, 5);
    label("Addr End");
    end_ = new wxSpinCtrl(this, wxID_ANY, "1", wxDefaultPosition, FromDIP(wxSize(120, -1)), wxSP_ARROW_KEYS, 1, 100, 1);
    column->Add(end_, 0, wxALIGN_CENTER | wxALL, 5);
    column->AddSpacer(1);
    hide_ = new wxCheckBox(this, wxID_ANY, "Hide Address in Cell", wxDefaultPosition, FromDIP(wxSize(140, -1)));
    column->Add(hide_, 0, wxALIGN_CENTER | wxALL, 5);
    column->AddSpacer(1);
    alias_ = new wxCheckBox(this, wxID_ANY, "Show Alias Colums", wxDefaultPosition, FromDIP(wxSize(140, -1)));
    alias_->Disable();
    column->Add(alias_, 0, wxALIGN_CENTER | wxALL, 5);
    GrowToBestSize({area_, start_, end_, hide_, alias_});
    upper->Add(column, 0, wxALIGN_CENTER | wxALL, 5);
    const wxString displays[] = {"Signed", "Unsigned", "HEX", "Binary", "Float"};
    display_ = new wxRadioBox(this, kDisplayRadioId, "display type", wxDefaultPosition, FromDIP(wxSize(100, -1)), 5,
                              displays, 1, wxRA_SPECIFY_COLS);
    upper->Add(Grown(display_), 0, wxALIGN_CENTER);
    const wxString lengths[] = {"bool(1bit)", "8bit", "16bit", "32bit"};
    length_ = new wxRadioBox(this, kLengthRadioId, "datalen", wxDefaultPosition, FromDIP(wxSize(100, -1)), 4, lengths, 1,
                             wxRA_SPECIFY_COLS);
    upper->Add(Grown(length_), 0, wxALIGN_CENTER);
    top->Add(upper, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(350, -1))), 0, wxALIGN_CENTER | wxALL, 5);
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    rangeText_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(260, -1)), wxTE_MULTILINE);
    lower->Add(rangeText_, 0, wxALIGN_CENTER | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    AddOkCancel(buttons, wxALIGN_CENTER | wxALL, 5, {"OK", "Cancel"});
    lower->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(lower, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(top);

    Bind(wxEVT_CHOICE, &dlg_MemorySet::OnAreaChoice, this, kAreaChoiceId);
    Bind(wxEVT_RADIOBOX, &dlg_MemorySet::OnDisplayRadio, this, kDisplayRadioId);
    Bind(wxEVT_RADIOBOX, &dlg_MemorySet::OnDataLenRadio, this, kLengthRadioId);
    Bind(wxEVT_BUTTON, &dlg_MemorySet::OnOK, this, wxID_OK);

    // The list has to be filled before an area is selected, because the selection is made by
    // index.
    FillAreaChoice();
    if (range) {
        // SetArea does not store the area, so it is set here for ApplyFormat, which reads m_nArea.
        m_nArea = range->area;
        SetArea(range->area, range->start, range->count);
    } else {
        m_nArea = 9;
        area_->SetSelection(0);
        const int size = PlcModule_AreaSize(m_nPlcType, m_nArea);
        ShowRange(size, MemoryAreaName(m_nArea));
        const MemorySpinRanges r = MemorySet_Ranges(size);
        start_->SetRange(0, r.endMax);
        start_->SetValue(0);
        end_->SetRange(0, r.endMax);
        end_->SetValue(r.endMax);
    }
    ApplyFormat();
}

// Entry i stands for MemoryArea_CodeAt(i), and the handlers turn the selected index back into a
// code with the same function. Sorting or filtering this list would break that mapping.
void dlg_MemorySet::FillAreaChoice()
{
    area_->Clear();
    for (int i = 0; i < MemoryArea_Count; ++i) {
        const int code = MemoryArea_CodeAt(i);
        area_->Append(MemoryAreaName(code), reinterpret_cast<void*>(static_cast<intptr_t>(code)));
    }
}

void dlg_MemorySet::ShowRange(int size, const wxString& name)
{
    // Shows the last address, not the size: a size of 1024 gives 0-1023. A size of zero or less
    // gives 0-0.
    rangeText_->SetValue(wxString::Format(wxGetTranslation("%s(Range):%d-%d"), name, 0, size > 0 ? size - 1 : 0));
}

void dlg_MemorySet::SetArea(int area, int start, int count)
{
    area_->SetSelection(MemoryAreaIndex(area));
    const int size = PlcModule_AreaSize(m_nPlcType, area);
    const MemorySpinRanges r = MemorySet_Ranges(size);
    start_->SetRange(r.startMin, r.startMax);
    // Limits before values, here and for the end: a spin control forces its value into the limits
    // in force at that moment.
    start_->SetValue(start);
    end_->SetRange(r.endMin, r.endMax);
    // The end address is inclusive: start 10 and count 5 give 14.
    end_->SetValue(start + count - 1);
    ShowRange(size, MemoryAreaName(area));
}

// Works from the display shown in the radio box and the length stored in m_nDataLen, so that
// member has to be up to date before the call. The length that comes back as selected may differ
// from it.
void dlg_MemorySet::RestrictLengths()
{
    const MemoryLengthChoice choice = MemorySet_LengthsFor(display_->GetSelection(), m_nDataLen);
    for (int l = 0; l < 4; ++l)
        length_->Enable(static_cast<unsigned>(l), choice.enabled[l]);
    length_->SetSelection(choice.selected);
}

// Puts the area's default format into the radio boxes and drops any earlier choice. A changeable
// format can be edited within the allowed lengths; a fixed one is shown disabled.
void dlg_MemorySet::ApplyFormat()
{
    const MemoryAreaFormat format = MemoryAreaDefaultFormat(m_nArea);
    if (format.changeable) {
        display_->Enable();
        length_->Enable();
        for (unsigned l = 0; l < 4; ++l)
            length_->Enable(l, true);
        m_nDataLen = format.dataLength;
        m_nDisplay = format.display;
        display_->SetSelection(m_nDisplay);
        length_->SetSelection(m_nDataLen);
        RestrictLengths();
        // Read back because RestrictLengths may have moved the selection to another length.
        m_nDisplay = display_->GetSelection();
        m_nDataLen = length_->GetSelection();
    } else {
        // The members are left alone in this branch; OnOK takes the format from the radio boxes,
        // which also works while they are disabled.
        length_->SetSelection(format.dataLength);
        display_->SetSelection(format.display);
        display_->Disable();
        length_->Disable();
    }
}

// Picking another area discards the old addresses and proposes the whole area, from 0 to the
// largest end address.
void dlg_MemorySet::OnAreaChoice(wxCommandEvent&)
{
    const int index = area_->GetSelection();
    m_nArea = MemoryArea_CodeAt(index);
    const int size = PlcModule_AreaSize(m_nPlcType, m_nArea);
    const MemorySpinRanges r = MemorySet_Ranges(size);
    start_->SetRange(r.startMin, r.startMax);
    start_->SetValue(0);
    end_->SetRange(r.endMin, r.endMax);
    end_->SetValue(r.endMax);
    ShowRange(size, area_->GetString(static_cast<unsigned>(index)));
    ApplyFormat();
}

// The length chosen so far, still in m_nDataLen, is offered to the new display type first; the
// result is then read back into the members.
void dlg_MemorySet::OnDisplayRadio(wxCommandEvent&)
{
    for (unsigned l = 0; l < 4; ++l)
        length_->Enable(l, true);
    RestrictLengths();
    m_nDisplay = display_->GetSelection();
    m_nDataLen = length_->GetSelection();
}

// Keeps m_nDataLen in step with the user's choice, which RestrictLengths starts from at the next
// display change.
void dlg_MemorySet::OnDataLenRadio(wxCommandEvent&)
{
    m_nDisplay = display_->GetSelection();
    m_nDataLen = length_->GetSelection();
}

void dlg_MemorySet::OnOK(wxCommandEvent&)
{
    const int index = area_->GetSelection();
    m_nArea = MemoryArea_CodeAt(index);
    // An area with no units on this model is refused. Returning without EndModal keeps the dialog
    // open, so the user can choose again.
    if (PlcModule_AreaSize(m_nPlcType, m_nArea) <= 0) {
        Host().Message(MemorySet_NoUnitsMessage(MemoryAreaName(m_nArea)), "Wanging", IHost::StyleOk | IHost::IconError);
        return;
    }
    m_nStart = start_->GetValue();
    m_nCount = MemorySet_Count(m_nStart, end_->GetValue());
    // An end address that yields no positive count is refused in the same way.
    if (m_nCount <= 0) {
        Host().Message(MemorySet_OrderMessage(), "Wanging", IHost::StyleOk | IHost::IconError);
        return;
    }
    m_nDisplay = display_->GetSelection();
    m_nDataLen = length_->GetSelection();
    m_bHideAddr = hide_->GetValue();
    EndModal(wxID_OK);
}

// The range is written only after OK, so a cancelled dialog leaves it as it was. The dialog lives
// on the stack and its members are read before it is destroyed.
bool MemorySet_Ask(wxWindow* parent, int plcType, const MemAreaRange* preset, MemoryRange& range)
{
    dlg_MemorySet dlg(parent, plcType, preset);
    if (preset)
        dlg.SetArea(preset->area, preset->start, preset->count);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    range.area = dlg.m_nArea;
    range.start = dlg.m_nStart;
    range.count = dlg.m_nCount;
    range.dataLength = dlg.m_nDataLen;
    range.displayType = dlg.m_nDisplay;
    range.hideAddress = dlg.m_bHideAddr ? 1 : 0;
    return true;
}
