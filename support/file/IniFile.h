// INI-style files the user or a damaged disk may hand over. The file config
// of the library fails an assertion on a section that appears twice; every
// reader of such a file opens it here, where that never reaches the parser.
#pragma once

#include <memory>

#include <wx/convauto.h>
#include <wx/string.h>

class wxFileConfig;

// The first section of `text` whose header appears a second time (as the file
// config names groups: case aside, with its path normalised); empty when none
// repeats.
wxString IniText_RepeatedSection(const wxString& text);

// `text` with the lines of every later occurrence of a section moved up to the
// end of its first occurrence, in their order: the file config reads the same
// keys and values, and nothing the text holds is lost. The text itself when no
// section repeats.
wxString IniText_JoinRepeatedSections(const wxString& text);

// The file at `path` as wxFileConfig(wxString(), wxString(), path, wxString(),
// style, conv) reads it, except that a repeated section reads as if all its
// lines were in its first occurrence. Auto-save is off: a reader writes with
// wxFileConfig::Save into a stream of its own.
std::unique_ptr<wxFileConfig> IniFile_Open(const wxString& path, long style, const wxMBConv& conv = wxConvAuto());

// A file config over `text` as the stream constructor of wxFileConfig reads
// it, a repeated section joined as above.
std::unique_ptr<wxFileConfig> IniText_Open(const wxString& text);
