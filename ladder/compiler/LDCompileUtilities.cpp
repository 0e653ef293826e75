/*
 * Holds the state that the emitters and the target's generator share during a compile. Emitters
 * push and pop the nesting stacks and report the codes these return; generators reach the same
 * counters, FOR values and labels through the hooks that the constructor places in the record. A
 * target has to be selected with g_Copile_Init before generation is turned on, because the gate
 * functions then count a missing target as failure. ResetCompileState starts a whole compile,
 * ResetBlockState each block within it.
 */
#include "ladder/compiler/LDCompileUtilities.h"

#include <wx/log.h>

#include "ladder/codegen/CompileTarget.h"
#include "ladder/model/rungs/CompileMsg.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "support/host/Host.h"

namespace {

// The element names by type id, as the record hands them to the generators.
const char* const* NameTable()
{
    static const char* names[ElemType_End];
    // The initialiser of a local static runs once, even when several threads arrive together, so
    // sessions running at the same time share one finished table.
    static const bool filled = [] {
        for (int id = 0; id < ElemType_End; ++id)
            names[id] = ElemType_NameOf(id);
        return true;
    }();
    (void)filled;
    return names;
}

} // namespace

LDCopileUtilites::LDCopileUtilites(IHost* out) : out_(out)
{
    rec_.nameTable = NameTable();
    rec_.nameCount = ElemType_End;
    // The hooks capture this object, so a copied record would still call back into the compiler it
    // came from.
    rec_.NextEuIndex = [this] { return NextEuIndex(); };
    rec_.NextEdIndex = [this] { return NextEdIndex(); };
    rec_.ScrSet = [this](int first, int second) { ScrSet(first, second); };
    rec_.ScrGetFirst = [this](int* out) {
        if (out)
            *out = ScrGetFirst();
    };
    rec_.ScrGetSecond = [this](int* out) {
        if (out)
            *out = ScrGetSecond();
    };
    rec_.ForGetB = [this] { return ForGetB(); };
    rec_.ForGetA = [this] { return ForGetA(); };
    rec_.ForSet = [this](int second, int first) { ForSet(second, first); };
    rec_.Label_SetAddressNo = [this](int label, int address) { labels_.Label_SetAddressNo(label, address); };
    rec_.Label_SetAddress = [this](const wxString& label, int address) { labels_.Label_SetAddress(label, address); };
    rec_.Label_AddJumpSiteNo = [this](int label, int position) { labels_.Label_AddJumpSiteNo(label, position); };
    rec_.Label_AddJumpSite = [this](const wxString& label, int position) {
        labels_.Label_AddJumpSite(label, position);
    };
    rec_.OutputLine = [this](const wxString& line) { Output(line); };
    // Also gives forA_ and forB_ their first values, as their declarations have no initialiser.
    ResetCompileState();
}

LDCopileUtilites::~LDCopileUtilites() = default;

IHost& LDCopileUtilites::Out() const
{
    return out_ ? *out_ : Host();
}

void LDCopileUtilites::Output(const wxString& line) const
{
    Out().OutputLine(line);
}

void LDCopileUtilites::CompileError(int code, CElement* element)
{
    CompileErrorText(code, element, wxString());
}

void LDCopileUtilites::CompileErrorText(int code, CElement* element, const wxString& text)
{
    msgCode_ = code;
    msgElement_ = element;
    // The message reaches the block by way of the element's rung and the rung's owner; if either
    // is missing, the code is still stored and the text still printed.
    if (element) {
        CRung* rung = element->GetRung();
        if (rung && rung->GetOwner())
            rung->GetOwner()->SetCompileMsg(code, element, text);
    }
    // An empty text selects the table's entry, which is what CompileError relies on.
    Output(text.empty() ? Copile_MessageText(code) : text);
}

void LDCopileUtilites::CompileErrorGen(int code)
{
    msgCode_ = code;
    msgElement_ = nullptr;
    if (code == CompileMsgId::TargetRefused)
        Output(wxString::Format("%s, %s", Copile_MessageText(code), wxString::FromUTF8(rec_.ElemName())));
}

int LDCopileUtilites::MCS_Push(CElement* element)
{
    // The index is the count of open levels and the next free slot: with 8 open, slots 0 to 7 are
    // taken and a ninth push is refused.
    if (MCSLayIdx_ >= LDNesting_Limit)
        return CompileMsgId::McsPushOver;
    mcsStack_[MCSLayIdx_++] = element;
    mcsTop_ = element;
    return 0;
}

int LDCopileUtilites::MCS_Pop(CElement** element)
{
    if (MCSLayIdx_ <= 0)
        return CompileMsgId::McsPopZero;
    --MCSLayIdx_;
    if (element)
        *element = mcsStack_[MCSLayIdx_];
    mcsStack_[MCSLayIdx_] = nullptr;
    // The top falls back to the enclosing element: popping from layer 2 hands out slot 1 and
    // leaves slot 0 as the top.
    mcsTop_ = MCSLayIdx_ > 0 ? mcsStack_[MCSLayIdx_ - 1] : nullptr;
    return 0;
}

int LDCopileUtilites::FOR_Push(CElement* element)
{
    if (forLayIdx_ >= LDNesting_Limit)
        return CompileMsgId::ForPushOver;
    forStack_[forLayIdx_++] = element;
    forTop_ = element;
    return 0;
}

int LDCopileUtilites::FOR_Pop(CElement** element)
{
    if (forLayIdx_ <= 0)
        return CompileMsgId::ForPopZero;
    --forLayIdx_;
    if (element)
        *element = forStack_[forLayIdx_];
    forStack_[forLayIdx_] = nullptr;
    forTop_ = forLayIdx_ > 0 ? forStack_[forLayIdx_ - 1] : nullptr;
    return 0;
}

int LDCopileUtilites::MPS_Push()
{
    if (mpsDepth_ >= LDNesting_Limit)
        return CompileMsgId::MpsPushOver;
    ++mpsDepth_;
    return 0;
}

int LDCopileUtilites::MPS_Pop()
{
    if (mpsDepth_ <= 0)
        return CompileMsgId::MpsPopZero;
    --mpsDepth_;
    return 0;
}

int LDCopileUtilites::LD_Push()
{
    if (ldDepth_ >= LDNesting_Limit)
        return CompileMsgId::LdPushOver;
    ++ldDepth_;
    return 0;
}

int LDCopileUtilites::LD_Pop()
{
    if (ldDepth_ <= 0)
        return CompileMsgId::LdPopZero;
    --ldDepth_;
    return 0;
}

int LDCopileUtilites::SCR_Push(CElement* element)
{
    // SCR sections do not nest, so one element pointer is enough and a second push fails until the
    // first is popped.
    if (SCRTLayIdx_ > 0)
        return CompileMsgId::ScrPushOver;
    scrElement_ = element;
    ++SCRTLayIdx_;
    return 0;
}

int LDCopileUtilites::SCR_Pop(CElement** element)
{
    if (SCRTLayIdx_ <= 0)
        return CompileMsgId::ScrPopZero;
    --SCRTLayIdx_;
    if (element)
        *element = scrElement_;
    scrElement_ = nullptr;
    return 0;
}

int LDCopileUtilites::EdgeLimitMsg(int elemId) const
{
    // Must be asked before the instruction is emitted, as NextEuIndex and NextEdIndex count on
    // without a check. Indexes 0 to 511 are handed out before this reports the limit.
    if (elemId == ElemId::EDGE_P && !EuBelowLimit())
        return CompileMsgId::TooManyEu;
    if (elemId == ElemId::EDGE_N && !EdBelowLimit())
        return CompileMsgId::TooManyEd;
    return 0;
}

int LDCopileUtilites::ForGetA() const
{
    // Reads the slot of the FOR most recently popped. With one loop open ForSet writes slot 0;
    // after FOR_Pop the layer is 0 and this finds that value, which the pop leaves in place.
    return forLayIdx_ >= 0 && forLayIdx_ < LDNesting_Limit ? forA_[forLayIdx_] : -1;
}

int LDCopileUtilites::ForGetB() const
{
    return forLayIdx_ >= 0 && forLayIdx_ < LDNesting_Limit ? forB_[forLayIdx_] : -1;
}

void LDCopileUtilites::ForSet(int second, int first)
{
    // The push has already raised the layer, so the open loop's slot is one below it; with no loop
    // open nothing is stored.
    const int level = forLayIdx_ - 1;
    if (level < 0 || level >= LDNesting_Limit)
        return;
    forA_[level] = first;
    forB_[level] = second;
}

void LDCopileUtilites::ResetNesting()
{
    mpsDepth_ = 0;
    ldDepth_ = 0;
    SCRTLayIdx_ = 0;
    forLayIdx_ = 0;
    MCSLayIdx_ = 0;
    mcsTop_ = nullptr;
    forTop_ = nullptr;
    scrElement_ = nullptr;
    for (int i = 0; i < LDNesting_Limit; ++i) {
        mcsStack_[i] = nullptr;
        forStack_[i] = nullptr;
        // -1 marks a level with no stored value, the same answer that the getters give for a layer
        // outside the arrays.
        forA_[i] = -1;
        forB_[i] = -1;
    }
}

void LDCopileUtilites::ResetCompileState()
{
    ResetNesting();
    euCount_ = 0;
    edCount_ = 0;
}

void LDCopileUtilites::ResetBlockState()
{
    // The edge counters are left alone, so edge numbers run on from block to block instead of
    // starting again at 0.
    msgElement_ = nullptr;
    ResetNesting();
}

bool LDCopileUtilites::CallBlockBegin()
{
    if (!genOn)
        return true;
    if (!target || !target->blockBegin)
        return false;
    // The generator sees only the record, so the block's identity has to be copied into it before
    // the call.
    rec_.modelIndex = modelIndex;
    rec_.blockKind = blockKind;
    rec_.blockNo = blockNo;
    return target->blockBegin(&rec_);
}

bool LDCopileUtilites::CallRomLink()
{
    if (!genOn)
        return true;
    return target && target->romLink ? target->romLink(&rec_) : false;
}

bool LDCopileUtilites::CallBlockCheck()
{
    if (!genOn)
        return true;
    return target && target->blockCheck ? target->blockCheck(&rec_) : false;
}

bool LDCopileUtilites::CallRecord()
{
    // Unlike the block gates this does not look at genOn, so a caller has to test it first.
    return target && target->record ? target->record(&rec_) : false;
}

int LDCopileUtilites::CallImageFinish(wxString* log)
{
    return target && target->imageFinish ? target->imageFinish(&rec_, log) : Compile_Failed;
}

LabelPatchFn LDCopileUtilites::PatchFunction()
{
    if (!target || !target->patch16)
        return nullptr;
    // The pointer is copied, so the returned function keeps this target's patch even if another
    // target is selected later. It also captures this compiler and must not outlive it.
    auto* patch = target->patch16;
    return [this, patch](int position, int value) { return patch(&rec_, position, value); };
}

void g_Copile_Init(LDCopileUtilites& compiler, int number)
{
    // The selection depends on modelIndex, which therefore has to be set before this call;
    // changing it afterwards does not select again.
    compiler.target = CompileTarget_Select(number, static_cast<int>(compiler.modelIndex));
    wxLogInfo("g_Copile_Init: %s", Copile_TargetName(number));
}
