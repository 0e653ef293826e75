// Firmware information read from a device: short JSON texts parsed by kind into fifteen
// numbered text slots. Process-wide, user-interface thread only. Slot texts are returned
// as CP936 text.
//
//   kind 0: slots 10 to 13 from "ser", "ver", "dt", "dev"; slot 1 the whole text rewritten
//   kind 1: slots 20 to 23 from the same keys;             slot 2 the whole text rewritten
//   kind 3: slot 40 "id", 41 "cp" else "cpy", 42 "au" else "auth", 43 "ot" else "oth";
//           slot 3 the whole text rewritten
#pragma once

#include <optional>
#include <string>
#include <wx/string.h>

// Parses an info text of kind 0, 1 or 3 into its slots. False, with no slot changed, when
// the text does not parse or the kind is another.
bool FirmwareUpgrad_x_ParseInfoJson(const wxString& text, int kind);
// Selector 0 empties every slot and answers none; a slot selector answers the slot's
// text, or none when it is empty; any other selector answers none.
std::optional<std::string> FirmwareUpgrad_x_ClearInfo(int selector);
// The model part of slot 13: the text before its first '@', else before its first '-';
// none when the slot is empty or holds neither.
std::optional<std::string> FirmwareUpgrad_x_SplitModel();
