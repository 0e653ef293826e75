/*
 * Cuts named sections out of template texts by finding a begin marker and then an end marker
 * behind it, and formats byte rows for generated arrays. Both section getters go through Cut: the
 * C form depends on its whole-name check, while the assembly form closes the name with its own
 * "@".
 */
#include "ladder/codegen/plccore/TemplateSections.h"

namespace {

bool EndsName(const wxString& text, size_t at)
{
    return at >= text.length() || text[at] == '\r' || text[at] == '\n';
}

// First `marker` at or after `from`; with `wholeName` only where the line ends
// right behind it.
size_t FindMarker(const wxString& text, const wxString& marker, size_t from, bool wholeName)
{
    // A rejected hit moves the search on by one character, so looking for "PLC_LD" steps over
    // "PLC_LDN" and still finds the exact name further down.
    for (size_t at = text.find(marker, from); at != wxString::npos; at = text.find(marker, at + 1))
        if (!wholeName || EndsName(text, at + marker.length()))
            return at;
    return wxString::npos;
}

// Past the line end at `at` (CR LF, LF or CR).
size_t SkipLineEnd(const wxString& text, size_t at)
{
    if (at < text.length() && text[at] == '\r')
        ++at;
    if (at < text.length() && text[at] == '\n')
        ++at;
    return at;
}

bool Cut(wxString& out, const wxString& begin, const wxString& end, const wxString& templ, bool wholeName)
{
    out.clear();
    const size_t b = FindMarker(templ, begin, 0, wholeName);
    if (b == wxString::npos)
        return false;
    const size_t body = SkipLineEnd(templ, b + begin.length());
    // An end marker directly behind the begin line gives an empty body and still returns true.
    const size_t e = FindMarker(templ, end, body, wholeName);
    if (e == wxString::npos)
        return false;
    out = templ.substr(body, e - body);
    return true;
}

} // namespace

bool c_plc_GetSection(wxString& out, const wxString& name, const wxString& templ)
{
    return Cut(out, "////@Begin " + name, "////@End " + name, templ, true);
}

bool c_plc_GetAsmSection(wxString& out, const wxString& name, const wxString& templ)
{
    if (!Cut(out, ";;;;@Begin " + name + "@", ";;;;@End " + name + "@", templ, false))
        return false;
    out += "\r\n";
    return true;
}

void c_plc_AppendByteRow(wxString& text, const unsigned char* bytes, size_t count)
{
    static const char kHex[] = "0123456789ABCDEF";
    text += "  ";
    for (size_t i = 0; i < count; ++i) {
        // High nibble first: the byte 0x3C becomes "0x3CU,".
        const char entry[] = {'0', 'x', kHex[bytes[i] >> 4], kHex[bytes[i] & 0xF], 'U', ',', '\0'};
        text += entry;
    }
    text += "\r\n";
}
