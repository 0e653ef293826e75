#include "ladder/codegen/plccore/CFamilyGen.h"

#include "ladder/codegen/plccore/CoreGen.h"
#include "ladder/codegen/RamResCfg.h"

// Not built yet: the C families' runs end without their files.
void c_make_h_file(CoreGenRun&)
{
}

void c_make_c_file(CoreGenRun& run)
{
    run.cfg.msgs.Add(wxString::Format("c_make_c_file: no generator for the C family %s yet", run.family));
}
