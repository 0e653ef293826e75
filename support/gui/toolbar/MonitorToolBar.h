// The Start / Stop / Mode toolbar of the digital-I/O monitor pages.
#pragma once

class wxToolBar;
class wxWindow;

enum {
    ID_MONITOR_START = 6099,
    ID_MONITOR_STOP = 6100,
    ID_MONITOR_MODE = 6101
};

// A realised toolbar child of `parent` at (4, 4) with the three tools; the
// owning page handles their commands.
wxToolBar* MonitorToolBar_Create(wxWindow* parent);
