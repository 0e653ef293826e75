/*
 * Carries the frame's controller commands from the user's question to the link and back to the
 * status fields. The state they work on lies outside the class, in the virtual controller, the
 * link and the project. Monitoring is switched on first and rolled back when a check or the thread
 * start refuses; after that each pass collects values and repaints the blocks.
 */
#include "app/online/OnlineCommands.h"

#include "app/online/OnlineFrame.h"
#include "app/online/OnlinePasswordPrompt.h"
#include "app/shell/CommandIds.h"
#include "comm/link/CommandSet.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "editor/monitor/LadderDebugThread.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlocks.h"
#include "support/host/Host.h"
#include "app/online/OnlineOutput.h"

namespace {

// Repaint without erase, to every block after a pass.
constexpr int kRepaintCode = 10;

} // namespace

int COnlineCommands::CompileProject() { return g_Copile_x_all(0); }

bool COnlineCommands::StartMonitor(CLadderDoc& doc) { return LadderDebug_Start(doc); }

void COnlineCommands::OnPlcRun()
{
    if (Online_AskOk("Place Controller to Run Mode!\n置Controller运行方式吗!", "Run(运行)"))
        comm_PlcRun();
}

void COnlineCommands::OnPlcStop()
{
    if (Online_AskOk("Place Controller to Stop Mode!\n置Controller到停止方式吗!", "Stop(停止)"))
        comm_PlcStop();
}

void COnlineCommands::OnPowerOnReset()
{
    if (!Online_AskOk("Place Controller to Stop Mode!\n重启Controller前置Controller到停止状态，并重启Controller，确定重启吗!",
               "PowerOn ResetController(热重启Controller)"))
        return;
    // The reset is sent only to a controller that accepted the stop; a refusal leaves the link and
    // the status fields as they are.
    if (!comm_PlcStop())
        return;
    comm_PowerOnReset();
    // The controller restarts: off line through the frame's own command.
    frame_.PostGoOffLine();
}

void COnlineCommands::OnPlcCommenuctionSet(int id)
{
    CRS232& link = GetRS232();
    switch (id) {
    case Cmd::CommSettings: {
        if (IsPlcOnLine()) {
            Online_Line("通讯端口已打开，不允许在打开状态下修改通讯参数。");
            return;
        }
        frame_.ShowCommSettings();
        wxString text;
        link.GetLinkDescription(text, false);
        frame_.SetLinkText(text);
        return;
    }
    case Cmd::GoOnLine:
        // The status read needs the open port, so the order of the two matters. When either fails,
        // the run state text stays as it was.
        if (link.TryOpen() && comm_PlcStatusRead()) {
            wxString text;
            GetVirtualPlc().GetRunStateText(text);
            frame_.SetRunStateText(text);
        }
        return;
    case Cmd::GoOffLine: {
        CVirtualPlc& plc = GetVirtualPlc();
        // The three validity marks fall together, so what was read from this controller does not
        // count as current once the link is closed.
        plc.SetDevInfoValid(false);
        plc.SetRunStatusValid(false);
        plc.SetExtStatusValid(false);
        SetPlcOnLine(false);
        link.Close();
        Online_Line("通讯已经断开");
        frame_.SetRunStateText(wxString::FromUTF8("脱机状态"));
        return;
    }
    default:
        return;
    }
}

bool COnlineCommands::MonitoringAllowed()
{
    if (!GetRS232().TryOpen())
        return false;
    const CVirtualPlc& plc = GetVirtualPlc();
    if (!plc.IsOnlinePlcTypeMatch(true))
        return false;
    // Only a free lock passes at once. A chosen unlock passes when the controller accepts the
    // password, and any other answer refuses.
    switch (plc.CheckPlcLockForDebug(true)) {
    case CVirtualPlc::LOCK_FREE:
        return true;
    case CVirtualPlc::LOCK_UNLOCK_CHOSEN:
        return PromptOnlinePassword(frame_);
    default:
        return false;
    }
}

void COnlineCommands::OnPlcDebug()
{
    CLadderDoc* doc = frame_.Document();
    if (!doc)
        return;
    const bool on = !doc->IsMonitoring();
    // Compiled only on the way in and only when needed. A compile error returns before any flag or
    // display has changed, so there is nothing to roll back.
    if (on && !doc->IsCompiled()) {
        frame_.ClearOutput();
        if (CompileProject() != 0) {
            Online_Line("梯形图有错误错误，无法进入调试状态");
            return;
        }
    }
    // The flag changes before the thread is started or stopped: a running thread ends when it
    // finds the flag cleared, so it must be set before StartMonitor.
    SetPlcDebugRun(on);
    frame_.SetMonitorPresentation(on);
    if (!on) {
        // The thread sees the flag and ends; nothing goes to the controller.
        LadderDebug_Stop(doc);
        return;
    }
    if (MonitoringAllowed() && StartMonitor(*doc))
        return;
    // Refused: the refusing step has reported.
    SetPlcDebugRun(false);
    frame_.SetMonitorPresentation(false);
}

void COnlineCommands::OnMonitorPass()
{
    CLadderDoc* doc = frame_.Document();
    if (!doc)
        return;
    // Collected before the repaint, so that the blocks draw the values of this pass.
    doc->ForEachBlockCollect();
    if (CProgramBlocks* blocks = doc->GetBlocks())
        blocks->NotifyAll(kRepaintCode);
}
