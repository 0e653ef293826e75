// Whether an export is writing its workbook. While it is set the export's worker
// alone uses the opened file, the rows and the parsers; the format sets refuse
// changes and the pages keep their controls off.
#pragma once

// Set from the start of an export's worker to the handled end notice.
bool SdExcel_IsRunning();
void SdExcel_SetRunning(bool running);
