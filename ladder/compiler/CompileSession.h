// One compile: everything a compile works on, made fresh for it and gone with
// it, so that two compiles can run at the same time without meeting. The
// compiler's state with its nesting stacks, label table and instruction
// record, the rung analyser, the six images the target writes (and its own
// state in the record), the dump texts, the RAM-resource record, the API
// references of the C-core generation, and the
// project, output and device image the compile is bound to.
#pragma once

#include <optional>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "ladder/codegen/ImageBuffers.h"
#include "ladder/codegen/plccore/RamResCfg.h"
#include "ladder/codegen/plccore/ApiInstRef.h"
#include "ladder/compiler/LDCompileUtilities.h"
#include "ladder/compiler/RungNetToLDObject.h"

class CLadderDoc;
class CProgramBlock;
class ICompileHost;
class IDevParamImage;
class IHost;

// The texts a compile leaves for the developer dumps: one entry per compiled
// block in each list, and the log of the parameter step.
struct CompileDumps {
    wxArrayString gridDumps;
    wxArrayString treeDumps;
    wxArrayString netIdDumps;
    wxArrayString netListDumps;
    wxString compileLog;
    void Clear();
};

// What a session is bound to; each left empty means the installed one, and an
// empty target the one of the project the session is bound to.
struct CompileSessionSetup {
    ICompileHost* host = nullptr;       // the open project and the compile settings
    IHost* out = nullptr;               // output pane and message boxes
    IDevParamImage* device = nullptr;   // device parameter blocks and their hash
    std::optional<int> target;          // code-generation target
};

class CCompileSession
{
public:
    explicit CCompileSession(const CompileSessionSetup& setup = {});
    CCompileSession(const CCompileSession&) = delete;
    CCompileSession& operator=(const CCompileSession&) = delete;

    ICompileHost& ProjectHost() const;
    IDevParamImage& Device() const;
    // The target number the compile selects first: the setup's, or that of the
    // bound project; CodeGen::Default without either.
    int TargetNumber() const;

    LDCopileUtilites compiler;
    CRungNetToLDObject analyser{compiler};
    CompileImages images;
    CompileDumps dumps;
    RamResCfg ramRes;
    ApiInstRefs apiRefs;
    // The project the compile is bound to (by the driver's preparation), and
    // the block of a block compile.
    CLadderDoc* doc = nullptr;
    CProgramBlock* currentBlock = nullptr;

private:
    CompileSessionSetup setup_;
};
