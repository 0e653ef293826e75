// The process-wide installation points of the data-log viewer (the form of
// support/InstallPoints.h: Install<Point>(x) makes x the one in use, answers the
// one it replaces, and null or false restores the default).
#pragma once

class ISdFileChooser;
class wxMenuBar;
class wxWindow;

// The file questions of the viewer's windows (sdlog/gui/SdFileChooser.h);
// default: the library's file dialogs.
ISdFileChooser* InstallSdFileChooser(ISdFileChooser* chooser);

// What the viewer frame's "&Option..." does (KavelSdView's options dialog);
// default: nothing, as in KavelStudio, which leaves it.
using SdFrameOptionHandler = void (*)(wxWindow* parent);
SdFrameOptionHandler InstallSdFrameOptionHandler(SdFrameOptionHandler handler);

// True: a closing format editor calls its owner's FormatEditorClosed (KavelSdView)
// instead of queueing the finish notice 6281 (KavelStudio, the default, which
// leaves it).
bool InstallFormatEditorDirectFinish(bool direct);

// The menu bars of the converter and browser pages; default: the plain bars of
// sdlog/gui/SdPages.h. KavelStudio's wiring installs the program's own.
using SdPageMenuBarMaker = wxMenuBar* (*)();
SdPageMenuBarMaker InstallSdFileMenuBar(SdPageMenuBarMaker maker);
SdPageMenuBarMaker InstallSdBrowserMenuBar(SdPageMenuBarMaker maker);

// What empties the main frame's output pane (the converter page's open step);
// default: nothing. KavelStudio's wiring installs it; KavelSdView has no pane.
using SdOutputClear = void (*)();
SdOutputClear InstallSdOutputClear(SdOutputClear clear);
