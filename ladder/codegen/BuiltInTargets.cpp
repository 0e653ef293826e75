#include "ladder/codegen/BuiltInTargets.h"

#include "ladder/codegen/CompileTarget.h"

const std::vector<BuiltInTarget>& CodeGen_BuiltInTargets()
{
    // One line per target.
    static const std::vector<BuiltInTarget> targets = {};
    return targets;
}
