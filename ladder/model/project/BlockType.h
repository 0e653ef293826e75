// The kinds of program block, as project streams store them and the compiler
// tells them apart.
#pragma once

namespace BlockType {
enum : int {
    Main = 1,       // "Main" / OB
    Subroutine = 2, // SBR
    Interrupt = 3,  // INT
    // A further kind that the checks and the targets take as a main block (a new
    // image, sequence steps allowed); no project stream stores it.
    MainAlike = 4,
};
}
