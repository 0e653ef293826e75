// The ladder compiler's working state within one compile session: message
// reporting, the nesting stacks the emitters check (MCS, FOR, MPS, LD blocks,
// SCR), the edge counters, the label table, the gate to the selected target's
// functions and the instruction record with its hooks.
#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "ladder/codegen/CompileResult.h"
#include "ladder/codegen/IlInsRec.h"
#include "ladder/compiler/LabelTable.h"

class CElement;
class IHost;
struct CompileTargetFns;

// Nesting limits and edge counter limits.
constexpr int LDNesting_Limit = 8;
constexpr int LDEdge_Limit = 512;

class LDCopileUtilites
{
public:
    // Output lines go to `out`, or to the installed host while it is null.
    explicit LDCopileUtilites(IHost* out = nullptr);
    virtual ~LDCopileUtilites();
    LDCopileUtilites(const LDCopileUtilites&) = delete;
    LDCopileUtilites& operator=(const LDCopileUtilites&) = delete;

    // One line in the output pane.
    void Output(const wxString& line) const;
    IHost& Out() const;

    // Messages. Stores the code and the element, records them as the compile
    // message of the element's block and prints the text to the output pane.
    void CompileError(int code, CElement* element);
    // The same with a text of its own in place of the table's.
    void CompileErrorText(int code, CElement* element, const wxString& text);
    // A message without element; only 70 is printed, with the record's element name.
    void CompileErrorGen(int code);
    int GetMsgCode() const { return msgCode_; }
    CElement* GetMsgElement() const { return msgElement_; }
    void ClearMsg()
    {
        msgCode_ = 0;
        msgElement_ = nullptr;
    }

    // Nesting; each returns 0 or the message code (the caller reports it), and a
    // failing operation leaves the state as it was.
    int MCS_Push(CElement* element);
    int MCS_Pop(CElement** element = nullptr);
    int MCS_Layer() const { return MCSLayIdx_; }
    CElement* MCS_Top() const { return mcsTop_; }
    int FOR_Push(CElement* element);
    int FOR_Pop(CElement** element = nullptr);
    int FOR_Layer() const { return forLayIdx_; }
    CElement* FOR_Top() const { return forTop_; }
    int MPS_Push();
    int MPS_Pop();
    int MPS_Depth() const { return mpsDepth_; }
    int LD_Push();
    int LD_Pop();
    int LD_Depth() const { return ldDepth_; }
    // Lowers the LD depth by `n` without a check (an output consumes its blocks).
    void LD_Lower(int n) { ldDepth_ = ldDepth_ > n ? ldDepth_ - n : 0; }
    int SCR_Push(CElement* element);
    int SCR_Pop(CElement** element = nullptr);
    int SCR_State() const { return SCRTLayIdx_; }
    CElement* SCR_Element() const { return scrElement_; }

    // Edge instructions: the generators number them through the record's hooks.
    bool EuBelowLimit() const { return euCount_ < LDEdge_Limit; }
    bool EdBelowLimit() const { return edCount_ < LDEdge_Limit; }
    // 21 for "|P|" and 22 for "|N|" once their counter is full; 0 otherwise.
    int EdgeLimitMsg(int elemId) const;
    int NextEuIndex() { return euCount_++; }
    int NextEdIndex() { return edCount_++; }
    int EuCount() const { return euCount_; }
    int EdCount() const { return edCount_; }

    // Values the generators keep for an SCR section and for the open FOR loops.
    void ScrSet(int first, int second)
    {
        scrFirst_ = first;
        scrSecond_ = second;
    }
    int ScrGetFirst() const { return scrFirst_; }
    int ScrGetSecond() const { return scrSecond_; }
    // The FOR values at level FOR_Layer() (-1 outside the eight levels)...
    int ForGetA() const;
    int ForGetB() const;
    // ...and stored at level FOR_Layer() - 1, i.e. of the FOR just pushed.
    void ForSet(int second, int first);

    // Every nesting state and both edge counters back to the start.
    void ResetCompileState();
    // The same without the edge counters, before each block; also clears the
    // message element.
    void ResetBlockState();

    // The gate to the target's functions: success without a call while
    // generation is off, failure when the function is not set, else its answer.
    bool CallBlockBegin();
    bool CallRomLink();
    bool CallBlockCheck();
    // The per-record function (the emitters call it only with generation on);
    // false when none is set.
    bool CallRecord();
    // The image finish with the compile log: failure without one.
    int CallImageFinish(wxString* log);
    // The target's patch for the label linker; empty when it has none.
    LabelPatchFn PatchFunction();

    IlInsRec& Record() { return rec_; }
    const IlInsRec& Record() const { return rec_; }
    CLabelTable& Labels() { return labels_; }

    // Generation and the selected target's table (none until one is selected).
    bool genOn = false;
    const CompileTargetFns* target = nullptr;

    // The block being compiled.
    int blockKind = 1;
    int blockNo = 0;
    wxString blockTitle;
    uint32_t modelIndex = 0;
    int obCount = 0;
    int intCount = 0;
    int sbrCount = 0;
    // Step counter and line list of the network being emitted (not owned).
    int* stepCounter = nullptr;
    wxArrayString* ilLines = nullptr;

private:
    void ResetNesting();

    IHost* out_ = nullptr;
    IlInsRec rec_;
    CLabelTable labels_{blockTitle};
    int msgCode_ = 0;
    CElement* msgElement_ = nullptr;

    int MCSLayIdx_ = 0;
    CElement* mcsStack_[LDNesting_Limit] = {};
    CElement* mcsTop_ = nullptr;
    int forLayIdx_ = 0;
    int forA_[LDNesting_Limit];
    int forB_[LDNesting_Limit];
    CElement* forStack_[LDNesting_Limit] = {};
    CElement* forTop_ = nullptr;
    int mpsDepth_ = 0;
    int ldDepth_ = 0;
    int SCRTLayIdx_ = 0;
    int scrFirst_ = 0;
    int scrSecond_ = 0;
    CElement* scrElement_ = nullptr;
    int euCount_ = 0;
    int edCount_ = 0;
};

// Installs the table of target `number` (for the compiler's model) as the
// compiler's target and logs the target's name.
void g_Copile_Init(LDCopileUtilites& compiler, int number);
