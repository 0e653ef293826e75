#include "ladder/compiler/LDCompileUtilities.h"

#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/CompileMsg.h"
#include "ladder/model/elements/ElemTypes.h"
#include "ladder/model/elements/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "support/host/Host.h"

namespace {

// The element names by type id, as the record hands them to the generators.
const char* const* NameTable()
{
    static const char* names[ElemType_End];
    static const bool filled = [] {
        for (int id = 0; id < ElemType_End; ++id)
            names[id] = ElemType_NameOf(id);
        return true;
    }();
    (void)filled;
    return names;
}

int HookNextEu() { return LDCompiler().NextEuIndex(); }
int HookNextEd() { return LDCompiler().NextEdIndex(); }
void HookScrSet(int first, int second) { LDCompiler().ScrSet(first, second); }
void HookScrGetFirst(int* out)
{
    if (out)
        *out = LDCompiler().ScrGetFirst();
}
void HookScrGetSecond(int* out)
{
    if (out)
        *out = LDCompiler().ScrGetSecond();
}
int HookForGetB() { return LDCompiler().ForGetB(); }
int HookForGetA() { return LDCompiler().ForGetA(); }
void HookForSet(int second, int first) { LDCompiler().ForSet(second, first); }

} // namespace

LDCopileUtilites::LDCopileUtilites()
{
    rec_.nameTable = NameTable();
    rec_.nameCount = ElemType_End;
    rec_.NextEuIndex = HookNextEu;
    rec_.NextEdIndex = HookNextEd;
    rec_.ScrSet = HookScrSet;
    rec_.ScrGetFirst = HookScrGetFirst;
    rec_.ScrGetSecond = HookScrGetSecond;
    rec_.ForGetB = HookForGetB;
    rec_.ForGetA = HookForGetA;
    rec_.ForSet = HookForSet;
    rec_.prgImage = &GetPrgBuf();
    rec_.constImage = &GetConstBuf();
    rec_.srcImage = &GetSrcBuf();
    rec_.paramImage = &GetParam1Buf();
    rec_.devParamImage = &GetCfgBufA();
    ResetCompileState();
}

LDCopileUtilites::~LDCopileUtilites() = default;

void LDCopileUtilites::CompileError(int code, CElement* element)
{
    msgCode_ = code;
    msgElement_ = element;
    if (element) {
        CRung* rung = element->GetRung();
        if (rung && rung->GetOwner())
            rung->GetOwner()->SetCompileMsg(code, element);
    }
    Host().OutputLine(Copile_MessageText(code));
}

void LDCopileUtilites::CompileErrorGen(int code)
{
    msgCode_ = code;
    msgElement_ = nullptr;
    if (code == 70)
        Host().OutputLine(wxString::Format("%s, %s", Copile_MessageText(code), wxString::FromUTF8(rec_.ElemName())));
}

int LDCopileUtilites::MCS_Push(CElement* element)
{
    if (MCSLayIdx_ >= LDNesting_Limit)
        return 31;
    mcsStack_[MCSLayIdx_++] = element;
    mcsTop_ = element;
    return 0;
}

int LDCopileUtilites::MCS_Pop(CElement** element)
{
    if (MCSLayIdx_ <= 0)
        return 32;
    --MCSLayIdx_;
    if (element)
        *element = mcsStack_[MCSLayIdx_];
    mcsStack_[MCSLayIdx_] = nullptr;
    mcsTop_ = MCSLayIdx_ > 0 ? mcsStack_[MCSLayIdx_ - 1] : nullptr;
    return 0;
}

int LDCopileUtilites::FOR_Push(CElement* element)
{
    if (forLayIdx_ >= LDNesting_Limit)
        return 35;
    forStack_[forLayIdx_++] = element;
    forTop_ = element;
    return 0;
}

int LDCopileUtilites::FOR_Pop(CElement** element)
{
    if (forLayIdx_ <= 0)
        return 36;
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
        return 39;
    ++mpsDepth_;
    return 0;
}

int LDCopileUtilites::MPS_Pop()
{
    if (mpsDepth_ <= 0)
        return 40;
    --mpsDepth_;
    return 0;
}

int LDCopileUtilites::LD_Push()
{
    if (ldDepth_ >= LDNesting_Limit)
        return 42;
    ++ldDepth_;
    return 0;
}

int LDCopileUtilites::LD_Pop()
{
    if (ldDepth_ <= 0)
        return 43;
    --ldDepth_;
    return 0;
}

int LDCopileUtilites::SCR_Push(CElement* element)
{
    if (SCRTLayIdx_ > 0)
        return 37;
    scrElement_ = element;
    ++SCRTLayIdx_;
    return 0;
}

int LDCopileUtilites::SCR_Pop(CElement** element)
{
    if (SCRTLayIdx_ <= 0)
        return 38;
    --SCRTLayIdx_;
    if (element)
        *element = scrElement_;
    scrElement_ = nullptr;
    return 0;
}

int LDCopileUtilites::EdgeLimitMsg(int elemId) const
{
    if (elemId == ElemId::EDGE_P && !EuBelowLimit())
        return 21;
    if (elemId == ElemId::EDGE_N && !EdBelowLimit())
        return 22;
    return 0;
}

int LDCopileUtilites::ForGetA() const
{
    return forLayIdx_ >= 0 && forLayIdx_ < LDNesting_Limit ? forA_[forLayIdx_] : -1;
}

int LDCopileUtilites::ForGetB() const
{
    return forLayIdx_ >= 0 && forLayIdx_ < LDNesting_Limit ? forB_[forLayIdx_] : -1;
}

void LDCopileUtilites::ForSet(int second, int first)
{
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
    msgElement_ = nullptr;
    ResetNesting();
}

bool LDCopileUtilites::CallBlockBegin()
{
    if (!genOn)
        return true;
    if (!onBlockBegin)
        return false;
    rec_.modelIndex = modelIndex;
    rec_.blockKind = blockKind;
    rec_.blockNo = blockNo;
    return onBlockBegin(&rec_);
}

bool LDCopileUtilites::CallRomLink()
{
    if (!genOn)
        return true;
    return onRomLink ? onRomLink(&rec_) : false;
}

bool LDCopileUtilites::CallBlockCheck()
{
    if (!genOn)
        return true;
    return onBlockCheck ? onBlockCheck(&rec_) : false;
}

bool LDCopileUtilites::CallRecord()
{
    return onRecord ? onRecord(&rec_) : false;
}

LDCopileUtilites& LDCompiler()
{
    static LDCopileUtilites compiler;
    return compiler;
}

void g_CompileError(int code, CElement* element)
{
    LDCompiler().CompileError(code, element);
}
