/*
 * Turns a value tree into UTF-8 text by recursive descent. Both Write forms end in DoWrite, which
 * puts out comments, indentation, key, value, comma and line end, and calls itself for the
 * children of arrays and maps. Helpers return a negative number on failure and '\n' when the line
 * is already finished, which is how DoWrite avoids double line ends. All output passes through
 * Put, which records a stream error in m_streamFailed. That flag and m_depth are members, so one
 * writer can run only one Write at a time.
 */
#include "support/json/JsonWriter.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>


#include "support/json/JsonInternal.h"
#include "support/json/JsonUtf8.h"

namespace {

// Put out in place of a comment that can't be encoded. Being an array, it lets sizeof give the
// length, less one for the closing NUL.
const char kCommentConversionError[] =
    "<JsonWriter::WriteComment(): error converting the string to UTF-8>";
const char kStringConversionError[] =
    "<JsonWriter::WriteStringValue(): error converting the string to a UTF8 buffer>";

// Collects the bytes of the text form; grows geometrically.
class StringOutputStream : public wxOutputStream
{
public:
    std::string bytes;

protected:
    // Reports every byte as taken, so the LastWrite() test in Put succeeds.
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        bytes.append(static_cast<const char*>(buffer), size);
        return size;
    }
};

} // namespace

JsonWriter::JsonWriter(int style, int indent, int step)
    : m_style(style), m_firstIndent(indent), m_indentStep(step), m_doubleFormat("%.10g")
{
    // COMPACT is 0, so this compares the whole style: a single flag of any kind keeps the given
    // indent and step, although WriteIndentation uses them only with PRETTY.
    if (m_style == JSONWRITESTYLE_COMPACT) {
        m_firstIndent = 0;
        m_indentStep = 0;
    }
}

JsonWriter::~JsonWriter() = default;

// Collects the whole text in memory and decodes it once at the end, so a multi-byte character is
// never split. If decoding fails, `str` ends up empty rather than keeping its old text.
void JsonWriter::Write(const JsonValue& value, wxString& str)
{
    StringOutputStream os;
    Write(value, os);
    if (!JsonUtf8_Decode(os.bytes, str))
        str.clear();
}

int JsonWriter::Write(const JsonValue& value, wxOutputStream& os)
{
    // DoWrite returns early on errors without lowering m_depth, so a failed run could otherwise
    // shift the next one to the right.
    m_depth = 0;
    m_streamFailed = false;
    const int last = DoWrite(os, value, nullptr, false);
    m_depth = 0;
    // Some helpers, such as WriteComment, ignore the result of Put. The flag still turns such a
    // failure into -1 here.
    return m_streamFailed ? -1 : last;
}

// An empty write succeeds without touching the stream. A short write counts as a failure, and the
// flag stays set until the next Write.
bool JsonWriter::Put(wxOutputStream& os, const char* data, size_t len)
{
    if (len == 0)
        return true;
    os.Write(data, len);
    if (os.LastWrite() != len) {
        m_streamFailed = true;
        return false;
    }
    return true;
}

int JsonWriter::PutChar(wxOutputStream& os, char ch)
{
    // The cast keeps bytes from 0x80 up positive, so they can't be mistaken for the -1 of a
    // failure.
    return Put(os, &ch, 1) ? static_cast<unsigned char>(ch) : -1;
}

// `key` is null for the root and for array elements. `comma` says that a sibling follows; the
// child writes the comma itself because it has to come before the child's own trailing comment.
int JsonWriter::DoWrite(wxOutputStream& os, const JsonValue& value, const wxString* key, bool comma)
{
    JSON_TRACE("traceWriter", "(%s) depth=%d type=%s", "JsonWriter::DoWrite", m_depth,
               JsonValue::TypeToString(value.GetType()));

    // 0 means no comment is to be written. COMMENTS_FIRST beats COMMENTS_LAST if both are set, and
    // either overrides the position stored in the value. Without them, a stored position other
    // than the three tested below drops the comment.
    int placement = 0;
    if ((m_style & JSONWRITESTYLE_COMMENTS) && value.GetCommentCount() > 0) {
        if (m_style & JSONWRITESTYLE_COMMENTS_FIRST)
            placement = JSONCOMMENTPOS_BEFORE;
        else if (m_style & JSONWRITESTYLE_COMMENTS_LAST)
            placement = JSONCOMMENTPOS_AFTER;
        else
            placement = value.GetCommentPos();
        if (placement != JSONCOMMENTPOS_BEFORE && placement != JSONCOMMENTPOS_AFTER
            && placement != JSONCOMMENTPOS_INLINE)
            placement = 0;
        if (placement == JSONCOMMENTPOS_BEFORE) {
            const int r = WriteComment(os, value, true);
            if (r < 0)
                return r;
            if (r != '\n' && WriteLineEnd(os) < 0)
                return -1;
        }
    }

    int last = WriteIndentation(os);
    if (last < 0)
        return last;
    if (key) {
        last = WriteKey(os, *key);
        if (last < 0)
            return last;
    }

    const JsonType type = value.GetType();
    switch (type) {
    case JSONTYPE_NULL:
        last = WriteNull(os);
        break;
    case JSONTYPE_INT:
    case JSONTYPE_SHORT:
    case JSONTYPE_LONG:
    case JSONTYPE_INT64:
        last = WriteIntValue(os, value);
        break;
    case JSONTYPE_UINT:
    case JSONTYPE_USHORT:
    case JSONTYPE_ULONG:
    case JSONTYPE_UINT64:
        last = WriteUIntValue(os, value);
        break;
    case JSONTYPE_DOUBLE:
        last = WriteDoubleValue(os, value);
        break;
    case JSONTYPE_STRING:
    case JSONTYPE_CSTRING:
        last = WriteStringValue(os, value.AsString());
        break;
    case JSONTYPE_BOOL:
        last = WriteBoolValue(os, value);
        break;
    case JSONTYPE_ARRAY:
    case JSONTYPE_OBJECT: {
        const bool isArray = type == JSONTYPE_ARRAY;
        // Raised for the children and lowered again before the closing bracket, which therefore
        // lines up with the opening one. With a step of 3 at the root, '[' stands in column 0, the
        // elements in column 3 and ']' in column 0.
        ++m_depth;
        if (PutChar(os, isArray ? '[' : '{') < 0)
            return -1;
        if (placement == JSONCOMMENTPOS_INLINE) {
            // An inline comment of an array or map belongs beside the opening bracket. Clearing
            // the placement stops it from being written again after the closing one.
            placement = 0;
            last = WriteComment(os, value, false);
            if (last != '\n')
                last = WriteLineEnd(os);
        } else {
            last = WriteLineEnd(os);
        }
        if (last < 0)
            return last;
        if (isArray) {
            const JsonInternalArray* elements = value.AsArray();
            const size_t n = elements ? elements->size() : 0;
            for (size_t i = 0; i < n; ++i) {
                // The last argument is true for all but the final element: with n = 3 it is true,
                // true, false.
                last = DoWrite(os, *(*elements)[i], nullptr, i + 1 < n);
                if (last < 0)
                    return last;
            }
        } else if (const JsonMemberMap* members = value.AsMap()) {
            // Map iteration gives no index, so a countdown tells whether another member follows.
            size_t left = members->size();
            for (const auto& member : *members) {
                --left;
                last = DoWrite(os, member.second, &member.first, left > 0);
                if (last < 0)
                    return last;
            }
        }
        --m_depth;
        last = WriteIndentation(os);
        if (last < 0)
            return last;
        last = PutChar(os, isArray ? ']' : '}');
        break;
    }
    case JSONTYPE_MEMORYBUFF:
        last = WriteMemoryBuff(os, value.AsMemoryBuff());
        break;
    case JSONTYPE_INVALID:
        last = WriteInvalid(os);
        JSON_FAIL("JsonWriter::DoWrite", "JsonWriter::WriteEmpty() cannot be called (not a valid JSON text");
        break;
    default:
        JSON_FAIL("JsonWriter::DoWrite", "JsonWriter::DoWrite() undefined JsonType type");
        break;
    }
    if (last < 0)
        return last;

    // The comma must precede an inline or following comment; after a // comment it would become
    // part of that comment.
    if (comma) {
        last = PutChar(os, ',');
        if (last < 0)
            return last;
    }
    if (placement == JSONCOMMENTPOS_INLINE) {
        last = WriteComment(os, value, false);
        if (last < 0)
            return last;
    } else if (placement == JSONCOMMENTPOS_AFTER) {
        // The comment starts on a line of its own, at the depth of the value it follows.
        if (WriteLineEnd(os) < 0)
            return -1;
        last = WriteComment(os, value, true);
        if (last < 0)
            return last;
    }
    // A comment has already ended the line and returned '\n'; a second line end would leave a
    // blank line.
    if (last != '\n')
        last = WriteLineEnd(os);
    return last;
}

int JsonWriter::WriteIndentation(wxOutputStream& os)
{
    return WriteIndentation(os, m_depth);
}

// Returns the indentation character, or 0 if the style asks for none. Tabs count one per level and
// ignore m_firstIndent and m_indentStep: with indent 2, step 3 and level 2 the result is eight
// spaces, or two tabs.
int JsonWriter::WriteIndentation(wxOutputStream& os, int level)
{
    if (!(m_style & JSONWRITESTYLE_PRETTY) || (m_style & JSONWRITESTYLE_FLUSH_LEFT))
        return 0;
    const bool tabs = (m_style & JSONWRITESTYLE_TABS) != 0;
    const char ch = tabs ? '\t' : ' ';
    const int count = tabs ? level : m_firstIndent + m_indentStep * level;
    // The test for a positive count also keeps a negative indent from becoming a huge size_t.
    if (count > 0 && !Put(os, std::string(static_cast<size_t>(count), ch)))
        return -1;
    return ch;
}

// Returns '\n' even when the style suppresses the character. Callers take it to mean that the line
// is dealt with, not that a byte was written.
int JsonWriter::WriteLineEnd(wxOutputStream& os)
{
    if ((m_style & JSONWRITESTYLE_PRETTY) && !(m_style & JSONWRITESTYLE_NO_NEWLINES)) {
        if (!Put(os, "\n", 1))
            return -1;
    }
    return '\n';
}

// With `indent` set each comment gets the current indentation, otherwise a tab to part it from the
// text before it. Returns '\n' once comments are written and 0 if there were none.
int JsonWriter::WriteComment(wxOutputStream& os, const JsonValue& value, bool indent)
{
    if (!(m_style & JSONWRITESTYLE_COMMENTS))
        return 0;
    const wxArrayString& comments = value.GetCommentArray();
    if (comments.empty())
        return 0;
    for (const wxString& text : comments) {
        if (indent)
            WriteIndentation(os, m_depth);
        else
            Put(os, "\t", 1);
        WriteString(os, text);
        // Written whatever the layout flags say: without a line feed, a // comment would swallow
        // the text that follows it.
        if (!text.EndsWith("\n"))
            Put(os, "\n", 1);
    }
    return '\n';
}

// Writes the text as it is, without quotes or escapes, which suits comments only; string values
// and keys go through WriteStringValue.
int JsonWriter::WriteString(wxOutputStream& os, const wxString& str)
{
    std::string utf8;
    if (!JsonUtf8_Encode(str, utf8)) {
        Put(os, kCommentConversionError, sizeof kCommentConversionError - 1);
        return 0;
    }
    return Put(os, utf8) ? 0 : -1;
}

int JsonWriter::WriteStringValue(wxOutputStream& os, const wxString& str)
{
    if (PutChar(os, '"') < 0)
        return -1;
    std::string utf8;
    if (!JsonUtf8_Encode(str, utf8)) {
        return Put(os, kStringConversionError, sizeof kStringConversionError - 1) ? 0 : -1;
    }

    // Wrapping needs both flags; WRAP_STRINGS without PRETTY has no effect.
    const bool wrap = (m_style & JSONWRITESTYLE_PRETTY) && (m_style & JSONWRITESTYLE_WRAP_STRINGS);
    std::string out;
    out.reserve(utf8.size() + 8);
    // Working byte by byte is sound because every byte of a multi-byte UTF-8 character is 0x80 or
    // more and can't match a quote, a backslash or a control code.
    for (const char c : utf8) {
        const unsigned char b = static_cast<unsigned char>(c);
        char letter = 0;
        switch (b) {
        case '"':
            letter = '"';
            break;
        case '\\':
            letter = '\\';
            break;
        case '/':
            letter = (m_style & JSONWRITESTYLE_ESCAPE_SLASH) ? '/' : 0;
            break;
        case 8:
            letter = 'b';
            break;
        case 9:
            // With RAW_NEWLINES the letter stays 0, and the test for other control codes below
            // leaves out 9 and 10, so tab and line feed go out unchanged.
            letter = (m_style & JSONWRITESTYLE_RAW_NEWLINES) ? 0 : 't';
            break;
        case 10:
            letter = (m_style & JSONWRITESTYLE_RAW_NEWLINES) ? 0 : 'n';
            break;
        case 12:
            letter = 'f';
            break;
        case 13:
            letter = 'r';
            break;
        default:
            break;
        }
        if (letter) {
            out.push_back('\\');
            out.push_back(letter);
        } else if (b < 32 && b != 9 && b != 10) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04X", b);
            out += buf;
        } else {
            out.push_back(c);
        }
        if (b == 10 && wrap) {
            // Closes the quoted piece after the line feed and opens another on the next line, two
            // levels deeper than the value.
            out += "\"\n";
            // The pending text must reach the stream before WriteIndentation, which writes
            // directly to it; clearing `out` afterwards keeps the text from being sent twice.
            if (!Put(os, out))
                return -1;
            out.clear();
            if (WriteIndentation(os, m_depth + 2) < 0)
                return -1;
            out.push_back('"');
        }
    }
    out.push_back('"');
    return Put(os, out) ? 0 : -1;
}

// Keys get the same escaping and wrapping as string values. The spaces around the colon are
// written in every style.
int JsonWriter::WriteKey(wxOutputStream& os, const wxString& key)
{
    const int r = WriteStringValue(os, key);
    if (r < 0)
        return r;
    return Put(os, " : ", 3) ? r : -1;
}

int JsonWriter::WriteNull(wxOutputStream& os)
{
    // 0 means success with the line still open; DoWrite then adds the comma and the line end.
    return Put(os, "null", 4) ? 0 : -1;
}

int JsonWriter::WriteIntValue(wxOutputStream& os, const JsonValue& value)
{
    // The longest result, -9223372036854775808, takes 20 characters and a NUL, so snprintf never
    // truncates and `n` is the true length.
    char buf[32];
    const int n = snprintf(buf, sizeof buf, "%" PRId64, static_cast<int64_t>(value.AsInt64()));
    return Put(os, buf, static_cast<size_t>(n)) ? 0 : -1;
}

int JsonWriter::WriteUIntValue(wxOutputStream& os, const JsonValue& value)
{
    char buf[32];
    // PLUS_UNSIGNED marks the number as unsigned in the text: 5 becomes +5.
    const int n = snprintf(buf, sizeof buf, "%s%" PRIu64,
                           (m_style & JSONWRITESTYLE_PLUS_UNSIGNED) ? "+" : "",
                           static_cast<uint64_t>(value.AsUInt64()));
    return Put(os, buf, static_cast<size_t>(n)) ? 0 : -1;
}

int JsonWriter::WriteDoubleValue(wxOutputStream& os, const JsonValue& value)
{
    const double d = value.AsDouble();
    // Infinity and NaN have no JSON form.
    if (!std::isfinite(d))
        return WriteNull(os);
    return Put(os, JsonInternal_FormatDouble(m_doubleFormat, d)) ? 0 : -1;
}

int JsonWriter::WriteBoolValue(wxOutputStream& os, const JsonValue& value)
{
    return (value.AsBool() ? Put(os, "true", 4) : Put(os, "false", 5)) ? 0 : -1;
}

// Writes a list of decimal numbers by default, or hex digits in single quotes with HEX_BUFFERS.
// Bytes 01 AB FF become [1,171,255] or '01ABFF'. An empty buffer gives [] or ''.
int JsonWriter::WriteMemoryBuff(wxOutputStream& os, const wxMemoryBuffer& buff)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(buff.GetData());
    const size_t n = bytes ? buff.GetDataLen() : 0;
    std::string out;
    if (!(m_style & JSONWRITESTYLE_HEX_BUFFERS)) {
        out.push_back('[');
        for (size_t i = 0; i < n; ++i) {
            out += std::to_string(bytes[i]);
            if (i + 1 < n)
                out.push_back(',');
        }
        out.push_back(']');
        return Put(os, out) ? ']' : -1;
    }

    static const char kHex[] = "0123456789ABCDEF";
    const bool wrap = (m_style & JSONWRITESTYLE_PRETTY) && (m_style & JSONWRITESTYLE_WRAP_STRINGS);
    out.push_back('\'');
    for (size_t i = 0; i < n; ++i) {
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0F]);
        // Breaks after every 20 bytes, but only if at least four remain, which avoids a very short
        // last line. 23 bytes stay on one line; 24 are split into 20 and 4.
        if (wrap && (i + 1) % 20 == 0 && n - (i + 1) >= 4) {
            out += "'\n";
            if (!Put(os, out))
                return -1;
            out.clear();
            if (WriteIndentation(os, m_depth + 2) < 0)
                return -1;
            out.push_back('\'');
        }
    }
    out.push_back('\'');
    return Put(os, out) ? '\'' : -1;
}

// Leaves a visible marker in the output and returns 0, so the rest of the tree is still written.
int JsonWriter::WriteInvalid(wxOutputStream& os)
{
    JSON_FAIL("JsonWriter::WriteInvalid", "JsonWriter::WriteInvalid() cannot be called (not a valid JSON text");
    Put(os, "<invalid JSON value>", 20);
    return 0;
}

bool JsonWriter::IsBlankChar(wxChar ch)
{
    return ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r' || ch == ' ';
}

bool JsonWriter::IsPunctuationChar(wxChar ch)
{
    return ch == '!' || ch == ',' || ch == '.' || ch == ':' || ch == ';' || ch == '?';
}
