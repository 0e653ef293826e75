// Controller-core (MCU) kinds a model is built on: the "mcu" key of a model's
// hardware table and the target choice of the code generators.
#pragma once

#include <string_view>

namespace McuKind {
enum : int { Mcs51_1Dptr = 0, Mcs51_2Dptr = 1, Stm32 = 2, Normal = 3, C = 4, Count = 5 };
}

// "mcu_51_1dptr" .. "mcu_c"; "" outside 0..4.
const char* McuKind_Name(int id);
// The kind of an exact-case name; -1 for a name that is not a kind.
int McuKind_IdOf(std::string_view name);
