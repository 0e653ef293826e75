// The tag-name check: a name is accepted when every character belongs to the
// character set in force, tested with the expression "^[set]+$". The sets'
// texts stay as users and run.dat know them; before compiling, the collating
// elements of a set ([.x.]) become escaped literals, which the expression
// library takes.
#pragma once

#include <wx/regex.h>
#include <wx/string.h>

// The stored choice (0 Default, 1 Lite, 2 CN, 3 User, 4 none) and the user's
// own set, kept in run.dat by the shell and the tag-name dialog.
extern int g_RegEx_Sel;
extern wxString g_RegEx_Pattern_Char_User;
// The set in force.
extern wxString g_RegEx_Pattern_Char;

// The built-in sets as stored and shown.
const wxString& TagName_DefaultSet();
const wxString& TagName_LiteSet();
const wxString& TagName_CnSet();

// The set text with its collating elements turned into escaped literals.
wxString TagName_SetForCompile(const wxString& set);
// Compiles "^[set]+$"; on success it becomes the expression in force, on
// failure (reported in the log) the one in force stays. Answers whether it compiled.
bool TagName_RegexCompile(const wxString& set);
// The set of the stored choice into g_RegEx_Pattern_Char, then its compile.
void TagName_RegexInit();
// Whether the whole name matches the expression in force; false before any
// expression compiled.
bool TagName_Match(const wxString& name);
// Back to program start: no expression, choice 1, empty user set (tests).
void TagName_Reset();
