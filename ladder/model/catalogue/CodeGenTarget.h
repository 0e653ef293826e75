// The code-generation targets a project selects (CLadderDoc::CodeGenTarget)
// and its header carries.
#pragma once

namespace CodeGen {
enum : int {
    Default = 0, // "compile_default"
    Mcs51 = 1,   // "compile_mcs51"
    Stm32 = 2,   // "compile_stm32"
    Normal = 3,  // "compile_normal"
    C = 4,       // "compile_c"
};
}

// "compile_default" .. "compile_c"; "" for other values.
const char* CodeGenTarget_Name(int target);
