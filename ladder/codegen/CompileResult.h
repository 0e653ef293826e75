// Results of the compile steps and of a target's image finish.
#pragma once

constexpr int Compile_Ok = 0;
// A failed step; its message has been reported already.
constexpr int Compile_Failed = 99999;
