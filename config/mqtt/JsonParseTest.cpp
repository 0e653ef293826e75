/*
 * Runs a JSON text through the tag codec and gathers its answers in one report, and loads and
 * saves lists of such texts. JsonTest_Run copies the text into a frame, and each parse call leaves
 * its reply in that same buffer, so the text is copied in again before the second call. The first
 * quoted name in the text then selects the tag that is written back as JSON. Files may come in
 * marked Unicode, UTF-8 or code page 936; they are written as UTF-8.
 */
#include "config/mqtt/JsonParseTest.h"

#include <cstring>
#include <string>
#include <vector>

#include <wx/ffile.h>
#include <wx/intl.h>
#include <wx/strconv.h>

#include "config/doc/blocks/TagArea.h"
#include "config/tagjson/TagJson.h"
#include "support/firmware/JsonText.h"
#include "support/text/Cp936.h"
#include "support/text/TextLines.h"

namespace {

constexpr size_t kFrameBytes = 16384;
// The payload room of 16384 - 4 = 16380 bytes includes the terminator, so the longest text that is
// run has 16379 bytes.
constexpr size_t kPayloadRoom = kFrameBytes - 4;
constexpr size_t kNameRoom = 127;
constexpr size_t kTagLineBytes = 8192;

const wxString& Separator()
{
    static const wxString s = "\n" + wxString('-', 34) + "\n";
    return s;
}

// The codec's 8-bit reply as text.
wxString ReplyText(const char* payload)
{
    wxString out;
    if (!Cp936_Decode(payload, std::strlen(payload), out))
        out = wxString::FromUTF8(payload);
    return out;
}

// UTF-8 bytes cut to `limit` on a character boundary.
std::string CutUtf8(std::string bytes, size_t limit)
{
    if (bytes.size() <= limit)
        return bytes;
    // Steps back while the first byte to be cut off is a continuation byte. With limit 127 and a
    // three-byte character at 126 to 128, n goes from 127 to 126 and the character is dropped
    // whole.
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
        --n;
    bytes.resize(n);
    return bytes;
}

bool ValidUtf8(const std::string& bytes)
{
    // FromUTF8 gives an empty string for invalid bytes, so empty input has to be accepted
    // separately.
    return bytes.empty() || !wxString::FromUTF8(bytes.data(), bytes.size()).empty();
}

} // namespace

wxArrayString& JsonTest_Texts()
{
    static wxArrayString texts;
    return texts;
}

wxString JsonTest_StripText(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // The stripping works in place, so it gets a writable copy including the terminator.
    std::vector<char> buffer(utf8.data(), utf8.data() + utf8.length() + 1);
    const size_t n = Json_StripSpace(buffer.data());
    return wxString::FromUTF8(buffer.data(), n);
}

wxString JsonTest_TextOfTest(const wxString& entry, bool formatted)
{
    wxString test = entry;
    // A text that cannot be reformatted becomes empty and is not run in its raw form.
    if (formatted && !JsonText_Reformat(entry, test, 1))
        test.clear();
    return test;
}

wxString JsonTest_Run(const wxString& entry, bool formatted)
{
    const wxString test = JsonTest_TextOfTest(entry, formatted);
    wxString out = test + Separator();
    const wxScopedCharBuffer utf8 = test.utf8_str();
    const size_t length = utf8.length();
    if (length + 1 > kPayloadRoom)
        return out;
    std::vector<char> frame(kFrameBytes, 0);
    char* payload = TagJson_SetLen(frame.data(), kFrameBytes);
    std::memcpy(payload, utf8.data(), length + 1);

    wxString name;
    const int first = test.Find('"');
    if (first != wxNOT_FOUND) {
        const int second = test.find('"', static_cast<size_t>(first) + 1);
        // A miss comes back as npos, which is -1 in an int and so equals wxNOT_FOUND. In {"T1":5}
        // the quotes are at 1 and 4, which gives Mid(2, 2), "T1".
        if (second != wxNOT_FOUND)
            name = test.Mid(static_cast<size_t>(first) + 1, static_cast<size_t>(second - first - 1));
    }
    const std::string tagName = CutUtf8(name.utf8_string(), kNameRoom);

    TagJson_ParseTest(payload, length);
    out += "ParseDo_Test:\n" + ReplyText(payload) + Separator();
    std::memcpy(payload, utf8.data(), length + 1);
    TagJson_SetTagsFromJson(payload, kPayloadRoom);
    out += "ParseDo:\n" + ReplyText(payload) + Separator();

    const uint8_t* hash = DevPm_TagHash_get(nullptr);
    if (!hash)
        return out;
    std::vector<char> line(kTagLineBytes, 0);
    line[0] = '{';
    // Room for the member, the closing brace and the terminator.
    const int n = TagJson_TagToJson(tagName.c_str(), hash, line.data() + 1, kTagLineBytes - 3);
    if (n < 0) {
        out += wxString::Format(_("The value of \"%s\" does not fit the tag line."), wxString::FromUTF8(tagName));
        return out;
    }
    // The member starts at index 1 behind the opening brace: with n = 10 it fills 1 to 10, the
    // closing brace goes to 11 and the terminator to 12.
    line[static_cast<size_t>(n) + 1] = '}';
    line[static_cast<size_t>(n) + 2] = 0;
    out += wxString::FromUTF8(line.data());
    return out;
}

bool JsonTest_ReadLines(const wxString& path, wxArrayString& lines)
{
    lines.clear();
    wxFFile file;
    if (!file.Open(path, "rb"))
        return false;
    std::string bytes;
    char chunk[65536];
    for (size_t got; (got = file.Read(chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, got);
    // The loop also stops at a read error, which only this test tells from the end of the file.
    if (file.Error())
        return false;
    wxString text;
    const wxBOM bom = wxConvAuto::DetectBOM(bytes.data(), bytes.size());
    if (bom != wxBOM_None && bom != wxBOM_Unknown) {
        wxConvAuto conv; // skips the mark
        text = wxString(bytes.data(), conv, bytes.size());
        // A file holding nothing but a mark, at most 4 bytes, is a valid empty text; a longer one
        // that yields no text failed to convert.
        if (text.empty() && !bytes.empty() && bytes.size() > 4)
            return false;
    } else if (ValidUtf8(bytes)) {
        // UTF-8 is tried before code page 936 because its strict byte pattern seldom fits other
        // text by chance.
        text = wxString::FromUTF8(bytes.data(), bytes.size());
    } else if (!Cp936_Decode(bytes, text)) {
        return false;
    }
    if (!text.empty() && text[0] == wxUniChar(0xFEFF))
        text.erase(0, 1);
    lines = TextLines_Split(text);
    return true;
}

bool JsonTest_WriteTexts(const wxString& path, const wxArrayString& texts)
{
    wxFFile file;
    if (!file.Open(path, "wb"))
        return false;
    std::string bytes;
    for (const wxString& t : texts) {
        bytes += JsonTest_StripText(t).utf8_string();
        bytes += '\n';
    }
    // Closing is part of the result, since buffered bytes may fail only when they are flushed.
    return file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
}
