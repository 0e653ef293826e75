// The instruction record the compiler hands to the selected code generator, one
// instruction at a time, with the context through which a generator reads the
// state of the compile and calls back into the compiler.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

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

constexpr int IlInsRec_MaxOperands = 32;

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
    int blockKind = 0; // 1 Main/OB, 2 SBR, 3 INT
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
    bool cOutput = false;
    PlcParamRec* paramRec = nullptr;
    uint32_t paramHeadSize = 0;
    std::vector<unsigned char>* prgImage = nullptr;
    std::vector<unsigned char>* constImage = nullptr;
    std::vector<unsigned char>* srcImage = nullptr;
    std::vector<unsigned char>* paramImage = nullptr;
    std::vector<unsigned char>* devParamImage = nullptr;

    // Hooks into the compiler.
    int (*NextEuIndex)() = nullptr;
    int (*NextEdIndex)() = nullptr;
    void (*ScrSet)(int first, int second) = nullptr;
    void (*ScrGetFirst)(int* out) = nullptr;
    void (*ScrGetSecond)(int* out) = nullptr;
    int (*ForGetB)() = nullptr;
    int (*ForGetA)() = nullptr;
    void (*ForSet)(int second, int first) = nullptr;
    // The label table's hooks (set by the label table).
    void (*Label_SetAddressNo)(int label, int address) = nullptr;
    void (*Label_SetAddress)(const wxString& label, int address) = nullptr;
    void (*Label_AddJumpSiteNo)(int label, int position) = nullptr;
    void (*Label_AddJumpSite)(const wxString& label, int position) = nullptr;

    // The element name of the record's element id ("" outside the table).
    const char* ElemName() const
    {
        return nameTable && elemId >= 0 && elemId < nameCount ? nameTable[elemId] : "";
    }
};
