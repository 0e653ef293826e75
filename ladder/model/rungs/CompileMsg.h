// Compile messages: the fixed texts of every result the compiler reports, by
// index 0..73, and the record of a block's last message with its element.
#pragma once

#include <string>

#include <wx/string.h>

class CElement;

// Message indexes, named after their texts.
namespace CompileMsgId {
enum : int {
    Success = 0,
    MissingOutput = 1,
    MultipleLines = 2,
    ShortCircuit = 3,
    OutputBranches = 4,
    ReversePowerFlow = 5,
    DirectOutHasCondition = 6,
    OutputWithoutCondition = 7,
    OpenCircuit = 8,
    UnpoweredInput = 9,
    ManyMultiInputBoxes = 10,
    TooManyLdBlocks = 11,
    TooFewLdBlocks = 12,
    TooFewMcs = 13,
    TooManyMcs = 14,
    TooManyMps = 15,
    TooFewMps = 16,
    TooManyMpp = 17,
    MisplacedEdgeOrNot = 18,
    LabelMissing = 19,
    BadOperand = 20,
    TooManyEu = 21,
    TooManyEd = 22,
    RungToLDRung = 23,
    LabelDefinedTwice = 24,
    LabelDefinedInMcs = 25,
    LabelDefinedInFor = 26,
    LabelDefinedInScr = 27,
    JumpInMcs = 28,
    JumpInFor = 29,
    JumpInScr = 30,
    McsPushOver = 31,
    McsPopZero = 32,
    McrWithoutMcs = 33,
    McsWithoutMcr = 34,
    ForPushOver = 35,
    ForPopZero = 36,
    ScrPushOver = 37,
    ScrPopZero = 38,
    MpsPushOver = 39,
    MpsPopZero = 40,
    MprWithoutMps = 41,
    LdPushOver = 42,
    LdPopZero = 43,
    LabelNotDefined = 44,
    LabelLinkFailed = 45,
    UnknownSegmentLogic = 46,
    OnlyInMainBlock = 47,
    OnlyInInterrupt = 48,
    OnlyInSubroutine = 49,
    NotInMainBlock = 50,
    NotInInterrupt = 51,
    NotInSubroutine = 52,
    NotInFor = 53,
    NotInMcs = 54,
    NotInScr = 55,
    NestedLscr = 56,
    MissingLscr = 57,
    MissingScre = 58,
    MissingNext = 59,
    ManyScreInRung = 60,
    ManyLscrInRung = 61,
    ManyMcsInRung = 62,
    ManyMcrInRung = 63,
    McsAndMcrInRung = 64,
    LscrAndScreInRung = 65,
    McsAndScreInRung = 66,
    McsAndLscrInRung = 67,
    McrAndScreInRung = 68,
    McrAndLscrInRung = 69,
    TargetRefused = 70,
    NoCallLayers = 71,
    InstNotSupported = 72,
    Unknown = 73,
};
}

// Number of texts in the table (indexes 0..73).
constexpr int CompileMsg_Count = 74;

class CCompileMsg
{
public:
    CCompileMsg() = default;
    // Releases nothing: the element is not owned.
    virtual ~CCompileMsg() = default;

    void Clear()
    {
        index_ = CompileMsgId::Success;
        element_ = nullptr;
        text_.clear();
    }
    // A message of the table, or with its own text in place of the table's.
    void Set(int index, CElement* element, const wxString& text = wxString())
    {
        index_ = index;
        element_ = element;
        text_ = text;
    }
    int GetIndex() const { return index_; }
    CElement* GetElement() const { return element_; }
    // What the message says: its own text, else the table's text of its index.
    wxString GetText() const;

private:
    int index_ = CompileMsgId::Success;
    CElement* element_ = nullptr;
    wxString text_;
};

// The text of a message index; an index outside 0..73 gives the text of 73,
// "An unknown error occurred".
wxString Copile_MessageText(int index);

// The stored 8-bit (code page 936) form of the same text.
std::string Compile_MessageBytes(int index);
