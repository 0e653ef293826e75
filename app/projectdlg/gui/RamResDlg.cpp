/*
 * Edits a project's RAM-resource block as text, beside check boxes and a choice that mirror parts
 * of it. The text is the master: loading a block sets the boxes and the choice from it, and clicks
 * on them write back into it. The choice has two meanings, chip families while the C-output box is
 * checked and code-generation targets while it is not; a chosen target waits in m_target until OK.
 * OK checks the text, stores it in the document, and only then applies it to the controller model
 * and sets the target. The document is held by address and must outlive the dialog.
 */
#include "app/projectdlg/gui/RamResDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/projectdlg/ProjectDialogRules.h"
#include "ladder/codegen/plccore/gui/InstFilesDialogs.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/RamResDoc.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/catalogue/PlcRamRes.h"
#include "ladder/model/catalogue/RamResText.h"
#include "support/host/Host.h"

// The names are written into the block as the "mcu" value and looked up with case, so they are not
// translated. The first one stands in when a block names no chip.
const char* const RamResDlg_ChipFamilies[5] = {"c_stm8s", "c_cortex_m0", "c_cortex_m3", "c2_cortex_asm",
                                               "c_cortex_asm"};

namespace {

// The box of each link bit, bit 0 first.
constexpr int kBoxIds[dlg_RamRes::LinkBoxCount] = {
    dlg_RamRes::ID_Param,   dlg_RamRes::ID_ApiOffRam, dlg_RamRes::ID_Const, dlg_RamRes::ID_PrgHead,
    dlg_RamRes::ID_RevByte, dlg_RamRes::ID_DevPm,     dlg_RamRes::ID_COut};
// Runs parallel to kBoxIds: one index gives the id, the caption and the link bit of a box.
const char* const kBoxCaptions[dlg_RamRes::LinkBoxCount] = {
    wxTRANSLATE("param"),    wxTRANSLATE("ApiOffRam"), wxTRANSLATE("const"), wxTRANSLATE("prghead"),
    wxTRANSLATE("_RevByte"), wxTRANSLATE("_DevPm"),    wxTRANSLATE("_c_out")};
// The position of ID_COut in kBoxIds. The boxes before it, 0 to 5, can be used only while this one
// is checked.
constexpr int kCOutBit = 6;
// Targets run from 0 to 4; this bounds both the list and the selection made from m_target.
constexpr int kTargetCount = 5;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(dlg_RamRes, DialogBase);

// The check-box entry takes any id, so clicks on all link boxes reach one handler, which tells
// them apart by the event's object.
wxBEGIN_EVENT_TABLE(dlg_RamRes, DialogBase)
    EVT_BUTTON(dlg_RamRes::ID_ReadModule, dlg_RamRes::OnReadModuleClick)
    EVT_BUTTON(dlg_RamRes::ID_ReadComment, dlg_RamRes::OnReadCommentClick)
    EVT_BUTTON(dlg_RamRes::ID_CInst, dlg_RamRes::OnCInstClick)
    EVT_BUTTON(dlg_RamRes::ID_Demo, dlg_RamRes::OnDemoClick)
    EVT_UPDATE_UI(dlg_RamRes::ID_Demo, dlg_RamRes::OnDemoUpdate)
    EVT_CHOICE(dlg_RamRes::ID_Choice, dlg_RamRes::OnChoiceSelected)
    EVT_UPDATE_UI(dlg_RamRes::ID_Choice, dlg_RamRes::OnChoiceUpdate)
    EVT_UPDATE_UI(dlg_RamRes::ID_COut, dlg_RamRes::OnCOutUpdate)
    EVT_CHECKBOX(wxID_ANY, dlg_RamRes::OnChkParamClick)
    EVT_BUTTON(wxID_OK, dlg_RamRes::OnOkClick)
    EVT_UPDATE_UI(wxID_OK, dlg_RamRes::OnOkUpdate)
wxEND_EVENT_TABLE()

dlg_RamRes::dlg_RamRes()
{
    Init();
}

dlg_RamRes::dlg_RamRes(wxWindow* parent, CLadderDoc& doc, wxWindowID id, const wxString& caption,
                       const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, doc, id, caption, pos, size, style);
}

void dlg_RamRes::Init()
{
    m_doc = nullptr;
    m_text = nullptr;
    m_readModule = m_readComment = m_cInst = m_demo = nullptr;
    m_choice = nullptr;
    for (wxCheckBox*& box : m_boxes)
        box = nullptr;
    m_target = 0;
}

bool dlg_RamRes::Create(wxWindow* parent, CLadderDoc& doc, wxWindowID id, const wxString& caption,
                        const wxPoint& pos, const wxSize& size, long style)
{
    // Set before the controls are built, because CreateControls already reads the target, the
    // model type and the stored block from the document.
    m_doc = &doc;
    return CreateFromSizer(parent, id, caption.empty() ? _("dlg_RamRes") : caption, pos, size, style,
                                 [this] { CreateControls(); });
}

void dlg_RamRes::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* bag = new wxGridBagSizer(0, 0);
    top->Add(bag, 1, wxGROW | wxALL, 5);

    m_text = new wxTextCtrl(this, ID_Text, wxString(), wxDefaultPosition, wxSize(420, 500), wxTE_MULTILINE,
                            wxDefaultValidator, "text");
    bag->Add(m_text, wxGBPosition(0, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* column = new wxBoxSizer(wxVERTICAL);
    bag->Add(column, wxGBPosition(0, 1), wxDefaultSpan, wxGROW | wxALL, 5);
    auto button = [&](int bid, const char* label) {
        auto* b = new wxButton(this, bid, wxGetTranslation(label), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
        column->Add(b, 0, wxGROW | wxALL, 5);
        return b;
    };
    m_readModule = button(ID_ReadModule, wxTRANSLATE("read module"));
    m_readComment = button(ID_ReadComment, wxTRANSLATE("read comment"));
    m_cInst = button(ID_CInst, wxTRANSLATE("c_inst"));
    m_demo = button(ID_Demo, wxTRANSLATE("demo"));
    m_choice = new wxChoice(this, ID_Choice, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                            "choice");
    column->Add(m_choice, 0, wxGROW | wxALL, 5);
    for (int bit = 0; bit < LinkBoxCount; ++bit) {
        m_boxes[bit] = new wxCheckBox(this, kBoxIds[bit], wxGetTranslation(kBoxCaptions[bit]), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, "check");
        column->Add(m_boxes[bit], 0, wxALL, 5);
    }
    column->AddStretchSpacer();
    column->Add(new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "button"),
                0, wxGROW | wxALL, 5);
    column->Add(new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                             "button"),
                0, wxGROW | wxALL, 5);
    // The list must be filled before the block is read, since RefreshFromText looks for the chip's
    // name in it.
    FillChoice(true);
    m_choice->SetSelection(0);

    // Opening.
    m_target = m_doc->CodeGenTarget();
    // The read handlers ignore their event, so an empty one lets opening take the same path as the
    // buttons.
    wxCommandEvent none;
    OnReadCommentClick(none);
    // On the user model C output is fixed on and the text can be edited. On other models the text
    // is locked against typing, and the module's own block is loaded only when the project
    // supplied none.
    if (static_cast<int>(m_doc->GetPlcType()) == PlcModule_UserModelType) {
        m_boxes[kCOutBit]->SetValue(true);
        m_boxes[kCOutBit]->Disable();
    } else {
        m_text->Disable();
        if (m_text->GetValue().empty())
            OnReadModuleClick(none);
    }
    // Setting a box from code sends no click event, so the click is played by hand. It writes the
    // flags into the text and swaps in the target list when C output is off.
    LinkBoxClicked(m_boxes[kCOutBit]);
}

bool dlg_RamRes::COut() const
{
    return m_boxes[kCOutBit]->IsChecked();
}

// Clearing drops the selection, so callers have to select again. In the target list the position
// of an entry is its target number, which OnChoiceSelected relies on.
void dlg_RamRes::FillChoice(bool chipFamilies)
{
    m_choice->Clear();
    if (chipFamilies) {
        for (const char* name : RamResDlg_ChipFamilies)
            m_choice->Append(name);
    } else {
        for (int target = 0; target < kTargetCount; ++target)
            m_choice->Append(CodeGenTarget_Name(target));
    }
}

void dlg_RamRes::GetTextValue(const wxString& key, wxString& value) const
{
    RamRes_GetKeyValue(key, value, m_text->GetValue());
}

void dlg_RamRes::SetTextValue(const wxString& key, const wxString& value)
{
    wxString text = m_text->GetValue();
    // An unchanged text is not written back, so the control is left undisturbed.
    if (RamResText_SetValue(text, key, value))
        m_text->ChangeValue(text);
}

void dlg_RamRes::SetLinkFromBoxes(wxString& text) const
{
    // Box n becomes bit n: with only param (bit 0) and const (bit 2) checked, the flags are 1 + 4
    // = 5.
    uint32_t flags = 0;
    for (int bit = 0; bit < LinkBoxCount; ++bit)
        if (m_boxes[bit]->IsChecked())
            flags |= 1u << bit;
    RamRes_SetLinkFlags(flags, text);
}

void dlg_RamRes::SetBoxesFromLink(uint32_t flags)
{
    // The C-core controller always has C output, whatever a loaded text says.
    if (static_cast<int>(m_doc->GetPlcType()) == PlcModule_UserModelType)
        flags |= RamRes_COutFlag;
    // The reverse of SetLinkFromBoxes: 0x41 checks param and _c_out and clears the rest. SetValue
    // on a check box sends no event, so this does not come back through LinkBoxClicked.
    for (int bit = 0; bit < LinkBoxCount; ++bit)
        m_boxes[bit]->SetValue((flags >> bit) & 1u);
}

void dlg_RamRes::RefreshFromText(const wxString& text)
{
    SetBoxesFromLink(RamRes_GetLinkFlags(text));
    wxString mcu;
    RamRes_GetKeyValue("mcu", mcu, text);
    if (mcu.empty())
        mcu = RamResDlg_ChipFamilies[0];
    // A name that is not in the list on view leaves the selection as it was.
    const int at = m_choice->FindString(mcu, true);
    if (at != wxNOT_FOUND)
        m_choice->SetSelection(at);
}

void dlg_RamRes::OnReadCommentClick(wxCommandEvent& /*event*/)
{
    wxString block;
    RamRes_GetDocBlock(*m_doc, block);
    // Anything before the block is dropped. A project without a block leaves the text, the boxes
    // and the choice untouched.
    const size_t at = block.find("RamRes");
    if (at == wxString::npos)
        return;
    m_text->ChangeValue(block.substr(at));
    RefreshFromText(m_text->GetValue());
}

void dlg_RamRes::OnReadModuleClick(wxCommandEvent& /*event*/)
{
    wxString text;
    plc_RamResBlockText(text, static_cast<int>(m_doc->GetPlcType()));
    wxString block;
    RamRes_GetDocBlock(*m_doc, block);
    // The flags come from the module's text, but C output is added when the project's stored block
    // has it, so loading the module's values does not switch it off. The stored block is asked,
    // not the text on screen.
    uint32_t flags = RamRes_GetLinkFlags(text);
    if (RamRes_IsCOut(block))
        flags |= RamRes_COutFlag;
    RamRes_SetLinkFlags(flags, text);
    m_text->ChangeValue(text);
    RefreshFromText(text);
}

void dlg_RamRes::OnCInstClick(wxCommandEvent& /*event*/)
{
    c_make_inst(this);
}

void dlg_RamRes::OnDemoClick(wxCommandEvent& /*event*/)
{
    m_text->ChangeValue(RamRes_DefaultText());
    RefreshFromText(m_text->GetValue());
}

void dlg_RamRes::OnDemoUpdate(wxUpdateUIEvent& event)
{
    event.Enable(static_cast<int>(m_doc->GetPlcType()) == PlcModule_UserModelType);
}

void dlg_RamRes::OnChoiceSelected(wxCommandEvent& /*event*/)
{
    const int at = m_choice->GetSelection();
    if (at == wxNOT_FOUND)
        return;
    // With C output on, the entry is a chip name and goes into the text at once. With it off, the
    // position is the target number, which reaches the document only through OK.
    if (COut())
        SetTextValue("mcu", m_choice->GetString(static_cast<unsigned>(at)));
    else
        m_target = at;
}

void dlg_RamRes::OnChoiceUpdate(wxUpdateUIEvent& event)
{
    // A chip name is written into the block, so the block must be complete first; a target needs
    // no text.
    event.Enable(!COut() || RamResText_IsComplete(m_text->GetValue()));
}

void dlg_RamRes::OnCOutUpdate(wxUpdateUIEvent& event)
{
    const bool on = COut();
    // The loop stops short of the C-output box, which must stay usable to switch the others back
    // on, or stay disabled where CreateControls fixed it.
    for (int bit = 0; bit < kCOutBit; ++bit)
        m_boxes[bit]->Enable(on);
    event.Skip();
}

void dlg_RamRes::OnChkParamClick(wxCommandEvent& event)
{
    // If the source is not a check box the cast gives null; LinkBoxClicked then still updates the
    // text but leaves the list alone.
    LinkBoxClicked(dynamic_cast<wxCheckBox*>(event.GetEventObject()));
    event.Skip();
}

// A click on any link box rewrites the flags in the text; only the C-output box also changes what
// the choice lists.
void dlg_RamRes::LinkBoxClicked(wxCheckBox* box)
{
    wxString text = m_text->GetValue();
    SetLinkFromBoxes(text);
    m_text->ChangeValue(text);
    if (box != m_boxes[kCOutBit])
        return;
    if (COut()) {
        wxLogInfo("_chk_c_out checked 1");
        FillChoice(true);
        // Refilling the list cleared its selection, so it is restored from the text's "mcu" value
        // or, without one, from the first family. An incomplete block leaves nothing selected.
        if (RamResText_IsComplete(text)) {
            wxString mcu;
            RamRes_GetKeyValue("mcu", mcu, text);
            const int at = m_choice->FindString(mcu.empty() ? wxString(RamResDlg_ChipFamilies[0]) : mcu, true);
            if (at != wxNOT_FOUND)
                m_choice->SetSelection(at);
        }
    } else {
        wxLogInfo("_chk_c_out checked 0");
        FillChoice(false);
        // A document target outside 0 to 4 selects nothing, yet m_target keeps it, so OK with C
        // output off hands it back unchanged.
        if (m_target >= 0 && m_target < kTargetCount)
            m_choice->SetSelection(m_target);
    }
}

void dlg_RamRes::OnOkClick(wxCommandEvent& event)
{
    const wxString text = m_text->GetValue();
    // OnOkUpdate disables the button by the same test, but only when update events run, so the
    // click is tested again.
    if (!RamResText_IsComplete(text))
        return;
    // Checked before the document is touched, so a refusal leaves the project as it was.
    if (RamResText_NumericPartTooLong(text)) {
        Host().Message(_("The RAM-resource values are too long: the controller model reads at most 1022 bytes "
                         "of them. Remove some lines."),
                       _("dlg_RamRes"), IHost::StyleOk | IHost::IconWarning);
        return;
    }
    // The project keeps the block whole or not at all.
    if (!m_doc->SetRamResText(text)) {
        Host().Message(_("The RAM-resource block does not fit beside the project comment (1023 bytes together). "
                         "Shorten the comment in the project properties."),
                       _("dlg_RamRes"), IHost::StyleOk | IHost::IconWarning);
        return;
    }
    // Applied only after the document has taken the text, so a refused block does not reach the
    // controller model. With C output on, the target becomes the default and the one held in
    // m_target is not stored.
    plc_RamResApply(text, static_cast<int>(m_doc->GetPlcType()));
    m_doc->SetCodeGenTarget(COut() ? CodeGen::Default : m_target);
    event.Skip();
}

void dlg_RamRes::OnOkUpdate(wxUpdateUIEvent& event)
{
    event.Enable(RamResText_IsComplete(m_text->GetValue()));
}
