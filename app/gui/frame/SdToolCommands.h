// The main frame's commands that open the SD data-log windows and the remote I/O
// configuration tool, bound onto the frame.
#pragma once

class CMainFrame;

// 6048 the SD browser page, 6049 the converter page (one of each, selected when
// open), 6273 the SD viewer frame, and the Tools-menu item "I/O Configuration...";
// the converter page's open step clears the frame's output pane.
void BindSdAndToolCommands(CMainFrame& frame);
