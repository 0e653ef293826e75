// What the analogue input page does without windows: the texts of its grid
// cells and their edits, loading and applying the channel and NTC records of
// a parameter image, the comparison with the device's copy, the live read runs
// and the handling of their replies.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "config/io/AiChannels.h"
#include "config/io/DamArea.h"

// Grid columns.
enum : int { DamAiCol_Type = 0, DamAiCol_Range, DamAiCol_Custom, DamAiCol_Offset, DamAiCol_Disable,
             DamAiCol_Read, DamAiCol_Value, DamAiCol_Count };

wxString DamAi_CellText(int ch, int col);
// Columns 0 to 3: a type name, a range name, a custom value or an offset (the
// leading number of the text). False when nothing was stored.
bool DamAi_SetCellText(int ch, int col, const wxString& text);
// The leading decimal number of a text ("12.5(mV)" gives 12.5).
bool DamAi_LeadingNumber(const wxString& text, double& value);

// Reads the records of every channel and NTC table of the model from an image
// into the channel records; answers channel 0's stored value format (0 to 3).
int DamAi_LoadRecords(uint8_t* image);
// Writes the channel records (with `format`; 1 for a cold junction) and the
// NTC tables into an image.
void DamAi_ApplyRecords(uint8_t* image, int format);
// True when the records of the channels in use and the NTC tables are the same
// in both images.
bool DamAi_ParamComp(uint8_t* image, uint8_t* reference);

// Live reads: runs of consecutive channel addresses of one area.
std::vector<DamRun> DamAi_DebugRuns();
// Stores the reply words of a run (little-endian, `count` of them) and converts
// the channels whose word changed; true when one did.
bool DamAi_OnDebugReply(int first, uint16_t count, const uint8_t* words);
// Zero readings in every channel.
void DamAi_ClearReadings();
