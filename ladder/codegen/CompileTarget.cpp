/*
 * Turns a target number and a model into a table of six function pointers. A process-wide registry
 * is filled from the built-in targets on first use, registering replaces one entry, and selection
 * returns a pointer into that same storage. Number 0 first becomes a concrete number through the
 * model's MCU kind. Whatever then has no entry gets the None table, so the caller never receives a
 * null table pointer.
 */
#include "ladder/codegen/CompileTarget.h"

#include <cstdint>

#include "ladder/codegen/BuiltInTargets.h"
#include "ladder/model/codes/McuKind.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"

namespace {

bool asmBlockBegin_None(IlInsRec*)
{
    return false;
}
bool asmRomLink_None(IlInsRec*)
{
    return true;
}
bool asmBlockCheck_None(IlInsRec*)
{
    return false;
}
bool asmCompileRecord_None(IlInsRec*)
{
    return false;
}
int asmImageFinish_None(IlInsRec*, wxString*)
{
    return 0;
}
bool asmImagePatch16_None(IlInsRec*, int, int)
{
    return false;
}

CompileTargetFns MakeNone()
{
    CompileTargetFns f;
    f.blockBegin = &asmBlockBegin_None;
    f.romLink = &asmRomLink_None;
    f.blockCheck = &asmBlockCheck_None;
    f.record = &asmCompileRecord_None;
    f.imageFinish = &asmImageFinish_None;
    f.patch16 = &asmImagePatch16_None;
    return f;
}

// `set` alone decides whether a number is registered, so a table with null members still counts.
// Slot 0 stays empty because both ways of filling entries start at Mcs51.
struct Registry {
    CompileTargetFns fns[CompileTargetId::Count];
    bool set[CompileTargetId::Count] = {};
};

Registry BuiltIns()
{
    Registry r;
    // Rows without a table or with a number outside 1..4 are skipped; of two rows with the same
    // number the later one wins.
    for (const BuiltInTarget& t : CodeGen_BuiltInTargets())
        if (t.number >= CompileTargetId::Mcs51 && t.number < CompileTargetId::Count && t.fns) {
            r.fns[t.number] = *t.fns;
            r.set[t.number] = true;
        }
    return r;
}

Registry& TheRegistry()
{
    static Registry r = BuiltIns();
    return r;
}

} // namespace

const char* Copile_TargetName(int number)
{
    static const char* const names[CompileTargetId::Count] = {"compile_default", "compile_mcs51", "compile_stm32",
                                                              "compile_normal", "compile_c"};
    // One unsigned comparison covers both ends: -1 becomes 4294967295 and takes the "compile_None"
    // branch.
    const uint32_t n = static_cast<uint32_t>(number);
    return n < CompileTargetId::Count ? names[n] : "compile_None";
}

int CompileTarget_ForMcu(int mcuKind)
{
    switch (mcuKind) {
    case McuKind::Mcs51_1Dptr:
    case McuKind::Mcs51_2Dptr: return CompileTargetId::Mcs51;
    case McuKind::Stm32: return CompileTargetId::Stm32;
    case McuKind::Normal: return CompileTargetId::Normal;
    case McuKind::C: return CompileTargetId::C;
    default: return -1;
    }
}

const CompileTargetFns& CompileTarget_None()
{
    static const CompileTargetFns none = MakeNone();
    return none;
}

void CompileTarget_Register(int number, const CompileTargetFns& fns)
{
    if (number >= CompileTargetId::Mcs51 && number < CompileTargetId::Count) {
        TheRegistry().fns[number] = fns;
        TheRegistry().set[number] = true;
    }
}

void CompileTarget_ResetRegistry()
{
    // Overwrites the entries in place, so a pointer handed out earlier by CompileTarget_Select now
    // sees null functions.
    TheRegistry() = Registry();
}

void CompileTarget_RestoreBuiltIns()
{
    TheRegistry() = BuiltIns();
}

const CompileTargetFns* CompileTarget_Select(int number, int model)
{
    if (number == CompileTargetId::Default)
        number = CompileTarget_ForMcu(PlcModule_McuType(model));
    // The range tests must come before `set` is indexed, since an unknown MCU kind arrives here as
    // -1.
    if (number < CompileTargetId::Mcs51 || number >= CompileTargetId::Count || !TheRegistry().set[number])
        return &CompileTarget_None();
    // A function a target left out stays unset: the compiler's gate then fails
    // that step.
    return &TheRegistry().fns[number];
}
