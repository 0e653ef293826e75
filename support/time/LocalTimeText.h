// The local date and time as "YYYY-MM-DD hh:mm:ss".
#pragma once

#include <ctime>
#include <wx/string.h>

// Now, in the local time zone (TZ is read again on every call).
wxString GetLocalTimeText();
// The given moment in the local time zone; "" when it cannot be converted.
wxString GetLocalTimeText(std::time_t when);
