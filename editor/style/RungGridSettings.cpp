/*
 * Keeps the starting column and row counts of a rung in two globals and moves them to and from the
 * settings file.
 */
#include "editor/style/RungGridSettings.h"

#include <wx/confbase.h>

int G_RUNG_INIT_NUM_COLS = 2;
int G_RUNG_INIT_NUM_ROWS = 1;

namespace {
const char kColumnsKey[] = "/cfg_ladder/G_RUNG_INIT_NUM_COLS";
const char kRowsKey[] = "/cfg_ladder/G_RUNG_INIT_NUM_ROWS";
} // namespace

void cfg_ladder_Load(wxConfigBase& config)
{
    const long columns = config.ReadLong(kColumnsKey, 3);
    config.ReadLong(kRowsKey, 1);
    G_RUNG_INIT_NUM_ROWS = 1;
    // A count out of range falls back to 3, not to the nearest bound: a stored 9 gives 3.
    G_RUNG_INIT_NUM_COLS = columns < 3 || columns > 7 ? 3 : static_cast<int>(columns);
}

void cfg_ladder_Save(wxConfigBase& config)
{
    config.Write(kColumnsKey, static_cast<long>(G_RUNG_INIT_NUM_COLS));
    config.Write(kRowsKey, static_cast<long>(G_RUNG_INIT_NUM_ROWS));
}
