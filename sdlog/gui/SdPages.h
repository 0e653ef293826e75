// KavelStudio's two SD pages of the main notebook: the single browser page
// (command 6048) and the single converter page (command 6049), the menu bars
// they carry, and the main frame's output pane they clear.
#pragma once

#include <wx/string.h>

class SysSdFileBrownFrame;
class SysSdFileConvertFrame;
class wxAuiMDIParentFrame;
class wxMenuBar;
class wxScrolledWindow;

// The pages, null until made; each page frame's destructor clears its own.
extern SysSdFileBrownFrame* g_SdBrownPage;
extern SysSdFileConvertFrame* g_SdConvertPage;

// The commands' bodies: select the page's tab when it exists, else make it,
// sized to the main frame's client area.
SysSdFileBrownFrame* SdPages_OpenBrowser(wxAuiMDIParentFrame& mainFrame);
SysSdFileConvertFrame* SdPages_OpenConverter(wxAuiMDIParentFrame& mainFrame);

// The converter page's menu bar: "&File" (Open, Export, Exit), the "Format Set"
// menu and "&Help帮助"; the browser page's: "&File" (Exit) and "&Help帮助".
// The menu builders of the shell install their own (InstallPoints.h).
wxMenuBar* SdPages_MakeFileMenuBar();
wxMenuBar* SdPages_MakeBrowserMenuBar();

// Empties the main frame's output pane (nothing until the shell installs it).
void SdPages_ClearOutput();

// A page's panel after its controls are made: its sizer's size hints become
// the area it scrolls over where the page is smaller, and it is centred.
void SdPages_FitInside(wxScrolledWindow* panel);
