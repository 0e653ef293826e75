/*
 * Builds the JSON summary of the section store in a fixed buffer and parses such a text back into
 * separate fields. Writing goes from the store through a wide JSON text and CP936 bytes into the
 * buffer, after which a block can be appended. Reading fills the same buffer with
 * PackSummary_Load; PackSummary_Parse then keeps its results in one static object for the getters.
 * Buffer and parsed fields are independent: writing or loading a summary leaves the fields alone
 * until a text is parsed.
 */
#include "support/firmware/PackSummary.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <wx/string.h>

#include "support/firmware/PackKind.h"
#include "support/json/JsonReader.h"
#include "support/json/JsonValue.h"
#include "support/json/JsonWriter.h"
#include "support/firmware/PackStore.h"
#include "support/text/Cp936.h"
#include "support/time/Clock.h"

namespace {

// One byte more than the buffer, always NUL, so the text can be read as a C string.
char g_buffer[kPackSummarySize + 1];

// Parsed fields, replaced by each successful parse.
struct Parsed {
    std::string type;
    std::string name;
    std::vector<std::string> datas;
    std::vector<std::string> sources;
    // The whole tree, kept so that PackSummary_Text can also show members that no field above
    // holds.
    JsonValue value;
};

Parsed& State()
{
    static Parsed parsed;
    return parsed;
}

// The member as text when it is a string, else empty. The lookup adds a missing member
// as null, so the rewritten summary shows every key looked up.
std::string Cp936Member(JsonValue& object, const char* key)
{
    JsonValue& member = object[wxString(key)];
    return member.IsString() ? Cp936_Text(member.AsString()) : std::string();
}

std::vector<std::string> ListMember(JsonValue& object, const char* key)
{
    std::vector<std::string> list;
    JsonValue& member = object[wxString(key)];
    if (member.IsArray())
        for (int i = 0; i < member.Size(); ++i)
            list.push_back(Cp936_Text(member.ItemAt(static_cast<unsigned>(i)).AsString()));
    return list;
}

// A JSON string of a CP936 text; false when the bytes are not CP936.
bool Quote(const std::string& text, wxString& out)
{
    wxString wide;
    // Empty text skips the decoder and still yields a pair of quotes.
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
            // Control characters without a short form become four hex digits, so 0x01 ends in
            // 0001.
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
    const time_t now = Clock_Seconds();
    struct tm local;
    char text[32] = "";
    // When the local time cannot be had, the text stays empty and "dt" becomes an empty string.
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

bool PackSummary_Write()
{
    std::memset(g_buffer, 0, sizeof g_buffer);
    const PackStore& s = PackStore_Get();
    wxString text = "{\"product\":";
    std::string descriptions[kPackMaxSections];
    for (size_t i = 0; i < s.count; ++i)
        descriptions[i] = s.sections[i].description;
    // After a failure `ok` skips the remaining texts. The pieces still appended do not matter,
    // since a failed text never reaches the buffer.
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
        // The ']' closes "Datas", and the new '[' is closed by the common "]}" below, so that
        // ending fits with and without sources.
        text += wxString::Format("],\"srccnt\":%u,\"srcs\":[", static_cast<unsigned>(s.sourceCount));
        ok = QuoteList(s.sources, s.sourceCount, text);
    }
    text += "]}";
    std::string bytes;
    // The + 1 reserves the NUL: 1019 bytes of text fit, 1020 do not.
    if (!ok || !Cp936_Encode(text, bytes) || bytes.size() + 1 > kPackSummarySize)
        return false;
    std::memcpy(g_buffer, bytes.data(), bytes.size());
    return true;
}

bool PackSummary_AppendBlock(const void* block, size_t length)
{
    const size_t at = PackSummary_TextLength() + 1;
    // The first test guards the subtraction: a text filling all 1020 bytes gives at = 1021, and
    // 1020 - at would wrap to a huge number. With 1000 text bytes, at is 1001 and up to 19 bytes
    // fit.
    if (at > kPackSummarySize || length > kPackSummarySize - at || (!block && length))
        return false;
    if (length)
        std::memcpy(g_buffer + at, block, length);
    return true;
}

const char* PackSummary_Load(std::string_view description)
{
    std::memset(g_buffer, 0, sizeof g_buffer);
    // A shorter area leaves zeros behind it, and the extra last byte of the buffer ends a text
    // that fills all 1020 bytes.
    if (description.data())
        std::memcpy(g_buffer, description.data(), std::min(description.size(), kPackSummarySize));
    return g_buffer;
}

bool PackSummary_Parse(const char* text, bool withSources)
{
    wxString wide;
    if (!text || !Cp936_Decode(text, std::strlen(text), wide))
        return false;
    JsonValue value;
    JsonReader reader(JSONREADFLAG_LENIENT, 30);
    if (reader.Parse(wide, &value) != 0)
        return false;
    Parsed& p = State();
    p.value = value;
    p.type.clear();
    p.name.clear();
    p.datas.clear();
    // Without `withSources` the source names of the previous parse stay.
    if (withSources)
        p.sources.clear();
    // Only an object has members to look up; any other root leaves the fields empty.
    if (!p.value.IsObject())
        return true;
    p.type = Cp936Member(p.value, "type");
    p.name = Cp936Member(p.value, "name");
    p.datas = ListMember(p.value, "Datas");
    if (withSources) {
        p.sources = ListMember(p.value, "srcs");
        // The lookup alone is enough: an absent "product" becomes a null member and so appears in
        // PackSummary_Text.
        p.value[wxString("product")];
    }
    return true;
}

std::string PackSummary_Type()
{
    return State().type;
}

std::string PackSummary_Name()
{
    return State().name;
}

size_t PackSummary_DataCount()
{
    return State().datas.size();
}

const std::string* PackSummary_DataName(size_t index)
{
    // The pointer goes into the parsed list and holds only until the next successful parse.
    return index < State().datas.size() ? &State().datas[index] : nullptr;
}

size_t PackSummary_SourceCount()
{
    return State().sources.size();
}

const std::string* PackSummary_SourceName(size_t index)
{
    return index < State().sources.size() ? &State().sources[index] : nullptr;
}

std::string PackSummary_Text()
{
    wxString text;
    JsonWriter(JSONWRITESTYLE_PRETTY, 0, 3).Write(State().value, text);
    return Cp936_Text(text);
}
