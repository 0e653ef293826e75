// The rules behind the project dialogs, apart from their windows: the password
// entries, the time texts and comment of the properties, and the rewrites of
// the RAM-resource text.
#pragma once

#include <cstdint>

#include <wx/string.h>

// Password entries: the typed limit of both fields at opening, the limit of the
// first field once "Show Password" was switched, and the longest accepted password.
constexpr int Password_TypedLimit = 31;
constexpr int Password_ShownLimit = 32;
constexpr int Password_MaxLength = 32;

// Indicator states of the entries.
enum class PasswordMark { Tick = 0, Cross = 1 };

// The first entry is acceptable: at most Password_MaxLength characters.
bool Password_FirstAccepted(const wxString& first);
// The repeat confirms the first entry: the first is acceptable and the two are equal, case included.
bool Password_RepeatAccepted(bool firstAccepted, const wxString& first, const wxString& repeat);

// A header time as the properties show it: the C library's local-time text
// without its line feed ("Thu Nov 14 22:13:20 2023"); "?" for a time it cannot convert.
wxString ProjectTime_Text(int64_t seconds);
// The last-saved time: "Has not been saved." for 0, else as ProjectTime_Text.
wxString ProjectTime_LastSavedText(int64_t seconds);

// The comment as the user typed it, with every "RamRes={\n" broken up so that
// it cannot start a RAM-resource block ("RamRes={ \n").
wxString ProjectComment_Neutralised(const wxString& typed);
// The bytes by which the comment and the stored block together pass the 1,023
// bytes of CP936 text the header holds; 0 when they fit. -1 when the comment
// has a character without a CP936 form.
int ProjectComment_BytesOver(const wxString& comment, const wxString& block);
// The message of a refused comment.
wxString ProjectComment_TooLongText(int bytesOver);

// The RAM-resource text has its opening line and a closing "}\n" (OK and the
// chip choice depend on it).
bool RamResText_IsComplete(const wxString& text);
// Writes the line key + "," + value + "\n": in place of the key's line when a
// line starts with key + ","; else before the "cpath," line; else before the
// closing "}\n"; else at the end. A key line without its line feed is left as it
// is. True when the text changed.
bool RamResText_SetValue(wxString& text, const wxString& key, const wxString& value);
// The numeric part of the text (from "acc" up to "cpath,", or to the end) has
// as many bytes as the controller model's reader takes (1,023) or more.
bool RamResText_NumericPartTooLong(const wxString& text);
