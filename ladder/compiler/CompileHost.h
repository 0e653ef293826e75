// What a compile asks of the program around it: the open project, its
// controller source image, the RAM-resource steps of the C output, the
// developer mode, the debug level and the developer folder
// the compile writes its dumps and images into. The application shell
// implements the open project and the settings; the project steps default to
// those of the project model. Until a host is installed there is no open project.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class CLadderDoc;
struct RamResCfg;

class ICompileHost
{
public:
    virtual ~ICompileHost() = default;

    // The project open in the main frame; null when none is.
    virtual CLadderDoc* OpenDocument() = 0;
    // Empties `out` and builds the controller source image of the project into
    // it: 0, or -1 (no project), -2 (project not ready), -3 (no model, or the
    // project could not be packed).
    virtual int BuildSourceImage(CLadderDoc& doc, std::vector<unsigned char>& out);
    // Model 240: the document's RAM-resource block into the model, its chip
    // family into the compile's RAM-resource record; false when that fails.
    virtual bool RefreshRamResForC(CLadderDoc& doc, RamResCfg& ramRes);
    // Other models: whether the RAM-resource block asks for C output (its chip
    // family goes into the compile's RAM-resource record).
    virtual bool WantsCOutput(CLadderDoc& doc, RamResCfg& ramRes);
    // With C output on: whether options and program allow it; false with the
    // reason in `message`.
    virtual bool CheckCOutput(CLadderDoc& doc, wxString& message);
    // The developer mode (a start-up setting of the shell): only in it are the
    // API references of the C-core generation recorded and the core generated.
    virtual bool DeveloperMode() const { return false; }
    // Command-line debug level; dumps and image files are written from 5 on.
    virtual int DebugLevel() const { return 0; }
    // Where dumps and image files go (a setting of the shell).
    virtual wxString DeveloperFolder() const;
    // The program's data folder under which the C-core templates lie.
    virtual wxString DataFolder() const;
};

// The installed host (InstallCompileHost, ladder/InstallPoints.h); a host
// without a project until one is installed.
ICompileHost& CompileHost();
