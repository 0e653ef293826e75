// The JSON parse test bench's texts: the process-wide list of test texts,
// their stripped form, one test run through the device's JSON codec, and the
// list's text files.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The test texts, shared by every opening of the bench for the program's run.
wxArrayString& JsonTest_Texts();

// The text without blanks, line ends and comments outside its strings.
wxString JsonTest_StripText(const wxString& text);

// The text a test works on: the entry, or with `formatted` its indented
// layout (empty when the entry is no JSON).
wxString JsonTest_TextOfTest(const wxString& entry, bool formatted);

// The output of one test of `entry`: the text (reformatted when `formatted`;
// empty when it is then no JSON), the separator, the codec's parse test and
// its command run, each with a separator, and the value of the tag named by
// the first quoted string when the configuration has a tag hash. A text of
// 16,380 UTF-8 bytes or more is shown with its separator only.
wxString JsonTest_Run(const wxString& entry, bool formatted);

// The lines of a text file (byte-order mark, else UTF-8, else CP936; any line
// end). False when the file cannot be read.
bool JsonTest_ReadLines(const wxString& path, wxArrayString& lines);
// Every text stripped, each followed by a line feed, in UTF-8 without a
// byte-order mark. False when the file cannot be created.
bool JsonTest_WriteTexts(const wxString& path, const wxArrayString& texts);
