// A borderless text field laid over one operand text of the canvas: Enter or
// a focus loss commits the new text through the canvas, Escape abandons it.
// The operand is never followed once the block may have dropped it: the
// canvas looks it up among the block's operands first.
#pragma once

#include <wx/textctrl.h>

class CElement;
class CElementParam;
class CLadderCanvas;

class CLadderInPlaceEdit : public wxTextCtrl
{
public:
    CLadderInPlaceEdit(CLadderCanvas* canvas, CElementParam* operand = nullptr);

    // Opens an edit over the operand; null forgets any operand and hides.
    void BeginEdit(CElementParam* operand);
    void Commit();
    void Cancel();
    // Forgets the operand without any call into the canvas (it is going).
    void Detach();

    CElementParam* GetOperand() const { return operand_; }
    bool IsLeftAligned() const { return (GetWindowStyleFlag() & wxTE_CENTRE) == 0; }

private:
    void OnSetFocus(wxFocusEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnEnter(wxCommandEvent& event);
    void End(bool commit, bool refocus);
    void DoCommit();
    void DoCancel();

    CLadderCanvas* canvas_;
    CElementParam* operand_ = nullptr;
    CElement* element_ = nullptr;
    int elementType_ = 0;
    wxString text_;
    bool ending_ = false;

    wxDECLARE_EVENT_TABLE();
};
