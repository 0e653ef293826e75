#include "ladder/model/catalogue/CodeGenTarget.h"

#include "ladder/InstallPoints.h"

namespace {
int g_target = CodeGen::Default;
}

int CodeGenTarget()
{
    return g_target;
}

int InstallCodeGenTarget(int target)
{
    const int previous = g_target;
    g_target = target;
    return previous;
}

const char* CodeGenTarget_Name(int target)
{
    static const char* const names[] = {"compile_default", "compile_mcs51", "compile_stm32", "compile_normal",
                                        "compile_c"};
    return target >= 0 && target < 5 ? names[target] : "";
}
