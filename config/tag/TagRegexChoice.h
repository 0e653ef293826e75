// The rules of the tag-name expression dialog without its windows: the choice
// of a character set (Default, Lite, CN, the user's own, none), the set box's
// text as the choice changes, and OK, which puts a set that compiles in force
// and keeps the choice in run.dat.
#pragma once

#include <wx/string.h>

enum TagRegexChoiceId { TagRegex_Default = 0, TagRegex_Lite, TagRegex_Cn, TagRegex_User, TagRegex_None, TagRegex_Count };

class CTagRegexChoice
{
public:
    // Takes the settings in force; a stored choice outside 0..3 becomes 4.
    void Open();
    // The set a choice shows: the built-in ones, the working User set, or none.
    wxString SetOf(int choice) const;
    // The box held `boxText` and the choice changes: a text that is not empty
    // and neither the Default nor the Lite set becomes the working User set.
    // Answers the new box text.
    wxString Choose(int choice, const wxString& boxText);
    // OK with the box text and the selected choice: a set that compiles is
    // put in force with the choice (and, for User, as the stored User set);
    // run.dat is written in every case. Answers whether it compiled.
    bool Confirm(int choice, const wxString& boxText);

    wxString now;  // the set in force when the dialog opened
    wxString user; // the working User set
    int choice = TagRegex_Lite;
};
