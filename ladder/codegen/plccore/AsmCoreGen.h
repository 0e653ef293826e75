// The generators of the assembly chip families: plccore.h, plccore.c (a C
// frame carrying the program image and the routine table) and plccore_api.s
// (one routine per used instruction, and the shared subroutines the program
// needs), filled from the family's template package.
#pragma once

struct CoreGenRun;

// "c2_cortex_asm": a table entry per used instruction and variant (plain,
// MCS, SCRT).
void c_make_c2_asm_file(CoreGenRun& run);
// The other assembly family: a table entry per used instruction.
void c_make_asm_file(CoreGenRun& run);
