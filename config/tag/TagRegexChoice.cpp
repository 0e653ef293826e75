/*
 * Carries one dialog session from Open through the Choose calls to Confirm. Typed sets stay in the
 * working copy until Confirm has compiled the box text, and only then reach the globals that are
 * saved.
 */
#include "config/tag/TagRegexChoice.h"

#include "config/tag/RunDat.h"
#include "config/tag/TagNameCheck.h"

void CTagRegexChoice::Open()
{
    now = g_RegEx_Pattern_Char;
    user = g_RegEx_Pattern_Char_User;
    if (g_RegEx_Sel < TagRegex_Default || g_RegEx_Sel > TagRegex_User)
        g_RegEx_Sel = TagRegex_None;
    choice = g_RegEx_Sel;
}

wxString CTagRegexChoice::SetOf(int c) const
{
    switch (c) {
    case TagRegex_Default: return TagName_DefaultSet();
    case TagRegex_Lite: return TagName_LiteSet();
    case TagRegex_Cn: return TagName_CnSet();
    case TagRegex_User: return user;
    default: return wxString();
    }
}

wxString CTagRegexChoice::Choose(int c, const wxString& boxText)
{
    // Done before SetOf, so that switching to User shows the text just typed.
    if (!boxText.empty() && boxText != TagName_DefaultSet() && boxText != TagName_LiteSet())
        user = boxText;
    choice = c;
    return SetOf(c);
}

bool CTagRegexChoice::Confirm(int c, const wxString& boxText)
{
    const bool compiled = TagName_RegexCompile(boxText);
    if (compiled) {
        g_RegEx_Sel = c;
        g_RegEx_Pattern_Char = boxText;
        if (c == TagRegex_User)
            g_RegEx_Pattern_Char_User = boxText;
    }
    // After a failed compile the globals are unchanged, so this writes the earlier choice and User
    // set again.
    RunDat_SaveTagRegEx();
    return compiled;
}
