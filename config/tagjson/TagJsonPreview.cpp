/*
 * Builds the texts that show a tag hash image and the JSON of its tags, and starts the test fills
 * of the value memory. A tag lookup runs through TagJsonPreview_TagOutput, which finds the
 * descriptor, has TagJsonPreview_Object write the member into a stack buffer, indents the result
 * and hands the same object to TagJsonPreview_ParserCheck. The check works on a frame of its own
 * because the codec changes its text in place. Values filled by TagTestData_Apply appear in a
 * later preview that asks for values.
 */
#include "config/tagjson/TagJsonPreview.h"

#include <cstdlib>
#include <cstring>

#include "config/tag/HashImage.h"
#include "config/tag/MemString.h"
#include "config/tagjson/TagJson.h"
#include "support/firmware/JsonText.h"
#include "support/bytes/ByteIO.h"

// Nothing here reads the mode; the preview functions take the choice as their `values` argument.
uint8_t g_TagDataMode = 0;

namespace {

// A NUL-ended text inside [at, end), or false.
bool TextAt(const uint8_t* at, const uint8_t* end, std::string& text)
{
    if (at >= end)
        return false;
    const void* nul = std::memchr(at, 0, static_cast<size_t>(end - at));
    if (!nul)
        return false;
    text.assign(reinterpret_cast<const char*>(at), static_cast<const uint8_t*>(nul) - at);
    return true;
}

constexpr size_t kObjectBytes = 1024;

} // namespace

std::vector<HashListRow> HashList_Rows(const uint8_t* image, bool developer)
{
    std::vector<HashListRow> rows;
    if (!image)
        return rows;
    const uint32_t total = HashFile_Total(image);
    const uint16_t buckets = HashFile_Buckets(image);
    rows.push_back({"->", "desc", wxString::Format("all bytes:%u, all key_val:%u\n", total, buckets), {}});
    // The bucket table starts at byte 8 with two bytes a bucket; if it does not fit the stated
    // total, the listing ends after the header row.
    if (total < 8 || 8u + 2u * buckets > total)
        return rows;
    const uint8_t* end = image + total;
    for (unsigned i = 0; i < buckets; ++i) {
        // The low 13 bits count 2-byte units and the top 3 bits bound the chain: 0x4010 gives
        // first = 0x10 * 2 = 32 and chain = 2.
        const uint16_t w = Get16LE(image + 8 + 2 * i);
        const unsigned first = (w & 0x1FFFu) * 2u;
        const unsigned chain = w >> 13;
        rows.push_back({"->", wxString::Format("vict %.4u", i), wxString::Format("%.4u, %.4u", first, chain), {}});
        unsigned at = first;
        // Up to chain + 1 nodes are followed, so chain = 2 allows three. The bound also ends a
        // chain whose links form a loop.
        for (unsigned n = 0; at != 0 && n <= chain; ++n) {
            if (at + 2 > total)
                break;
            std::string key, value;
            if (!TextAt(image + at + 2, end, key))
                break;
            // A node is a 2-byte link, the key with its NUL, then the value with its NUL. An
            // unterminated value stays empty and the row is still listed.
            TextAt(image + at + 2 + key.size() + 1, end, value);
            const wxString k = wxString::FromUTF8(key), v = wxString::FromUTF8(value);
            const wxString address = wxString::FromUTF8(TagDesc_ToText(value.c_str()));
            HashListRow row;
            row.description = developer ? wxString::Format("%.4u, %-16s, %-16s(%s)", at, k, address, v)
                                        : wxString::Format("%.4u, %-16s, %-16s", at, k, address);
            row.key = key;
            rows.push_back(row);
            // Unlike the bucket word, a node's link is a plain byte offset and is not doubled; 0
            // ends the chain.
            at = Get16LE(image + at);
        }
    }
    return rows;
}

wxString HashPath_WithEnding(const wxString& path, const wxString& ending)
{
    wxString out = path;
    if (out.EndsWith(ending))
        out.RemoveLast(ending.length());
    return out + ending;
}

std::string TagJsonPreview_Object(const char* name, const uint8_t* hash, bool values, bool* tooLarge)
{
    char buffer[kObjectBytes];
    buffer[0] = '{';
    // The two bytes held back are for the braces: a member of n = 10 fills 1 to 10, the closing
    // brace goes to 11 and the text is 12 bytes long.
    const int n = values ? TagJson_TagToJson(name, hash, buffer + 1, kObjectBytes - 2)
                         : TagJson_ValueTemplate(name, buffer + 1, kObjectBytes - 2, hash);
    if (tooLarge)
        *tooLarge = n < 0;
    if (n < 0)
        return std::string();
    buffer[1 + n] = '}';
    return std::string(buffer, static_cast<size_t>(n) + 2);
}

wxString TagJsonPreview_ParserCheck(const wxString& json, size_t frameBytes, bool breakAfterText)
{
    const wxScopedCharBuffer utf8 = json.utf8_str();
    const size_t n = utf8.length();
    // Five bytes are the 4-byte head and the NUL, so a frame of 16384 takes 16379 bytes of text.
    // `frameBytes` must be at least 5, or the unsigned difference wraps.
    if (n > frameBytes - 5)
        return wxString();
    std::vector<char> frame(frameBytes, '\0');
    char* payload = TagJson_SetLen(frame.data(), frameBytes);
    std::memcpy(payload, utf8.data(), n + 1);
    Json_StripSpace(payload);
    // The compacted text has to be taken now, since the parser's report overwrites the payload.
    wxString out = "\npMiniBuf\n" + wxString::FromUTF8(payload) + (breakAfterText ? "\n" : "");
    TagJson_ParseTest(payload, std::strlen(payload));
    out += wxString::FromUTF8(payload) + "\n";
    return out;
}

wxString TagJsonPreview_TagOutput(const wxString& name, const uint8_t* hash, bool values)
{
    const std::string key = name.utf8_string();
    const uint8_t* value = hash ? HashFile_Find(key.c_str(), hash) : nullptr;
    const wxString address =
        value ? wxString::FromUTF8(TagDesc_ToText(reinterpret_cast<const char*>(value))) : wxString();
    bool tooLarge = false;
    const std::string object = TagJsonPreview_Object(key.c_str(), hash, values, &tooLarge);
    wxString formatted;
    if (tooLarge)
        formatted = wxString::Format("the member of %s is too large for the preview", name);
    else
        JsonText_Reformat(wxString::FromUTF8(object), formatted, 1);
    wxString out = wxString::Format("%s->%s\n----------------------------------\n%s", name, address, formatted);
    out += TagJsonPreview_ParserCheck(wxString::FromUTF8(object), 16384, true);
    return out;
}

wxString TagJsonPreview_View(const wxString& tags, const wxString& formatted)
{
    wxString out;
    if (!tags.empty())
        out += wxString::Format("Tags: %s\n", tags);
    if (!formatted.empty()) {
        if (!tags.empty())
            out += "----------------------------------------------\n";
        out += formatted;
    }
    // Token positions are 16-bit: longer texts are not parsed.
    if (formatted.utf8_str().length() >= 32768)
        return out + "\nthe text is too long for the device's parser\n";
    return out + TagJsonPreview_ParserCheck(formatted, 65536, false);
}

void TagTestData_Apply(int type, const wxString& number, const wxString& text, bool counting)
{
    const std::string digits = number.utf8_string();
    // The number is read as an integer and as a floating value, and the type picks one. Integers
    // are cut to the element's width: 300 as a byte fills 44, and 4294967298 as u64 splits into
    // low 2 and high 1.
    const unsigned long long v = std::strtoull(digits.c_str(), nullptr, 10);
    const double x = std::strtod(digits.c_str(), nullptr);
    switch (type) {
    case 0: TagJson_FillBytes(static_cast<uint8_t>(v), counting); break;
    case 1: TagJson_FillTestBuffer(static_cast<uint16_t>(v), counting); break;
    case 2: TagJson_FillDwords(static_cast<uint32_t>(v), counting); break;
    case 3: TagJson_FillQwords(static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32), counting); break;
    case 4: TagJson_FillFloats(static_cast<float>(x), counting); break;
    case 5: TagJson_FillDoubles(x, counting); break;
    case 6: TagJson_FillText(text.utf8_string()); break;
    default: break;
    }
}
