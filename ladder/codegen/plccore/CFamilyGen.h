// The generators of the C chip families: plccore.h from "plcCore_template.h"
// with the feature defines, the model's RAM defines and the fields of the
// operation state ("PlcOp.h") and environment ("PlcEnvironment.h") the
// program needs; then plccore.c from "plcCore_template.c" with the program
// image, the routines of the used instructions and their table, the
// RAM-resource entries, the file head and the optional pieces cut from the
// section library "plcCore.c". The C generator sets `ok` once plccore.c is
// written and the header generator did not fail; a missing template file or a
// file that cannot be written leaves `ok` false with its reason in `msgs`.
#pragma once

struct CoreGenRun;

void c_make_h_file(CoreGenRun& run);
void c_make_c_file(CoreGenRun& run);
