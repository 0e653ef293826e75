// The grid size of a newly created rung, kept in the run settings under
// "/cfg_ladder/".
#pragma once

class wxConfigBase;

// 2 and 1 until cfg_ladder_Load runs; the loader keeps columns in 3..7 and rows at 1.
extern int G_RUNG_INIT_NUM_COLS;
extern int G_RUNG_INIT_NUM_ROWS;

void cfg_ladder_Load(wxConfigBase& config);
void cfg_ladder_Save(wxConfigBase& config);
