/*
 * Drives one generation run from the project record to the written source files. c_plc_Gen checks
 * the preconditions, loads the family's package, lends it to the record and calls the generators
 * for that family. While it is lent, c_plc_GetTemplateFile can read templates from it, and
 * CoreGen_WriteFile stores results below the project folder. The record carries the outcome:
 * failures add to `msgs`, and `ok` decides the return value.
 */
#include "ladder/codegen/plccore/CoreGen.h"

#include <memory>
#include <string>

#include <wx/filename.h>
#include <wx/log.h>

#include "ladder/codegen/plccore/ApiInstRef.h"
#include "ladder/codegen/plccore/AsmCoreGen.h"
#include "ladder/codegen/plccore/CFamilyGen.h"
#include "ladder/codegen/plccore/TemplatePack.h"
#include "ladder/codegen/plccore/RamResCfg.h"
#include "ladder/model/project/ProjectClock.h"
#include "support/file/SafeFile.h"
#include "support/text/Cp936.h"

// CoreFamily_Find returns pointers into this table, so its results stay valid for the whole
// program and need no release.
const char* const CoreFamily_Names[CoreFamily_Count] = {"c_stm8s", "c_cortex_m0", "c_cortex_m3", "c_cortex_asm",
                                                        "c2_cortex_asm"};

namespace {

// Always returns -1, so a caller can record the failure and leave in one statement.
int Refuse(RamResCfg& cfg, const wxString& message)
{
    cfg.ok = false;
    cfg.msgs.Add(message);
    return -1;
}

bool MakeFolder(RamResCfg& cfg, const wxString& folder)
{
    if (wxFileName::DirExists(folder))
        return true;
    // Silences the library's own log output for a failed Mkdir; the failure is reported through
    // `msgs` instead.
    wxLogNull quiet;
    if (wxFileName::Mkdir(folder, wxS_DIR_DEFAULT))
        return true;
    cfg.msgs.Add(wxString::Format("cannot create folder %s", folder));
    return false;
}

} // namespace

const char* CoreFamily_Find(const wxString& name)
{
    for (const char* family : CoreFamily_Names)
        if (name.CmpNoCase(family) == 0)
            return family;
    return nullptr;
}

bool CoreFamily_IsAsm(const wxString& name)
{
    return name.Contains("_asm");
}

int c_plc_Gen(RamResCfg& cfg, const ApiInstRefs& refs)
{
    if (!refs.developerMode)
        return Refuse(cfg, "c_plc_Gen: the controller core is generated in the developer mode only");
    if (refs.linkFailed) {
        cfg.ok = false;
        return -1;
    }
    // A copy is trimmed, so the record keeps its text unchanged.
    wxString folder = cfg.c_datzPath();
    folder.Trim(true).Trim(false);
    if (folder.empty() || !wxFileName::DirExists(folder))
        return Refuse(cfg, "c_datzPath not Exists");
    if (!folder.EndsWith("/"))
        folder += "/";

    // The family comes from the project: only the five names select a package.
    const wxString& mcu = cfg.c_mcu();
    // The path below is built from the table's spelling, not the project's: "C_STM8S" opens
    // "c_stm8s.datz". A null result leaves the path empty and is refused with the same message as
    // a missing package.
    const char* family = CoreFamily_Find(mcu);
    const wxString path = family ? folder + family + ".datz" : wxString();
    if (!family || !wxFileName::FileExists(path))
        return Refuse(cfg, wxString::Format("%s.datz not Exists", mcu));

    // Cleared before loading, so a refused package leaves no pointer from an earlier run in the
    // record.
    cfg.pack = nullptr;
    std::unique_ptr<c_plc_Pack> pack = c_plc_PackLoad(path);
    if (!pack)
        return Refuse(cfg, wxString::Format("%s.datz open fault", mcu));
    // The record only borrows the package; the local unique_ptr owns it until the end of this
    // function.
    cfg.pack = pack.get();

    CoreGenRun run{cfg, refs, family, static_cast<std::time_t>(ProjectClock_Now()), {}, false};
    if (cfg.asmMode) {
        if (mcu == "c2_cortex_asm")
            c_make_c2_asm_file(run);
        else
            c_make_asm_file(run);
    } else {
        // The header comes first because the C generator's success mark depends on whether the
        // header generator failed.
        c_make_h_file(run);
        c_make_c_file(run);
    }

    // The borrowed pointer is cleared before its package is released, so the record never points
    // at freed memory.
    cfg.pack = nullptr;
    c_plc_PackFree(pack);
    return cfg.ok ? 0 : -1;
}

bool c_plc_GetTemplateFile(const char* name, wxString& out, const RamResCfg& cfg)
{
    out.clear();
    // The lookup accepts a null package and returns null, so a call outside a run simply gives
    // false.
    const char* text = c_plc_PackFindFile(cfg.pack, name);
    return text && Cp936_Decode(text, std::char_traits<char>::length(text), out);
}

wxString CoreGen_OutputFolder(const RamResCfg& cfg, const wxString& family)
{
    wxString dir = cfg.prjDir();
    if (!dir.empty() && !dir.EndsWith("/"))
        dir += "/";
    return dir + cfg.prjName() + "/c_plccore_out/" + family + "/";
}

bool CoreGen_WriteFile(CoreGenRun& run, const wxString& fileName, const wxString& text)
{
    RamResCfg& cfg = run.cfg;
    // The project name becomes a folder level of its own, so it is checked before any folder is
    // made.
    if (cfg.prjDir().empty() || !SafeName_IsComponent(cfg.prjName())) {
        cfg.msgs.Add(wxString::Format("%s: the project has no folder or name", fileName));
        return false;
    }
    wxString dir = cfg.prjDir();
    if (!dir.EndsWith("/"))
        dir += "/";
    // Mkdir makes one level at a time here, so the order runs from parent to child. With folder
    // "/w", project "p" and family "c_stm8s" it makes "/w/p/", "/w/p/c_plccore_out/" and
    // "/w/p/c_plccore_out/c_stm8s/". The project folder itself must already exist.
    for (const wxString& level : {cfg.prjName(), wxString("c_plccore_out"), run.family}) {
        dir += level + "/";
        if (!MakeFolder(cfg, dir))
            return false;
    }
    // Encoding finishes before the file is touched, so text that cannot be encoded leaves an
    // existing output file as it was.
    std::string bytes;
    if (!Cp936_Encode(text, bytes)) {
        cfg.msgs.Add(wxString::Format("%s: the text has characters without a CP936 form", fileName));
        return false;
    }
    wxString error;
    if (!SafeFile_Write(dir + fileName, bytes, 0644, &error)) {
        cfg.msgs.Add(wxString::Format("cannot write %s: %s", dir + fileName, error));
        return false;
    }
    return true;
}
