// Code-generation targets: the target numbers and names, the six functions each
// target supplies to the compiler (block begin, ROM link, block check,
// instruction record, image finish, 16-bit patch), the None target that makes a
// compile fail early, and the choice of a target from a number and a model.
#pragma once

#include <wx/string.h>

struct IlInsRec;

namespace CompileTargetId {
enum : int {
    Default = 0, // chosen from the model's MCU kind
    Mcs51 = 1,   // 8051 code
    Stm32 = 2,   // 32-bit word code
    Normal = 3,  // byte code
    C = 4,       // byte code of the C-based core
    Count = 5,
};
}

struct CompileTargetFns {
    bool (*blockBegin)(IlInsRec* rec) = nullptr;
    bool (*romLink)(IlInsRec* rec) = nullptr;
    bool (*blockCheck)(IlInsRec* rec) = nullptr;
    bool (*record)(IlInsRec* rec) = nullptr;
    // 0 success, 99999 failure; the log is the compile log the parameter
    // record builder writes into.
    int (*imageFinish)(IlInsRec* rec, wxString* log) = nullptr;
    bool (*patch16)(int offset, int value) = nullptr;
};

// "compile_default", "compile_mcs51", "compile_stm32", "compile_normal",
// "compile_c"; "compile_None" for any other number (taken as unsigned).
const char* Copile_TargetName(int number);

// The target an MCU kind names for target number 0: kinds 0 and 1 the 8051
// code, 2 word code, 3 byte code, 4 the C-core byte code; -1 (None) otherwise.
int CompileTarget_ForMcu(int mcuKind);

// The None target: block begin false, ROM link true, block check false,
// instruction record false, image finish 0, patch false.
const CompileTargetFns& CompileTarget_None();

// A target's code generator makes its functions known here (targets 1..4).
// A target number that has no functions registered compiles as the None target.
void CompileTarget_Register(int number, const CompileTargetFns& fns);
// Removes every registration (tests).
void CompileTarget_ResetRegistry();

// The functions of target `number` for model `model`: 1..4 their registered
// functions, 0 those of the target the model's MCU kind names, any other number
// the None target's.
CompileTargetFns CompileTarget_Select(int number, int model);

// Installs the functions of target `number` (for the compiler's model) as the
// compiler's six callbacks and logs the target's name.
void g_Copile_Init(int number);
