// The generators of the C chip families (plccore.h and plccore.c).
#pragma once

struct CoreGenRun;

void c_make_h_file(CoreGenRun& run);
void c_make_c_file(CoreGenRun& run);
