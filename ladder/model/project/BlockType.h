// The kinds of program block, as project streams store them and the compiler
// tells them apart.
#pragma once

namespace BlockType {
enum : int {
    Main = 1,       // "Main" / OB
    Subroutine = 2, // SBR
    Interrupt = 3,  // INT
};
}
