// One operand of a ladder element: the text the user typed and what it parses to
// for the operand's kind on the open project's controller model.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "ladder/model/layout/ModelRect.h"

class CElement;

class CElementParam
{
public:
    // A new operand of `kind`: the kind's default text, parsed.
    CElementParam(int kind, CElement* owner);
    // A copy of `other` held by `owner`, parsed again for the current model.
    CElementParam(const CElementParam& other, CElement* owner);
    virtual ~CElementParam() = default;

    CElementParam(const CElementParam&) = delete;
    CElementParam& operator=(const CElementParam&) = delete;

    // Takes over text, kind, area, value and mark of `other`, then parses again
    // with the new owner.
    void CopyConstruct(const CElementParam& other, CElement* owner);

    // Checks the text for the kind on the current model: a valid text is
    // normalised and sets area and value; an invalid one keeps its text and sets
    // value -1. A CALL operand is also invalid when no subroutine has its number.
    // Returns the invalid mark.
    bool Parse();

    // The invalid mark; for a CALL operand first re-tests that its subroutine
    // exists (subroutines come and go while the text stays).
    bool IsInvalid();
    // The mark as last set, without re-testing.
    bool IsMarkedInvalid() const { return invalid_; }

    bool IsConstant() const;
    // The text when the operand names a block-local area, else "".
    wxString GetLocalName() const;
    // Value-range hint of the operand's data type (that of its kind).
    wxString GetRangeText() const;

    int GetKind() const { return kind_; }
    int GetArea() const { return area_; }
    uint32_t GetValue() const { return value_; }
    int GetDataType() const { return dataType_; }
    const wxString& GetText() const { return text_; }
    // Sets the text without parsing (the caller parses).
    void SetText(const wxString& text) { text_ = text; }
    CElement* GetOwner() const { return owner_; }

    const ModelRect& GetTextRect() const { return textRect_; }
    void SetTextRect(const ModelRect& rect) { textRect_ = rect; }

private:
    bool IsCallOperand() const;

    int kind_ = 0;
    int area_ = 53;
    uint32_t value_ = 0;
    int dataType_ = 0;
    bool invalid_ = false;
    wxString text_;
    CElement* owner_ = nullptr;
    ModelRect textRect_;
};
