// The texts of the about box and the about page: name, version and copyright
// from the program's version data, a description naming the library version the
// program runs with, the system and the build, and the maker's web address when
// one is set.
#pragma once

#include <wx/string.h>

// The description, its lines ended by `lineEnd` ("\n" for the box, "<br>" for the
// page); `library` is the version text of the GUI library the program runs with.
wxString About_Description(const wxString& lineEnd, const wxString& library);
// The HTML about page of the welcome frame.
wxString MakeAboutHtml(const wxString& library);
