// Code-generation targets: the target numbers and names, the table of six
// functions each target supplies to the compiler (block begin, ROM link, block
// check, instruction record, image finish, 16-bit patch), the None target that
// makes a compile fail early, and the choice of a target's table from a number
// and a model. A target keeps what it needs between two calls in the record's
// target state, never in process-wide variables, so compiles can run at once.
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
    // 0 success, else the compile's failure result; the log is the compile log
    // the parameter record builder writes into.
    int (*imageFinish)(IlInsRec* rec, wxString* log) = nullptr;
    // Writes a 16-bit value at an offset of the record's program image.
    bool (*patch16)(IlInsRec* rec, int offset, int value) = nullptr;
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

// A target's code generator makes its functions known here (targets 1..4);
// the registry keeps a copy. A number without functions compiles as the None
// target. The targets this program has are registered from the start.
void CompileTarget_Register(int number, const CompileTargetFns& fns);
// Removes every registration (tests).
void CompileTarget_ResetRegistry();
// Back to the targets this program has (tests).
void CompileTarget_RestoreBuiltIns();

// The table of target `number` for model `model`: 1..4 their registered
// functions, 0 those of the target the model's MCU kind names, any other number
// the None target's. The table stays valid until the registry changes.
const CompileTargetFns* CompileTarget_Select(int number, int model);
