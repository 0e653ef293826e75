/*
 * Text, time and size rules that keep no state between calls; the dialogs ask here and show the
 * answers themselves. The comment and RAM-resource limits count bytes after conversion to CP936,
 * where one character may take two bytes, while the password limit counts characters. The
 * RAM-resource functions see the block as lines of key, comma and value between an opening marker
 * and a closing brace line, and they edit it in place by position.
 */
#include "app/projectdlg/ProjectDialogRules.h"

#include <cstdio>
#include <ctime>
#include <string>

#include <wx/intl.h>

#include "support/text/Cp936.h"

namespace {

// An inclusive limit: 1023 bytes still fit. The numeric part below is already too long at 1023, so
// it may hold 1022.
constexpr size_t kCommentBytes = 1023;
constexpr size_t kNumericPartBytes = 1023;
const char* const kMarker = "RamRes={\n";

// The start of the first line that begins with `prefix`; npos when none.
size_t LineStarting(const wxString& text, const wxString& prefix)
{
    // A hit inside a line is passed over and the search goes on one character later: for "cpath,"
    // the text "xcpath,1\ncpath,2\n" gives 9, not 1.
    for (size_t at = text.find(prefix); at != wxString::npos; at = text.find(prefix, at + 1))
        if (at == 0 || text[at - 1] == '\n')
            return at;
    return wxString::npos;
}

} // namespace

bool Password_FirstAccepted(const wxString& first)
{
    return first.length() <= static_cast<size_t>(Password_MaxLength);
}

bool Password_RepeatAccepted(bool firstAccepted, const wxString& first, const wxString& repeat)
{
    return firstAccepted && first == repeat;
}

wxString ProjectTime_Text(int64_t seconds)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Casting back detects a time_t too narrow for the value; the weekday and month tests keep the
    // two table lookups below in range.
    if (static_cast<int64_t>(t) != seconds || !localtime_r(&t, &local) || local.tm_wday < 0 || local.tm_wday > 6 ||
        local.tm_mon < 0 || local.tm_mon > 11)
        return "?";
    // ctime's form in any locale, cut to 24 characters as "%.24s" cuts it.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[local.tm_wday],
                  months[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    return wxString::FromAscii(buffer).Left(24);
}

wxString ProjectTime_LastSavedText(int64_t seconds)
{
    if (seconds == 0)
        return wxGetTranslation("Has not been saved.");
    return ProjectTime_Text(seconds);
}

wxString ProjectComment_Neutralised(const wxString& typed)
{
    wxString text = typed;
    // Each broken marker makes the text one character longer, so sizes must be measured on the
    // result.
    text.Replace(kMarker, "RamRes={ \n");
    return text;
}

int ProjectComment_BytesOver(const wxString& comment, const wxString& block)
{
    std::string bytes;
    if (!Cp936_Encode(comment + block, bytes))
        return -1;
    // A comment of 1000 bytes with a block of 30 gives 7.
    return bytes.size() > kCommentBytes ? static_cast<int>(bytes.size() - kCommentBytes) : 0;
}

wxString ProjectComment_TooLongText(int bytesOver)
{
    return wxString::Format(wxGetTranslation("The comment is %d bytes too long: together with the RAM-resource "
                                             "block it may have 1023 bytes."),
                            bytesOver);
}

bool RamResText_IsComplete(const wxString& text)
{
    return !text.empty() && text.find(kMarker) != wxString::npos && text.find("}\n") != wxString::npos;
}

bool RamResText_SetValue(wxString& text, const wxString& key, const wxString& value)
{
    const wxString line = key + "," + value + "\n";
    // The comma is part of the search, so the key "mcu" does not hit a line that begins with
    // "mcu2,".
    const size_t at = LineStarting(text, key + ",");
    if (at != wxString::npos) {
        const size_t end = text.find('\n', at);
        if (end == wxString::npos)
            return false;
        const wxString before = text;
        // The whole line goes, line feed included. Writing the value that already stands there
        // reports no change.
        text.replace(at, end + 1 - at, line);
        return text != before;
    }
    // Placed before "cpath,", a new line stays inside the part that RamResText_NumericPartTooLong
    // measures.
    size_t place = LineStarting(text, "cpath,");
    if (place == wxString::npos) {
        place = text.rfind("}\n");
        // The closing line, not a brace at the end of another line.
        while (place != wxString::npos && place != 0 && text[place - 1] != '\n')
            place = text.rfind("}\n", place - 1);
    }
    if (place == wxString::npos) {
        // An unfinished last line is closed first, or the new key would be glued to it; an empty
        // text gets no blank line.
        if (!text.empty() && !text.EndsWith("\n"))
            text += "\n";
        text += line;
    } else {
        text.insert(place, line);
    }
    return true;
}

bool RamResText_NumericPartTooLong(const wxString& text)
{
    const size_t from = text.find("acc");
    if (from == wxString::npos)
        return false;
    size_t to = text.find("cpath,", from);
    if (to == wxString::npos)
        to = text.length();
    std::string bytes;
    // Text that cannot be converted has no known size and counts as too long.
    if (!Cp936_Encode(text.substr(from, to - from), bytes))
        return true;
    return bytes.size() >= kNumericPartBytes;
}
