/*
 * Defines the two shared print pointers, null until set elsewhere.
 */
#include "app/gui/frame/ShellPrintData.h"

wxPrintData* g_PrintData = nullptr;
wxPageSetupDialogData* g_PageSetupData = nullptr;
