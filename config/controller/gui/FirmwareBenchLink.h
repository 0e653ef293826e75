// The firmware workbench on the program itself: the one link, the compile of the
// open project, the shell's temp folder and the main window's firmware download.
#pragma once

#include "config/controller/FirmwareBench.h"

class CFirmwareBenchLink : public IFirmwareBench
{
public:
    // The target of the open project (the compile host's); without one nothing
    // is set and CodeGen::Default is read.
    void SetCompileTarget(int target) override;
    int CompileTarget() const override;
    bool OpenLink() override;
    int PlcMode() override;
    void ReadPlcInfo() override;
    int CompileAll() override;
    std::vector<uint8_t> ProgramImage() override;
    // The shell's owner-only temp folder; without a shell, "KavelStudio/" in the
    // system's temp folder.
    wxString WorkFolder() override;
    int64_t Now() override;
    // Command 6399 with 8888 and the path to the main window.
    void PostPackage(const wxString& path) override;
};
