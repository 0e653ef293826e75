// The instruction record the compiler hands to the selected code generator, one
// instruction at a time, with the context through which a generator reads the
// state of the compile and calls back into the compiler. The targets define
// what they read here; the compile session fills it and owns it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "ladder/model/project/BlockType.h"

struct ApiInstRefs;
struct RamResCfg;
struct PlcParamRec;

// Record kinds.
namespace IlKind {
enum : int {
    Ld = 0,    // an element first in a logic block
    Or = 1,    // an element in parallel
    And = 2,   // a contact in series
    Other = 3, // outputs, and non-contacts in series
    Andb = 4,
    Orb = 5,
    Mps = 6,
    Mpp = 7, // note: 7 is MPP
    Mpr = 8, // and 8 is MPR
};
}

// Option bits of the ROM link (`romLinkFlags`).
namespace RomLinkOption {
enum : uint32_t {
    RBytes = 0x02,       // 16 bytes "R" after the code
    ParamHead = 0x04,    // the parameter head inside the image
    WholeProject = 0x08, // set by every whole-project compile; no target reads it
    Source = 0x10,       // the source image at the end
};
}

constexpr int IlInsRec_MaxOperands = 32;

// What a target keeps for one compile besides the images: its records,
// counters, stacks and image offsets. A target derives its own from this; the
// record of a compile session holds the one of the target that runs.
class CCodeGenState
{
public:
    virtual ~CCodeGenState() = default;
};

struct IlInsRec {
    // The instruction.
    uint32_t modelIndex = 0;
    int kind = 0;
    int elemId = 0;
    uint32_t opCount = 0;
    uint32_t opDataType[IlInsRec_MaxOperands] = {};
    uint32_t opType[IlInsRec_MaxOperands] = {};
    uint32_t opValue[IlInsRec_MaxOperands] = {};
    int mcsLayer = 0;
    int scrState = 0;

    // The context.
    const char* const* nameTable = nullptr; // element names by type id
    int nameCount = 0;
    int blockKind = 0; // a BlockType
    int blockNo = 0;
    // Image fields of the targets, written and read by them only.
    int posBase = 0;
    int patchWidth = 0;
    int intTableOfs = 0;
    int sbrTableOfs = 0;
    int headerOfs = 0;
    int targetWord = 0;
    int obCount = 0;
    int intCount = 0;
    int sbrCount = 0;
    // Block numbers in compile order.
    std::vector<int> obNumbers;
    std::vector<int> intNumbers;
    std::vector<int> sbrNumbers;
    uint32_t romLinkFlags = 0;
    RamResCfg* ramRes = nullptr;
    // The API references and feature flags of the C-core generation.
    ApiInstRefs* apiRefs = nullptr;
    bool cOutput = false;
    PlcParamRec* paramRec = nullptr;
    uint32_t paramHeadSize = 0;
    std::vector<unsigned char>* prgImage = nullptr;
    std::vector<unsigned char>* cPrgImage = nullptr;
    std::vector<unsigned char>* constImage = nullptr;
    std::vector<unsigned char>* srcImage = nullptr;
    std::vector<unsigned char>* paramImage = nullptr;
    std::vector<unsigned char>* devParamImage = nullptr;

    // Hooks into the compiler of this record's session.
    std::function<int()> NextEuIndex;
    std::function<int()> NextEdIndex;
    std::function<void(int first, int second)> ScrSet;
    std::function<void(int* out)> ScrGetFirst;
    std::function<void(int* out)> ScrGetSecond;
    std::function<int()> ForGetB;
    std::function<int()> ForGetA;
    std::function<void(int second, int first)> ForSet;
    // The label table's hooks.
    std::function<void(int label, int address)> Label_SetAddressNo;
    std::function<void(const wxString& label, int address)> Label_SetAddress;
    std::function<void(int label, int position)> Label_AddJumpSiteNo;
    std::function<void(const wxString& label, int position)> Label_AddJumpSite;
    // The parameter head of every target's image finish: empties the parameter
    // image and, for a model, builds the head from the parameter record into
    // it; `padToModel` (8051 and word code) pads it to the model's
    // program-head size. 0, or the compile's failure result.
    std::function<int(wxString* log, bool padToModel)> BuildParamImage;
    // One line in the compile's output pane.
    std::function<void(const wxString& line)> OutputLine;

    // The running target's own state for this compile (none until it makes one).
    std::shared_ptr<CCodeGenState> targetState;

    // The element name of the record's element id ("" outside the table).
    const char* ElemName() const
    {
        return nameTable && elemId >= 0 && elemId < nameCount ? nameTable[elemId] : "";
    }
};

// The state of type State the record holds, made on first use (and made anew
// when the record holds another target's).
template <class State>
State& CodeGen_StateOf(IlInsRec& rec)
{
    if (auto* state = dynamic_cast<State*>(rec.targetState.get()))
        return *state;
    auto fresh = std::make_shared<State>();
    State& state = *fresh;
    rec.targetState = std::move(fresh);
    return state;
}

// The record belongs to the program's main block (main block 0) or to a block
// taken as one.
inline bool IlInsRec_InMainBlock(const IlInsRec& rec)
{
    return (rec.blockKind == BlockType::Main && rec.blockNo == 0) || rec.blockKind == BlockType::MainAlike;
}
