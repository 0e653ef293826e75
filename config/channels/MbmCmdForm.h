// The fields of the master command edit dialog as texts: which fields a
// function shows, the record shown in them, and the record built from them.
#pragma once

#include <cstdint>
#include <wx/string.h>

#include "config/channels/MbmCmd.h"

// Fields of the dialog, in reading order.
enum class MbmCmdField { None, Slave, Function, Address, Quantity, FirstArea, FirstValue, SecondArea, SecondValue, Scan };

// The field grid of a function (list index 0..8, or -1 for none).
struct MbmCmdLayout {
    int columns = 0;           // 0: no grid
    bool quantity = false;
    bool secondArea = false;   // the OR mask of function 22
    bool bitValue = false;     // the first value is "%d.%d"
    bool constOffered = false; // a 9th first-area item "Const"
    const char* firstAreaLabel = "Save to";
    const char* secondAreaLabel = "Read form";
};
MbmCmdLayout MbmCmdForm_Layout(int functionIndex);

struct MbmCmdTexts {
    wxString slave;
    int function = -1; // list index 0..8, -1 none
    wxString address, quantity;
    int firstArea = -1;
    wxString firstValue;
    int secondArea = -1;
    wxString secondValue;
    wxString scan;
    bool trigger = false; // the scan text is a trigger
};

// The record's texts; a function code outside the nine gives no function and
// leaves the field texts empty.
MbmCmdTexts MbmCmdForm_Show(const _mbmcmdShortStd& record, int32_t vbBase);
// The record of the texts: MbmCmdField::None and `record` written, or the
// first field that fails and `record` untouched. Numbers of the address,
// quantity and value fields must lie in 0..65,535, the slave id in 0..255;
// an area choice needs a selection.
MbmCmdField MbmCmdForm_Build(const MbmCmdTexts& texts, _mbmcmdShortStd& record);
