/*
 * Defines the shared shell values and gives each its start value.
 */
#include "editor/style/EditorShellValues.h"

bool g_showSymbolRows = true;
int guiTextHeight = 0;
int g_ladderDebugLevel = 0;
