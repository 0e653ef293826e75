// The print settings every printout and the page setup command share (A4,
// 15 mm margins); made at start-up, null before and after.
#pragma once

class wxPageSetupDialogData;
class wxPrintData;

extern wxPrintData* g_PrintData;
extern wxPageSetupDialogData* g_PageSetupData;
