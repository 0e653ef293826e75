/*
 * Rewrites file dialog wildcards so that their letters match in either case. OpenFileSelector
 * settles the filter, OpenDialogWildcard splits it into labels and pattern lists, and EachPattern
 * applies a rewriting function to each pattern of a list.
 */
#include "support/gui/OpenFileDialogs.h"

#include <wx/filedlg.h>
#include <wx/tokenzr.h>

namespace {

// Letters outside ASCII are not counted, so AnyCase copies them unchanged.
bool AsciiLetter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

wxString AnyCase(const wxString& pattern)
{
    if (pattern == "*.*")
        return "*";
    wxString out;
    for (size_t i = 0; i < pattern.length(); ++i) {
        const wxUniChar c = pattern[i];
        if (c == '[') {
            // A bracket expression already chooses its characters: copied to its end.
            const size_t close = pattern.find(']', i + 2);
            // The search starts two places on, so a ']' right after the '[' counts as a member and
            // "[]a]" is copied whole. "*.[ch]pp" becomes "*.[ch][pP][pP]". A '[' that is never
            // closed falls through and is copied as a plain character.
            if (close != wxString::npos) {
                out += pattern.substr(i, close - i + 1);
                i = close;
                continue;
            }
        }
        if (AsciiLetter(c)) {
            const wxString letter(c);
            out += "[" + letter.Lower() + letter.Upper() + "]";
        } else {
            out += c;
        }
    }
    return out;
}

// The patterns, each rewritten by `form`.
template <class Form> wxString EachPattern(const wxString& patterns, Form form)
{
    wxString out;
    // Empty entries and blanks around patterns are dropped: "*.1 ;; *.2" comes out as "*.1;*.2".
    wxStringTokenizer tokens(patterns, ";", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        const wxString pattern = tokens.GetNextToken().Strip(wxString::both);
        if (pattern.empty())
            continue;
        if (!out.empty())
            out += ";";
        out += form(pattern);
    }
    return out;
}

wxString AnyCasePatterns(const wxString& patterns)
{
    return EachPattern(patterns, AnyCase);
}

// How patterns read as their own label: as written, "*.*" as "*".
wxString PatternsLabel(const wxString& patterns)
{
    return EachPattern(patterns, [](const wxString& p) { return p == "*.*" ? wxString("*") : p; });
}

} // namespace

wxString OpenDialogWildcard(const wxString& wildcard)
{
    if (wildcard.empty())
        return wildcard;
    // The '\0' turns off wxSplit's default backslash escape, so every '|' separates.
    const wxArrayString parts = wxSplit(wildcard, '|', '\0');
    // Patterns alone become one pair: "*.c;*.*" gives "*.c;*|*.[cC];*".
    if (parts.size() == 1)
        return PatternsLabel(wildcard) + "|" + AnyCasePatterns(wildcard);
    if (parts.size() % 2 != 0)
        return wildcard;  // not label and pattern pairs: the library reports it
    wxString out;
    for (size_t i = 0; i < parts.size(); i += 2) {
        if (i > 0)
            out += "|";
        out += parts[i] + "|" + AnyCasePatterns(parts[i + 1]);
    }
    return out;
}

wxString OpenFileSelector(const wxString& message, const wxString& folder, const wxString& name,
                          const wxString& extension, const wxString& wildcard, int flags, wxWindow* parent)
{
    wxString filter = wildcard;
    // The extension is expected without its dot: "txt" gives "*.txt", which then becomes
    // "*.txt|*.[tT][xX][tT]". With both empty, the filter stays empty.
    if (filter.empty() && !extension.empty())
        filter = "*." + extension;
    return wxFileSelector(message, folder, name, extension, OpenDialogWildcard(filter), flags, parent);
}
