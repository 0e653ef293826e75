#include "support/firmware/PackSummary.h"

#include <algorithm>
#include <cstring>
#include <wx/string.h>

#include "support/firmware/PackKind.h"
#include "support/firmware/PackStore.h"
#include "support/text/Cp936.h"

namespace {

// One byte more than the buffer, always NUL, so the text can be read as a C string.
char g_buffer[kPackSummarySize + 1];
time_t (*g_clock)() = nullptr;

// A JSON string of a CP936 text; false when the bytes are not CP936.
bool Quote(const std::string& text, wxString& out)
{
    wxString wide;
    if (!text.empty() && !Cp936_Decode(text, wide))
        return false;
    out += '"';
    for (wxUniChar c : wide) {
        switch (c.GetValue()) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c.GetValue() < 0x20)
                out += wxString::Format("\\u%04X", static_cast<unsigned>(c.GetValue()));
            else
                out += c;
        }
    }
    out += '"';
    return true;
}

bool QuoteList(const std::string* texts, size_t count, wxString& out)
{
    for (size_t i = 0; i < count; ++i) {
        if (i)
            out += ',';
        if (!Quote(texts[i], out))
            return false;
    }
    return true;
}

std::string TimeText()
{
    const time_t now = g_clock ? g_clock() : std::time(nullptr);
    struct tm local;
    char text[32] = "";
    if (localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

const char* PackSummary_Buffer()
{
    return g_buffer;
}

size_t PackSummary_TextLength()
{
    return strnlen(g_buffer, kPackSummarySize);
}

void PackSummary_SetClock(time_t (*clock)())
{
    g_clock = clock;
}

bool PackSummary_Write()
{
    std::memset(g_buffer, 0, sizeof g_buffer);
    const PackStore& s = PackStore_Get();
    wxString text = "{\"product\":";
    std::string descriptions[kPackMaxSections];
    for (size_t i = 0; i < s.count; ++i)
        descriptions[i] = s.sections[i].description;
    bool ok = Quote((s.flags & kPackFlagOther) ? "Other" : "Dolmar", text);
    text += ",\"type\":";
    ok = ok && Quote(PackKind_MainName(s.type), text);
    text += ",\"name\":";
    ok = ok && Quote(s.name, text);
    text += ",\"dt\":";
    ok = ok && Quote(TimeText(), text);
    text += wxString::Format(",\"DataCnt\":%u,\"Datas\":[", static_cast<unsigned>(s.count));
    ok = ok && QuoteList(descriptions, s.count, text);
    if (ok && s.sourceCount) {
        text += wxString::Format("],\"srccnt\":%u,\"srcs\":[", static_cast<unsigned>(s.sourceCount));
        ok = QuoteList(s.sources, s.sourceCount, text);
    }
    text += "]}";
    std::string bytes;
    if (!ok || !Cp936_Encode(text, bytes) || bytes.size() + 1 > kPackSummarySize)
        return false;
    std::memcpy(g_buffer, bytes.data(), bytes.size());
    return true;
}

bool PackSummary_AppendBlock(const void* block, size_t length)
{
    const size_t at = PackSummary_TextLength() + 1;
    if (at > kPackSummarySize || length > kPackSummarySize - at || (!block && length))
        return false;
    if (length)
        std::memcpy(g_buffer + at, block, length);
    return true;
}

const char* PackSummary_Load(std::string_view description)
{
    std::memset(g_buffer, 0, sizeof g_buffer);
    if (description.data())
        std::memcpy(g_buffer, description.data(), std::min(description.size(), kPackSummarySize));
    return g_buffer;
}
