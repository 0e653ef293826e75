// Generation of a controller core's sources: the driver that loads the chip
// family's template package and runs the family's generators, the template
// file access they share, and the output folder they write into:
// <project folder>/<project name>/c_plccore_out/<family>/.
#pragma once

#include <ctime>

#include <wx/string.h>

#include "ladder/codegen/plccore/TemplateText.h"

struct ApiInstRefs;
struct RamResCfg;

// The five chip families: three C families and two assembly families.
constexpr int CoreFamily_Count = 5;
extern const char* const CoreFamily_Names[CoreFamily_Count];
// The family `name` is, compared without regard to case; null for any other
// text (a path, a name with a separator, an unknown family).
const char* CoreFamily_Find(const wxString& name);
// An assembly family: the name contains "_asm" (exact case).
bool CoreFamily_IsAsm(const wxString& name);

// One generation run: the record, the references of the compile, the family's
// own spelling (its package and output folder), the time the file heads carry
// and the run's fresh identifiers.
struct CoreGenRun {
    RamResCfg& cfg;
    const ApiInstRefs& refs;
    wxString family;
    std::time_t now = 0;
    CoreTempNames names;
    // A generator of the run failed (its reason is in `msgs`): the run does
    // not count as successful even when a later generator writes its file.
    bool failed = false;
};

// Runs one generation for the record's chip family. Outside the developer
// mode, after a failed link step, when the template folder or the family's
// package is missing or refused, `ok` stays false with the reason in `msgs`;
// otherwise the family's generators write the files and set `ok`. 0 when `ok`
// is set, -1 otherwise.
int c_plc_Gen(RamResCfg& cfg, const ApiInstRefs& refs);

// The text of template file `name` of the loaded package, from CP936. False
// and empty text when no package is loaded, it has no such file, or the text
// is not CP936.
bool c_plc_GetTemplateFile(const char* name, wxString& out, const RamResCfg& cfg);

// The output folder of a run, ending with a separator.
wxString CoreGen_OutputFolder(const RamResCfg& cfg, const wxString& family);
// Writes `text` as CP936 into the output folder (made as needed), whole or
// not at all. False with a message in `msgs` when a folder cannot be made,
// the text has no CP936 form or the file cannot be written.
bool CoreGen_WriteFile(CoreGenRun& run, const wxString& fileName, const wxString& text);
