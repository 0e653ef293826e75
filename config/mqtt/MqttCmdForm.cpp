/*
 * Converts the comma-separated tag text of a command to checked rows and back, cleans it for
 * storing, and builds the JSON preview. Names without a row travel beside the check marks and are
 * appended again, so they survive the round trip.
 */
#include "config/mqtt/MqttCmdForm.h"

#include <string>

#include <wx/intl.h>

#include "config/doc/model/TextFields.h"
#include "config/tagjson/TagJson.h"

namespace {

// Counts the terminator, so the longest preview is 32,767 bytes.
constexpr size_t kPreviewBytes = 32768;

wxString Trimmed(wxString s)
{
    return s.Trim(true).Trim(false);
}

} // namespace

MqttTagChecks MqttCmd_ChecksOfText(const wxString& text, const wxArrayString& rows)
{
    MqttTagChecks out;
    out.checked.assign(rows.size(), false);
    wxArrayString names;
    StrSplitTrim(names, text, ",");
    wxArrayString undefined;
    for (const wxString& raw : names) {
        const wxString name = Trimmed(raw);
        size_t r = 0;
        while (r < rows.size() && !rows[r].IsSameAs(name, false))
            ++r;
        // A name given twice marks the same row again and appears once when the text is rebuilt.
        if (r < rows.size())
            out.checked[r] = true;
        else
            undefined.Add(name);
    }
    for (size_t i = 0; i < undefined.size(); ++i)
        out.undefined += (i ? ", " : "") + undefined[i];
    if (!out.undefined.empty())
        out.message = wxString::Format(_("Tags Not Define: %s"), out.undefined);
    return out;
}

// Writes the list's spelling, not the typed one: "tag1" that matched the row "Tag1" comes back as
// "Tag1". Checks beyond the shorter of the two lists are ignored.
wxString MqttCmd_TextOfChecks(const wxArrayString& rows, const std::vector<bool>& checked, const wxString& undefined)
{
    wxString text;
    for (size_t r = 0; r < rows.size() && r < checked.size(); ++r)
        if (checked[r])
            text += (text.empty() ? "" : ",") + rows[r];
    if (!undefined.empty())
        text += (text.empty() ? "" : ",") + undefined;
    return text;
}

wxString MqttCmd_NormalisedTags(const wxString& text)
{
    wxArrayString names;
    StrSplitTrim(names, text, ",");
    wxString out;
    for (wxString name : names) {
        // Line ends are removed inside a name too, which trimming would miss: "ab", a line feed
        // and "cd" become "abcd".
        name.Replace("\r", "");
        name.Replace("\n", "");
        name = Trimmed(name);
        if (!name.empty())
            out += (out.empty() ? "" : ",") + name;
    }
    return out;
}

bool MqttCmd_JsonPreview(const wxString& tags, const wxString& name, const uint8_t* hash, bool tagDataMode,
                         wxString& json)
{
    std::string body;
    if (tagDataMode) {
        std::string buffer(kPreviewBytes, '\0');
        const int n = TagJson_TagsToObject(tags.utf8_string().c_str(), hash, buffer.data(), buffer.size());
        if (n < 0) {
            json = _("The preview of these tags is longer than 32,767 bytes.");
            return false;
        }
        body.assign(buffer.c_str());
    } else {
        wxArrayString names;
        StrSplitTrim(names, tags, ",");
        body = "{";
        std::string member(kPreviewBytes, '\0');
        for (const wxString& raw : names) {
            const int n = TagJson_ValueTemplate(Trimmed(raw).utf8_string().c_str(), member.data(), member.size(), hash);
            // The + 1 is for the comma, so the body stays within 32,767 bytes after both are
            // appended.
            if (n < 0 || body.size() + static_cast<size_t>(n) + 1 >= kPreviewBytes) {
                json = _("The preview of these tags is longer than 32,767 bytes.");
                return false;
            }
            body.append(member.data(), static_cast<size_t>(n));
            body += ',';
        }
        // The last comma becomes the closing brace; a body that is still just "{" has no comma and
        // gets the brace added.
        if (body.size() > 1)
            body.back() = '}';
        else
            body += '}';
    }
    if (!name.empty()) {
        const std::string key = name.utf8_string();
        // One extra byte leaves room for the terminator, and the resize below cuts the text back
        // to its real length.
        std::string escaped(Json_EscapedLen(key.c_str()) + 1, '\0');
        Json_EscapeCopy(escaped.data(), key.c_str());
        escaped.resize(std::char_traits<char>::length(escaped.c_str()));
        body = "{\"" + escaped + "\":" + body + "}";
    }
    // Tested again because the wrapper adds the escaped name and five more bytes.
    if (body.size() > kPreviewBytes - 1) {
        json = _("The preview of these tags is longer than 32,767 bytes.");
        return false;
    }
    json = wxString::FromUTF8(body);
    return true;
}
