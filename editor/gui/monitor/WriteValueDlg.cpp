/*
 * Builds the value dialog in code and drives it around one operand. SetOperand fills in the
 * address, the type and the hint; OnOK parses the typed text by the selected type and the ticked
 * radix, then either stores the word and finishes or starts the blink timer. Each timer event
 * takes one step from blink_, which decides whether the hint line goes on blinking or comes to
 * rest. Enter and Escape typed in the value field reach the dialog's key handler through
 * CWriteValueText.
 */
#include "editor/gui/monitor/WriteValueDlg.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/operands/OperandKinds.h"
#include "support/gui/FitSize.h"
#include "support/gui/FitToSizer.h"

wxBEGIN_EVENT_TABLE(CWriteValueText, wxTextCtrl)
    EVT_CHAR(CWriteValueText::OnChar)
wxEND_EVENT_TABLE()

CWriteValueText::CWriteValueText(CWriteValueDlg* dialog, wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, size, wxTE_PROCESS_ENTER), dialog_(dialog)
{
}

void CWriteValueText::OnChar(wxKeyEvent& event)
{
    // These two keys go to the dialog without Skip, so the text control does not act on them as
    // well. Every other key has to be skipped, or it would never be typed into the field.
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_ESCAPE) {
        dialog_->OnChar(event);
        return;
    }
    event.Skip();
}

wxBEGIN_EVENT_TABLE(CWriteValueDlg, DialogBase)
    EVT_BUTTON(wxID_OK, CWriteValueDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CWriteValueDlg::OnCancel)
    EVT_CHAR(CWriteValueDlg::OnChar)
    EVT_TIMER(WriteValueId::BlinkTimer, CWriteValueDlg::OnTimer)
wxEND_EVENT_TABLE()

CWriteValueDlg::CWriteValueDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
    : DialogBase(parent, id, caption, pos, size, style, "dialog"), timer_(this, WriteValueId::BlinkTimer)
{
    CreateControls();
}

CWriteValueDlg::~CWriteValueDlg()
{
    timer_.Stop();
}

void CWriteValueDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wxSize labelSize = FromDIP(wxSize(80, -1));
    const wxSize fieldSize = FromDIP(wxSize(150, -1));

    auto* labels = new wxBoxSizer(wxVERTICAL);
    for (const char* text : {"地址(Address)", "数量类型(Data type)", "值(Value)"}) {
        labels->Add(Grown(new wxStaticText(this, wxID_STATIC, wxString::FromUTF8(text), wxDefaultPosition,
                                           labelSize, wxALIGN_RIGHT | wxST_NO_AUTORESIZE)),
                    0, wxEXPAND | wxALL, FromDIP(5));
        labels->AddSpacer(FromDIP(5));
    }
    row->AddSpacer(FromDIP(20));
    row->Add(labels, 0, wxALIGN_CENTER_VERTICAL);

    auto* fields = new wxBoxSizer(wxVERTICAL);
    addressField_ = new wxTextCtrl(this, WriteValueId::Address, wxString(), wxDefaultPosition, fieldSize);
    addressField_->Enable(false);
    wxArrayString labelsOfTypes;
    // The labels are added in type-code order, so an entry's index is its type code. SetOperand
    // and OnOK both rely on this when they set and read the selection.
    for (int code = 0; code < DataType_Count; ++code)
        labelsOfTypes.Add(WriteValue_TypeLabel(code));
    typeList_ = new wxComboBox(this, WriteValueId::Type, wxString(), wxDefaultPosition, fieldSize, labelsOfTypes,
                               wxCB_DROPDOWN | wxCB_READONLY);
    typeList_->Enable(false);
    valueField_ = new CWriteValueText(this, this, WriteValueId::Value, fieldSize);
    for (wxWindow* w : {static_cast<wxWindow*>(addressField_), static_cast<wxWindow*>(typeList_),
                        static_cast<wxWindow*>(valueField_)})
        fields->Add(w, 0, wxALL, FromDIP(5));
    row->Add(fields, 0, wxALIGN_CENTER_VERTICAL);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    AddOkCancel(buttons, wxALL, FromDIP(5), {"OK", "Cancel"});
    row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL);
    row->AddSpacer(FromDIP(20));
    top->Add(row, 0, wxTOP, FromDIP(10));

    // A radio group always has a ticked button: a hidden first one stands for
    // "none ticked", which the dialog shows when it opens.
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, "Input Type");
    wxWindow* box = group->GetStaticBox();
    const wxSize radioSize = FromDIP(wxSize(70, -1));
    // wxRB_GROUP opens the group at this button, and the four made next without the flag join it,
    // so the order of creation matters.
    noRadix_ = new wxRadioButton(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    noRadix_->Hide();
    hex_ = new wxRadioButton(box, WriteValueId::Hex, "HEX", wxDefaultPosition, radioSize);
    dec_ = new wxRadioButton(box, WriteValueId::Dec, "DEC", wxDefaultPosition, radioSize);
    octal_ = new wxRadioButton(box, WriteValueId::Octal, "Octal", wxDefaultPosition, radioSize);
    bin_ = new wxRadioButton(box, WriteValueId::Bin, "BIN", wxDefaultPosition, radioSize);
    noRadix_->SetValue(true);
    for (wxRadioButton* b : {hex_, dec_, octal_, bin_})
        group->Add(Grown(b), 0, wxALL, FromDIP(5));
    top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(20));
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, FromDIP(5));
    // The lone line break makes an empty label that is already two lines high.
    hintLine_ = new wxStaticText(this, wxID_STATIC, "\n", wxDefaultPosition, FromDIP(wxSize(280, -1)));
    // Read before any refusal can colour the line, so that OnTimer can put the normal colour back.
    defaultColour_ = hintLine_->GetForegroundColour();
    top->Add(hintLine_, 0, wxLEFT | wxRIGHT, FromDIP(20));
    top->AddSpacer(FromDIP(10));
    SetSizer(top);
    FitToSizer(this);
}

wxRadioButton* CWriteValueDlg::GetRadio(int id) const
{
    switch (id) {
    case WriteValueId::Hex:
        return hex_;
    case WriteValueId::Bin:
        return bin_;
    case WriteValueId::Dec:
        return dec_;
    case WriteValueId::Octal:
        return octal_;
    default:
        return nullptr;
    }
}

int CWriteValueDlg::DataTypeOfOperand() const
{
    // DataType_Count stands for "no type" when no operand is set. Callers must check the range
    // before they use the result as a type code.
    return operand_ ? OperandKind_DataType(operand_->GetKind()) : DataType_Count;
}

void CWriteValueDlg::ShowHint(const wxString& text)
{
    hintLine_->SetLabel(text);
    // A longer hint widens the dialog; it never shrinks between blink steps.
    GrowToBestSize(hintLine_);
    FitToSizer(this, GetSize());
}

// The pointer is kept and read again at each blink step, so the operand must outlive its use here.
// Null empties the address. With null, or a kind whose type code is out of range, the earlier type
// selection and hint stay as they were.
void CWriteValueDlg::SetOperand(CElementParam* operand)
{
    operand_ = operand;
    addressField_->SetValue(operand ? operand->GetText() : wxString());
    valueField_->SetFocus();
    const int code = DataTypeOfOperand();
    if (code < 0 || code >= DataType_Count)
        return;
    typeList_->SetSelection(code);
    ShowHint(WriteValue_Hint(code));
}

void CWriteValueDlg::OnOK(wxCommandEvent&)
{
    // Until the user ticks a radix all four flags are false, because the hidden button holds the
    // tick.
    const int radix = WriteValue_Radix(hex_->GetValue(), bin_->GetValue(), dec_->GetValue(), octal_->GetValue());
    const int code = typeList_->GetSelection();
    uint32_t value = 0;
    // The text is parsed into a local, so a refused entry leaves value_ as it was, 0 at first.
    if (WriteValue_ParseValue(valueField_->GetValue(), code, radix, value)) {
        value_ = value;
        Finish(wxID_OK);
        return;
    }
    // The dialog stays open. Only the colour changes at once; the text follows with the first
    // timer event, kStepMs later. Another refused OK while the line blinks restarts the interval
    // but does not reset blink_.
    timer_.StartOnce(CWriteValueBlink::kStepMs);
    hintLine_->SetForegroundColour(highlight_);
    hintLine_->Refresh();
}

void CWriteValueDlg::Finish(int code)
{
    // EndModal may only be called while ShowModal runs. Otherwise the code is stored for
    // GetReturnCode and the window is hidden, not destroyed.
    if (IsModal()) {
        EndModal(code);
        return;
    }
    SetReturnCode(code);
    Hide();
}

void CWriteValueDlg::OnCancel(wxCommandEvent&)
{
    Finish(wxID_CANCEL);
}

void CWriteValueDlg::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_RETURN) {
        // Enter takes the same path as the OK button; OnOK does not look at its event, so a bare
        // one will do.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        OnOK(ok);
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE) {
        Finish(wxID_CANCEL);
        return;
    }
    event.Skip();
}

void CWriteValueDlg::OnTimer(wxTimerEvent&)
{
    const CWriteValueBlink::Step step = blink_.OnTimer();
    const int code = DataTypeOfOperand();
    const wxString hint = code >= 0 && code < DataType_Count ? WriteValue_Hint(code) : wxString("\n");
    // The timer is one-shot, so every further step has to start it again. The line keeps the
    // highlight colour during these steps, and showError picks the error text or the hint. The
    // last step shows the hint in the normal colour.
    if (step.again) {
        timer_.StartOnce(CWriteValueBlink::kStepMs);
        ShowHint(step.showError ? WriteValue_ErrorText() : hint);
        return;
    }
    timer_.Stop();
    hintLine_->SetForegroundColour(defaultColour_);
    ShowHint(hint);
    hintLine_->Refresh();
}
