/*
 * Picks a character set by the stored choice, compiles it and tests names against the result. The
 * compiled expression is replaced only when a new one compiles, so after a failure it can differ
 * from g_RegEx_Pattern_Char, which TagName_RegexInit sets beforehand.
 */
#include "config/tag/TagNameCheck.h"

#include <memory>
#include <wx/log.h>

int g_RegEx_Sel = 1;
wxString g_RegEx_Pattern_Char_User;
wxString g_RegEx_Pattern_Char;

namespace {

std::unique_ptr<wxRegEx> g_TagNameRegEx;

bool IsAsciiAlnum(wxUniChar c)
{
    const auto v = c.GetValue();
    return (v >= '0' && v <= '9') || (v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z');
}

} // namespace

const wxString& TagName_DefaultSet()
{
    static const wxString set = wxString::FromUTF8("a-z0-9A-Z_@#$%&!*~|\\/<>.:;?'`+-=\"[. .][.[.][.].][.{.][.}.][.(.][.).]");
    return set;
}

const wxString& TagName_LiteSet()
{
    static const wxString set = "a-z0-9A-Z_[.[.][.].][.{.][.}.][.(.][.).].";
    return set;
}

const wxString& TagName_CnSet()
{
    // The range is stored as escape text, which the advanced expression syntax interprets.
    static const wxString set = TagName_DefaultSet() + "\\u4e00-\\u9fa5";
    return set;
}

wxString TagName_SetForCompile(const wxString& set)
{
    wxString out;
    for (size_t i = 0; i < set.length(); ++i) {
        // A five-character element becomes one literal: [.{.] turns into \{ while [.a.] turns into
        // a plain a. Letters and digits get no backslash, because that could give them a special
        // meaning, as in \d.
        if (i + 4 < set.length() && set[i] == '[' && set[i + 1] == '.' && set[i + 3] == '.' && set[i + 4] == ']') {
            const wxUniChar c = set[i + 2];
            if (!IsAsciiAlnum(c) && c.GetValue() < 128)
                out += '\\';
            out += c;
            i += 4;
            continue;
        }
        out += set[i];
    }
    return out;
}

bool TagName_RegexCompile(const wxString& set)
{
    auto re = std::make_unique<wxRegEx>();
    bool ok = false;
    {
        // Silences the library's own error message; the scope ends before the log line below,
        // which must still appear.
        wxLogNull quiet;
        ok = !set.empty() && re->Compile("^[" + TagName_SetForCompile(set) + "]+$", wxRE_ADVANCED);
    }
    if (!ok) {
        wxLogInfo("The tag-name character set \"%s\" does not form a valid expression; the one in force stays", set);
        return false;
    }
    g_TagNameRegEx = std::move(re);
    return true;
}

void TagName_RegexInit()
{
    switch (g_RegEx_Sel) {
    case 0: g_RegEx_Pattern_Char = TagName_DefaultSet(); break;
    case 1: g_RegEx_Pattern_Char = TagName_LiteSet(); break;
    case 2: g_RegEx_Pattern_Char = TagName_CnSet(); break;
    case 3: g_RegEx_Pattern_Char = g_RegEx_Pattern_Char_User; break;
    // With an empty set nothing is compiled, and the earlier expression goes on being used.
    default: g_RegEx_Pattern_Char.clear(); break;
    }
    if (!g_RegEx_Pattern_Char.empty())
        TagName_RegexCompile(g_RegEx_Pattern_Char);
}

bool TagName_Match(const wxString& name)
{
    return g_TagNameRegEx && g_TagNameRegEx->Matches(name);
}

void TagName_Reset()
{
    g_TagNameRegEx.reset();
    g_RegEx_Sel = 1;
    g_RegEx_Pattern_Char_User.clear();
    g_RegEx_Pattern_Char.clear();
}
