/*
 * Starts and stops online monitoring and handles its passes. Switching on goes from the link to
 * the controller checks and then to the debug thread, each step only after the one before
 * succeeded.
 */
#include "app/monitor/MonitorSwitch.h"

#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "editor/monitor/LadderDebugThread.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/project/ViewCodes.h"

namespace {
// Repaint without erase.
constexpr int kRepaintCode = 10;
} // namespace

bool MonitorSwitch_On(CLadderDoc& doc)
{
    // Already running counts as success, and no second start is made.
    if (IsPlcDebugRun())
        return true;
    if (!GetRS232().TryOpen())
        return false;
    SetPlcOnLine(true);
    const CVirtualPlc& plc = GetVirtualPlc();
    if (!plc.IsOnlinePlcTypeMatch(true))
        return false;
    if (plc.CheckPlcLockForDebug(true) != CVirtualPlc::LOCK_FREE)
        return false;
    SetPlcDebugRun(true);
    return LadderDebug_Start(doc);
}

void MonitorSwitch_Off(CLadderDoc* doc)
{
    LadderDebug_Stop(doc);
}

bool MonitorSwitch_Toggle(CLadderDoc* doc)
{
    if (IsPlcDebugRun()) {
        MonitorSwitch_Off(doc);
        return true;
    }
    // A null document matters only for switching on, where the result is false.
    return doc && MonitorSwitch_On(*doc);
}

void MonitorSwitch_Pass(CLadderDoc* doc)
{
    if (!doc || !doc->IsMonitoring())
        return;
    // The power flow is collected before the views are notified, so they repaint with the new
    // state.
    doc->ForEachBlockCollect();
    if (CProgramBlocks* blocks = doc->GetBlocks())
        blocks->NotifyAll(kRepaintCode);
}

void MonitorSwitch_OffLine()
{
    SetPlcOnLine(false);
    GetRS232().Close();
}
