/*
 * Binds the monitor's menu, update and thread events to the frame. Handlers that need the project
 * call `document` when the event arrives, so they act on the one open then.
 */
#include "app/gui/monitor/MonitorCommands.h"

#include <wx/event.h>

#include "app/monitor/MonitorSwitch.h"
#include "app/shell/CommandIds.h"
#include "comm/link/Rs232.h"

void BindMonitorCommands(wxEvtHandler& frame, std::function<CLadderDoc*()> document)
{
    frame.Bind(
        wxEVT_MENU, [document](wxCommandEvent&) { MonitorSwitch_Toggle(document()); }, Cmd::PlcMonitor);
    frame.Bind(
        wxEVT_UPDATE_UI,
        [document](wxUpdateUIEvent& event) {
            event.Enable(document() != nullptr);
            event.Check(IsPlcDebugRun());
        },
        Cmd::PlcMonitor);
    frame.Bind(
        wxEVT_MENU, [document](wxCommandEvent&) { MonitorSwitch_Pass(document()); }, Cmd::MonitorPass);
    frame.Bind(
        wxEVT_MENU,
        [](wxCommandEvent& event) {
            MonitorSwitch_OffLine();
            // Skipped so that other handlers of the off-line command still get the event.
            event.Skip();
        },
        Cmd::GoOffLine);
}
