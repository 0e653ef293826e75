// The code-generation targets this program has, each with its number and its
// table of functions; the target registry starts with them.
#pragma once

#include <vector>

struct CompileTargetFns;

struct BuiltInTarget {
    int number;
    const CompileTargetFns* fns;
};

const std::vector<BuiltInTarget>& CodeGen_BuiltInTargets();
