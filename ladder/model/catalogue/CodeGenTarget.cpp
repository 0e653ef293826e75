/*
 * Maps a target number to its text through a table that must keep the enum's order.
 */
#include "ladder/model/catalogue/CodeGenTarget.h"

const char* CodeGenTarget_Name(int target)
{
    static const char* const names[] = {"compile_default", "compile_mcs51", "compile_stm32", "compile_normal",
                                        "compile_c"};
    return target >= 0 && target < 5 ? names[target] : "";
}
