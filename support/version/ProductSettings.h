// Settings of the product that the about boxes and the exported workbooks show:
// the maker's web site and the technical support contact. Empty by default.
#pragma once

#include <wx/string.h>

struct ProductSettings {
    wxString webSite;         // address, also used as the link text
    wxString supportContact;  // one line, e.g. an address or a telephone number
};

// The program's settings (the program or a test may change them at start-up).
ProductSettings& ProductSettings_Get();
