// Values of the application shell that the editor reads: the symbol-rows
// toggle of the main frame's view menu and the height of one text line of the
// main window's font. The shell sets them; these are their start values.
#pragma once

// True at start-up; the main frame's view command switches it.
extern bool g_showSymbolRows;
// Measured once by the main frame ("A" in its font); 0 until then, and the
// display style's own text line height stands in.
extern int guiTextHeight;
// The command-line debug level (option d); above 5 the cells show their net ids.
extern int g_ladderDebugLevel;
