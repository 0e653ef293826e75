/*
 * Ties each target number to the function table of its code generator, in one list built on the
 * first call.
 */
#include "ladder/codegen/BuiltInTargets.h"

#include "ladder/codegen/ByteCodeTarget.h"
#include "ladder/codegen/CCoreTarget.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/Mcs51Target.h"
#include "ladder/codegen/WordCodeTarget.h"

const std::vector<BuiltInTarget>& CodeGen_BuiltInTargets()
{
    // One line per target.
    static const std::vector<BuiltInTarget> targets = {
        {CompileTargetId::Mcs51, &CodeGen_Mcs51Target()},
        {CompileTargetId::Stm32, &CodeGen_WordCodeTarget()},
        {CompileTargetId::Normal, &CodeGen_ByteCodeTarget()},
        {CompileTargetId::C, &CodeGen_CCoreTarget()},
    };
    // The entries only point at the targets' static tables, so the list owns nothing.
    return targets;
}
