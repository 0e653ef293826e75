// Code-template packages made from chosen files of a folder, and taken apart
// into folders again: the operations behind the code-template package
// converter dialog. Folders are texts ending in "/" (PackConvert_NormalizeFolder);
// names inside them are single path components.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Splits `text` at any of `delimiters` and trims white space at both ends of
// each piece; an empty piece between two delimiters is kept, a trailing empty
// piece is not.
wxArrayString c_plc_SplitList(const wxString& text, const wxString& delimiters);

// Packs the files `names` of `source`, in that order, into `output` +
// `family` + ".datz" (output, or the source folder when it is empty, created
// when missing; the package written whole, replacing one of that name). False,
// with nothing written and the reason in `why`, for a missing or empty source,
// no names or more than 32, a name that is not one component, a name or family
// over 31 bytes or without a CP936 form, an empty family, or a file that
// cannot be read or a package that cannot be written.
bool c_plc_PackBuild(const wxString& source, const wxArrayString& names, const wxString& family,
                     const wxString& output, wxString* why = nullptr);

// Unpacks `source` + `package` into the folder `output` (or the source folder
// when it is empty) + the package's base name + "/". The package must load as a
// code-template package and every entry name must be one path component; all
// is checked before anything is written. The bytes of each entry are written
// without the zero byte behind them, replacing files of the same name. False,
// with the reason in `why`, when the package is refused or a file cannot be
// written.
bool c_plc_PackUnpackToDir(const wxString& source, const wxString& package, const wxString& output,
                           wxString* why = nullptr);
