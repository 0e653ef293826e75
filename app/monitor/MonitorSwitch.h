// What the main frame does to switch the online monitor on and off and with
// the monitor thread's events: the link and controller checks before the
// thread starts, the power flow after each pass, going off line.
#pragma once

class CLadderDoc;

// Monitoring on: the link opened, the controller's model and lock checked
// (the refusals are reported by the checks), then the monitor canvases and the
// thread. False when anything refused; nothing changed then.
bool MonitorSwitch_On(CLadderDoc& doc);
// Monitoring off (the thread is asked to end).
void MonitorSwitch_Off(CLadderDoc* doc);
// On or off, whichever it is not.
bool MonitorSwitch_Toggle(CLadderDoc* doc);
// A pass arrived: every rung's power flow from the memory image, then the
// monitor canvases repaint.
void MonitorSwitch_Pass(CLadderDoc* doc);
// The link keeps failing: off line and closed; the monitor thread waits.
void MonitorSwitch_OffLine();
