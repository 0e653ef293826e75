/*
 * Edits one operand's text in a field placed over the canvas. BeginEdit sets it up, and each way
 * of finishing runs through End, which passes the canvas either the new text or a cancel and then
 * hides the field. Moving the focus or hiding can raise a focus loss that re-enters End, so
 * operand_ is cleared first and the second pass finds nothing to finish.
 */
#include "editor/gui/LadderInPlaceEdit.h"

#include <algorithm>

#include "editor/gui/LadderCanvas.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"

wxBEGIN_EVENT_TABLE(CLadderInPlaceEdit, wxTextCtrl)
    EVT_SET_FOCUS(CLadderInPlaceEdit::OnSetFocus)
    EVT_CHAR(CLadderInPlaceEdit::OnChar)
    EVT_KILL_FOCUS(CLadderInPlaceEdit::OnKillFocus)
    EVT_TEXT_ENTER(wxID_ANY, CLadderInPlaceEdit::OnEnter)
wxEND_EVENT_TABLE()

CLadderInPlaceEdit::CLadderInPlaceEdit(CLadderCanvas* canvas, CElementParam* operand)
    : wxTextCtrl(canvas, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(0, 0),
                 wxBORDER_NONE | wxTE_PROCESS_ENTER | wxTE_CENTRE, wxDefaultValidator, "text"),
      canvas_(canvas)
{
    Hide();
    if (operand)
        BeginEdit(operand);
}

void CLadderInPlaceEdit::BeginEdit(CElementParam* operand)
{
    // The operand is cleared before Hide, so a focus loss caused by hiding has nothing to commit.
    if (!operand || !canvas_ || !canvas_->IsOperandAlive(operand)) {
        operand_ = nullptr;
        element_ = nullptr;
        Hide();
        return;
    }
    operand_ = operand;
    element_ = operand->GetOwner();
    elementType_ = element_ ? element_->GetType() : 0;
    const ModelRect& r = operand->GetTextRect();
    // The text rectangle is in unscrolled canvas coordinates, while a child window is placed
    // relative to the visible corner.
    const wxPoint at = canvas_->CalcScrolledPosition(wxPoint(r.x, r.y));
    const wxSize size(std::max(r.width, 1), std::max(r.height, 1));
    SetInitialSize(size);
    SetMinSize(size);
    SetSize(at.x, at.y, size.x, size.y);
    // The old alignment bits are cleared first because the field is reused for operands of
    // different elements.
    long style = GetWindowStyleFlag() & ~(wxTE_CENTRE | wxTE_LEFT | wxTE_RIGHT);
    style |= ElemType_IsBox(static_cast<uint32_t>(elementType_)) ? wxTE_LEFT : wxTE_CENTRE;
    SetWindowStyleFlag(style);
    // ChangeValue raises no text event, unlike SetValue.
    ChangeValue(operand->GetText());
    SelectAll();
    Show();
}

void CLadderInPlaceEdit::Commit()
{
    End(true, true);
}

void CLadderInPlaceEdit::Cancel()
{
    End(false, true);
}

void CLadderInPlaceEdit::End(bool commit, bool refocus)
{
    // The edit ends while the field is still visible: DoCommit and DoCancel do nothing to the
    // canvas once IsShown is false.
    if (commit)
        DoCommit();
    else
        DoCancel();
    // Hiding the focused field leaves the keyboard nowhere: it goes back to
    // the canvas (not when the focus is already moving elsewhere).
    if (refocus && canvas_ && wxWindow::FindFocus() == this)
        canvas_->SetFocusIgnoringChildren();
    Hide();
}

void CLadderInPlaceEdit::DoCommit()
{
    if (ending_)
        return;
    ending_ = true;
    if (canvas_ && operand_ && IsShown()) {
        CElementParam* operand = operand_;
        operand_ = nullptr;
        text_ = GetValue();
        // The operand's text is read only while the block still holds it.
        if (canvas_->IsOperandAlive(operand)) {
            // Unchanged text is reported as a cancelled edit, so the canvas is not asked to set
            // the same text again.
            if (text_ != operand->GetText())
                canvas_->SetElementText(operand, text_);
            else
                canvas_->CancelElementEdit(operand);
        }
    }
    operand_ = nullptr;
    element_ = nullptr;
    ending_ = false;
}

void CLadderInPlaceEdit::DoCancel()
{
    if (ending_)
        return;
    ending_ = true;
    if (canvas_ && operand_ && IsShown()) {
        CElementParam* operand = operand_;
        operand_ = nullptr;
        canvas_->CancelElementEdit(operand);
    }
    operand_ = nullptr;
    element_ = nullptr;
    ending_ = false;
}

void CLadderInPlaceEdit::Detach()
{
    operand_ = nullptr;
    element_ = nullptr;
    canvas_ = nullptr;
}

void CLadderInPlaceEdit::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
}

void CLadderInPlaceEdit::OnChar(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        Commit();
        break;
    case WXK_ESCAPE:
        Cancel();
        break;
    default:
        // Skipping lets the text control insert the character itself.
        event.Skip();
        break;
    }
}

void CLadderInPlaceEdit::OnEnter(wxCommandEvent& /*event*/)
{
    Commit();
}

void CLadderInPlaceEdit::OnKillFocus(wxFocusEvent& /*event*/)
{
    End(true, false);
}
