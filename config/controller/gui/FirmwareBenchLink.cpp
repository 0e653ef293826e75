/*
 * Connects the firmware workbench to the running program by passing each step to the serial link,
 * the PLC, the compiler or the open ladder document. The finished package is not sent from here:
 * its path is queued to the main window as a menu command.
 */
#include "config/controller/gui/FirmwareBenchLink.h"

#include <wx/event.h>
#include <wx/filename.h>

#include "comm/link/CommandSet.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "config/shell/ConfigShell.h"
#include "config/gui/WidgetsPage.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "support/time/Clock.h"

namespace {
// Same number as the upgrade button on the Ethernet page, but sent as a menu event, so the page's
// button handler does not match it.
constexpr int FirmwareUpgradeCommand = 6399;
constexpr int FirmwareFromPage = 8888;
} // namespace

void CFirmwareBenchLink::SetCompileTarget(int target)
{
    if (CLadderDoc* doc = CompileHost().OpenDocument())
        doc->SetCodeGenTarget(target);
}

int CFirmwareBenchLink::CompileTarget() const
{
    const CLadderDoc* doc = CompileHost().OpenDocument();
    return doc ? doc->CodeGenTarget() : CodeGen::Default;
}

bool CFirmwareBenchLink::OpenLink()
{
    return GetRS232().TryOpen();
}

int CFirmwareBenchLink::PlcMode()
{
    return GetVirtualPlc().GetPlcMode();
}

void CFirmwareBenchLink::ReadPlcInfo()
{
    comm_PlcInfoRead();
}

int CFirmwareBenchLink::CompileAll()
{
    return g_Copile_x_all(0);
}

std::vector<uint8_t> CFirmwareBenchLink::ProgramImage()
{
    const ByteBuf& b = GetPrgBuf();
    // Returns a copy, so a later compile cannot change an image already handed out.
    return std::vector<uint8_t>(b.begin(), b.end());
}

wxString CFirmwareBenchLink::WorkFolder()
{
    const wxString shell = ConfigShell().TempFolder();
    if (!shell.empty())
        return shell;
    // Ends with a separator, so a file name can be appended directly.
    return wxFileName::GetTempDir() + wxFileName::GetPathSeparator() + "KavelStudio" +
           wxFileName::GetPathSeparator();
}

int64_t CFirmwareBenchLink::Now()
{
    return static_cast<int64_t>(Clock_Seconds());
}

void CFirmwareBenchLink::PostPackage(const wxString& path)
{
    wxWindow* main = WidgetsPage_MainWindow();
    // Without a main window the package is dropped silently.
    if (!main)
        return;
    auto* event = new wxCommandEvent(wxEVT_MENU, FirmwareUpgradeCommand);
    event->SetInt(FirmwareFromPage);
    event->SetString(path);
    // The queue owns the event from here on, and the call returns before the command is handled.
    wxQueueEvent(main, event);
}
