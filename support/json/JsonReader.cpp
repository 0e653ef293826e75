/*
 * Turns a stream of bytes into a JsonValue tree by recursive descent. Parse looks for the first
 * bracket and hands over to DoRead, which runs once per nesting level and picks a reader by the
 * byte in hand. A reader fills that level's working value and returns the next unhandled byte, or
 * -1 at the end of input. A comma or close bracket makes StoreValue copy the working value into
 * its container. The pointers m_current, m_next and m_lastStored are moved along at each of these
 * steps, because StoreComment relies on them to find the value a comment belongs to.
 */
#include "support/json/JsonReader.h"

#include <cstdint>

#include <wx/mstream.h>

#include "support/json/JsonInternal.h"
#include "support/json/JsonUtf8.h"

namespace {

bool IsTokenDelimiter(int ch)
{
    switch (ch) {
    case 8:
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case ',':
    case ':':
    case '[':
    case ']':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

// Returns -1 for a byte that is no hexadecimal digit. The terminating zero of a string is such a
// byte, so the loops in ParseEscapeUnit stop there.
int HexDigit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four characters of a \u escape read as a hexadecimal number the way
// scanf's "%lx" reads them (leading blanks, a sign and a 0x prefix allowed,
// reading stops at the first other character), cut to 16 bits.
bool ParseEscapeUnit(const char* s, unsigned& unit)
{
    const char* p = s;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // The prefix is skipped only when a digit follows it; "0xZZ" keeps its leading 0 as the number
    // and gives 0. The tests run left to right, so p[2] is at most the terminating zero.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0)
        p += 2;
    if (HexDigit(*p) < 0)
        return false;
    unsigned long v = 0;
    for (; HexDigit(*p) >= 0; ++p)
        v = v * 16 + static_cast<unsigned long>(HexDigit(*p));
    // Unsigned negation wraps, so "-001" becomes 0xFFFF once it is cut to 16 bits.
    if (negative)
        v = 0 - v;
    unit = static_cast<unsigned>(v & 0xFFFF);
    return true;
}

// Digits of a bare token: an optional sign, then 1 to 20 decimal digits that
// fit 64 bits unsigned.
bool ParseDigits(const std::string& token, wxUint64& result, char& sign)
{
    size_t i = 0;
    sign = 0;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        sign = token[0];
        i = 1;
    }
    const size_t count = token.size() - i;
    // Up to 19 digits fit 64 bits whatever they are, so only a count of 20 needs the comparison
    // with the maximum below.
    if (count == 0 || count > 20)
        return false;
    for (size_t k = i; k < token.size(); ++k)
        if (token[k] < '0' || token[k] > '9')
            return false;
    // Both sides have 20 digits here, so comparing them as text gives the same order as comparing
    // them as numbers.
    if (count == 20 && token.compare(i, 20, "18446744073709551615") > 0)
        return false;
    wxUint64 n = 0;
    for (size_t k = i; k < token.size(); ++k)
        n = n * 10 + static_cast<wxUint64>(token[k] - '0');
    result = n;
    return true;
}

// Refuses a number outside the signed 64-bit range instead of wrapping it, which lets ReadValue
// try the next wider type.
bool ToSignedInteger(const std::string& token, wxInt64& result)
{
    wxUint64 n;
    char sign;
    if (!ParseDigits(token, n, sign))
        return false;
    if (sign == '-') {
        // The negative side reaches one further than the positive one: "-9223372036854775808" has
        // n = INT64_MAX + 1 and is accepted. Subtracting in unsigned arithmetic avoids negating a
        // signed value that has no positive counterpart.
        if (n > static_cast<wxUint64>(INT64_MAX) + 1)
            return false;
        result = static_cast<wxInt64>(0 - n);
        return true;
    }
    if (n > static_cast<wxUint64>(INT64_MAX))
        return false;
    result = static_cast<wxInt64>(n);
    return true;
}

// Any minus sign is refused, even in "-0"; a plus sign is accepted.
bool ToUnsignedInteger(const std::string& token, wxUint64& result)
{
    char sign;
    wxUint64 n;
    if (!ParseDigits(token, n, sign) || sign == '-')
        return false;
    result = n;
    return true;
}

// Only the token is folded to lowercase, and only its ASCII letters, so `word` must be given in
// lowercase. The final length test rejects a longer token such as "nullx".
bool EqualsNoCase(const std::string& token, const char* word)
{
    size_t i = 0;
    for (; word[i]; ++i) {
        if (i >= token.size())
            return false;
        char c = token[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return i == token.size();
}

// Token bytes as text for messages: UTF-8 when they are, else one character per byte.
wxString TokenText(const std::string& token)
{
    wxString text;
    if (!JsonUtf8_Decode(token, text))
        text = wxString(token.data(), wxConvISO8859_1, token.size());
    return text;
}

} // namespace

JsonReader::JsonReader(int flags, int errorLimit) : m_flags(flags), m_errorLimit(errorLimit) {}

JsonReader::~JsonReader() = default;

// ---- entry points -------------------------------------------------------

int JsonReader::Parse(const wxString& doc, JsonValue* val)
{
    // If the conversion fails, `val` is not touched. The position and both lists are reset here
    // because the stream overload, which normally does it, is not reached.
    std::string utf8;
    if (!JsonUtf8_Encode(doc, utf8)) {
        m_line = m_column = 1;
        m_errorList.clear();
        m_warningList.clear();
        AddError("the document text cannot be converted to UTF-8");
        return GetErrorCount();
    }
    // The text ends at its first NUL. DoRead skips zero bytes, so without the cut it would go on
    // to parse whatever follows.
    const size_t nul = utf8.find('\0');
    if (nul != std::string::npos)
        utf8.resize(nul);
    // The stream reads straight from the bytes of `utf8`, which therefore must stay unchanged
    // until the parse returns.
    wxMemoryInputStream is(utf8.data(), utf8.size());
    return Parse(is, val);
}

int JsonReader::Parse(wxInputStream& is, JsonValue* val)
{
    m_line = 1;
    m_column = 1;
    m_level = 0;
    m_errorList.clear();
    m_warningList.clear();
    m_comment.clear();

    // With a null `val` the text is still parsed in full, into a temporary, so that the messages
    // can be had without the tree.
    JsonValue temp;
    JsonValue* root = val ? val : &temp;
    // A comment ahead of the root belongs to the root. Line -1 matches no comment line, so such a
    // comment is never taken for an inline one.
    m_next = root;
    root->SetLineNo(-1);
    m_current = nullptr;
    m_lastStored = nullptr;

    const int ch = FindRootStart(is);
    if (ch < 0) {
        AddError("Cannot find a start object/array character");
    } else {
        JSON_TRACE("traceReader", "(%s) root starts with '%c' on line %d", "JsonReader::Parse", ch,
                   m_line);
        root->SetType(ch == '{' ? JSONTYPE_OBJECT : JSONTYPE_ARRAY);
        DoRead(is, *root);
    }
    // The pointers may refer to `temp` or to the caller's tree, so they are not kept beyond the
    // call.
    m_current = m_next = m_lastStored = nullptr;
    return GetErrorCount();
}

// ---- input --------------------------------------------------------------

namespace {

// The byte is read as unsigned so that values from 0x80 up stay positive and cannot be confused
// with the -1 for end of input.
int ReadByte(wxInputStream& is)
{
    unsigned char c;
    is.Read(&c, 1);
    if (is.LastRead() != 1)
        return -1;
    return c;
}

} // namespace

// Reads one byte and keeps the position for messages. CR LF is delivered as a single '\n' and
// counts as one line. m_line and m_column describe the byte that comes next, so once a newline has
// been returned, m_line is already the following line. Columns count bytes, not characters.
int JsonReader::NextInputChar(wxInputStream& is)
{
    int ch = ReadByte(is);
    if (ch < 0)
        return -1;
    if (ch == '\r') {
        m_column = 1;
        const int next = PeekInputChar(is);
        if (next < 0)
            return -1;
        if (next == '\n') {
            ReadByte(is);
            ch = '\n';
        }
    }
    if (ch == '\n') {
        ++m_line;
        m_column = 1;
    } else {
        ++m_column;
    }
    return ch;
}

// Pushes the byte back into the stream and leaves the line and column alone, so the later real
// read counts it once.
int JsonReader::PeekInputChar(wxInputStream& is)
{
    const int ch = ReadByte(is);
    if (ch >= 0)
        is.Ungetch(static_cast<char>(ch));
    return ch;
}

// Passes over anything ahead of the first '{' or '[' without a message, apart from comments. A
// document that is just a number or a string has no start bracket and is reported by Parse.
int JsonReader::FindRootStart(wxInputStream& is)
{
    int ch = NextInputChar(is);
    while (ch >= 0) {
        if (ch == '{' || ch == '[')
            return ch;
        if (ch == '/') {
            // SkipComment already returns the byte after the comment, which may be the bracket
            // itself, so the loop must examine it before reading on.
            ch = SkipComment(is);
            StoreComment(nullptr);
            continue;
        }
        ch = NextInputChar(is);
    }
    return -1;
}

int JsonReader::SkipWhiteSpace(wxInputStream& is)
{
    int ch;
    do {
        ch = NextInputChar(is);
    } while (ch == ' ' || ch == '\t' || ch == '\n');
    return ch;
}

// ---- containers ---------------------------------------------------------

int JsonReader::DoRead(wxInputStream& is, JsonValue& parent)
{
    ++m_level;
    JsonValue value(JSONTYPE_INVALID);
    wxString key;
    bool hasKey = false; // an empty name is a name too
    m_next = &value;
    m_current = &parent;
    parent.SetLineNo(m_line);
    m_lastStored = nullptr;

    int ch = 0;
    while (ch >= 0) {
        switch (ch) {
        // Zero means that no byte is in hand. It starts the loop and is also what a nested call
        // returns after ']'.
        case 0:
            ch = NextInputChar(is);
            break;
        case '\t':
        case '\n':
        case '\r':
        case ' ':
            ch = SkipWhiteSpace(is);
            break;
        case '/':
            ch = SkipComment(is);
            StoreComment(&parent);
            break;
        case '{':
        case '[': {
            const bool isObject = ch == '{';
            // A misplaced bracket is reported but the container is still read, so that its own
            // close bracket is matched to it and not to `parent`.
            if (parent.IsObject()) {
                if (!hasKey)
                    AddError(isObject ? "'{' is not allowed here ('name' is missing"
                                      : "'[' is not allowed here ('name' is missing");
                if (value.IsValid())
                    AddError(isObject ? "'{' cannot follow a 'value'" : "'[' cannot follow a 'value' text");
            } else if (parent.IsArray()) {
                if (value.IsValid())
                    AddError(isObject ? "'{' cannot follow a 'value' in JSON array"
                                      : "'[' cannot follow a 'value'");
            }
            value.SetType(isObject ? JSONTYPE_OBJECT : JSONTYPE_ARRAY);
            // The root is level 1, so 512 levels are read and a container that would be level 513
            // is skipped. The limit bounds the recursion and with it the stack used. The skipped
            // container stays in the tree as an empty object or array.
            if (m_level < MaxDepth) {
                ch = DoRead(is, value);
            } else {
                AddError(wxString::Format(
                    "Nesting too deep: arrays and objects below level %d are skipped", MaxDepth));
                // These settings reproduce what a nested DoRead leaves behind: the container is
                // the current value and no working value waits for a token.
                m_lastStored = nullptr;
                ch = SkipNested(is);
                m_current = &value;
                value.SetLineNo(m_line);
                m_next = nullptr;
            }
            break;
        }
        case ',':
            // A comma stores the pending value; the name has to be dropped with it, or the next
            // member would seem to have one already.
            StoreValue(ch, key, hasKey, value, parent);
            key.clear();
            hasKey = false;
            ch = NextInputChar(is);
            break;
        case '"':
            ch = ReadString(is, value);
            m_current = &value;
            m_next = nullptr;
            break;
        case '\'':
            ch = ReadMemoryBuff(is, value);
            m_current = &value;
            m_next = nullptr;
            break;
        case ':':
            m_current = &value;
            value.SetLineNo(m_line);
            m_next = nullptr;
            if (!parent.IsObject()) {
                AddError("':' can only used in object's values");
            } else if (!value.IsString()) {
                AddError("':' follows a value which is not of type 'string'");
            } else if (hasKey) {
                AddError("':' not allowed where a 'name' string was already available");
            } else {
                // The string read last turns out to be a name. Emptying the working value frees it
                // for the member's value; otherwise that value would be reported as following
                // another one.
                key = value.AsString();
                hasKey = true;
                value.SetType(JSONTYPE_INVALID);
            }
            ch = NextInputChar(is);
            break;
        case '}':
        case ']': {
            const bool closesObject = ch == '}';
            // The wrong kind of bracket still closes the current container, as a warning or an
            // error depending on the flags.
            if (closesObject && !parent.IsObject())
                AddWarning(JSONREADFLAG_UNCLOSED_OK,
                           "Trying to close an array using the '}' (close-object) char");
            if (!closesObject && !parent.IsArray())
                AddWarning(JSONREADFLAG_UNCLOSED_OK,
                           "Trying to close an object using the ']' (close-array) char");
            // The last element has no comma after it, so it is stored here.
            StoreValue(ch, key, hasKey, value, parent);
            m_current = &parent;
            parent.SetLineNo(m_line);
            m_next = nullptr;
            --m_level;
            return closesObject ? NextInputChar(is) : 0;
        }
        default:
            m_current = &value;
            // The line is taken before the token is read, because the byte that ends the token may
            // be a newline and move m_line on.
            value.SetLineNo(m_line);
            m_next = nullptr;
            ch = ReadValue(is, ch, value);
            break;
        }
    }

    // Each level still open reports its own missing bracket: "[[1" gives two messages. The value
    // read so far is stored all the same, so the tree keeps what was there.
    AddWarning(JSONREADFLAG_UNCLOSED_OK,
               parent.IsArray() ? "']' missing at end of file" : "'}' missing at end of file");
    StoreValue(-1, key, hasKey, value, parent);
    m_next = nullptr; // the working value ends with this call
    --m_level;
    return -1;
}

// Skips a container that is nested too deeply, up to its close bracket;
// returns the byte after it.
int JsonReader::SkipNested(wxInputStream& is)
{
    // The open bracket was consumed by DoRead, hence the count starts at 1. Both kinds of bracket
    // share one counter.
    int depth = 1;
    for (;;) {
        int ch = NextInputChar(is);
        if (ch < 0)
            return -1;
        // Brackets inside a string must not be counted. The byte after a backslash is passed over
        // so that an escaped quote does not end the string.
        if (ch == '"') {
            for (;;) {
                ch = NextInputChar(is);
                if (ch < 0)
                    return -1;
                if (ch == '\\') {
                    if (NextInputChar(is) < 0)
                        return -1;
                } else if (ch == '"') {
                    break;
                }
            }
        } else if (ch == '{' || ch == '[') {
            ++depth;
        } else if (ch == '}' || ch == ']') {
            if (--depth == 0)
                return NextInputChar(is);
        }
    }
}

// Moves the working value into `parent` and resets the comment pointers for the next one. `ch` is
// the byte that ended the value, or -1 at the end of input.
void JsonReader::StoreValue(int ch, const wxString& key, bool hasKey, JsonValue& value,
                            JsonValue& parent)
{
    m_current = nullptr;
    m_next = &value;
    m_lastStored = nullptr;

    if (!value.IsValid() && !hasKey) {
        // Nothing to store is accepted before a close bracket, which covers both "[]" and the
        // trailing comma in "[1,]". Before a comma, as in "[1,,2]", it is an error.
        if (ch != '}' && ch != ']')
            AddError("key or value is missing for JSON value");
    } else if (parent.IsObject()) {
        if (!value.IsValid()) {
            AddError("cannot store the value: 'value' is missing for JSON object type");
        } else if (!hasKey) {
            AddError("cannot store the value: 'key' is missing for JSON object type");
        } else {
            // The line becomes that of the separator, so a comment after the comma on the same
            // line is recognised as inline for the value just stored.
            value.SetLineNo(m_line);
            JsonValue& member = parent[key];
            member = value; // replaces a member of the same name
            m_lastStored = &member;
        }
    } else if (parent.IsArray()) {
        if (!value.IsValid())
            AddError("cannot store the item: 'value' is missing for JSON array type");
        if (hasKey)
            AddError(wxString::Format(
                "cannot store the item: 'key' ('%s') is not permitted in JSON array type", key));
        value.SetLineNo(m_line);
        m_lastStored = &parent.Append(value);
    }

    // The working value starts again empty; the stored copy keeps the data,
    // comments included.
    value = JsonValue(JSONTYPE_INVALID);
}

// ---- strings, buffers and bare tokens -----------------------------------

int JsonReader::ReadEscapeDigits(wxInputStream& is, char digits[5])
{
    for (int i = 0; i < 4; ++i) {
        const int ch = NextInputChar(is);
        if (ch < 0)
            return ch;
        digits[i] = static_cast<char>(ch);
    }
    digits[4] = 0;
    return 0;
}

int JsonReader::ReadString(wxInputStream& is, JsonValue& val)
{
    static const char* const kBadEscape = "Invalid Unicode Escaped Sequence";
    std::string bytes;
    bytes.reserve(1024);
    unsigned highHalf = 0; // a \u escape of a high surrogate waiting for its low half
    auto dropHighHalf = [&] {
        if (highHalf) {
            AddError(kBadEscape);
            highHalf = 0;
        }
    };

    int ch;
    for (;;) {
        ch = NextInputChar(is);
        if (ch < 0 || ch == '"')
            break;
        if (ch != '\\') {
            dropHighHalf();
            bytes.push_back(static_cast<char>(ch));
            continue;
        }
        ch = NextInputChar(is);
        if (ch < 0)
            break;
        if (ch == 'u') {
            char digits[5];
            if (ReadEscapeDigits(is, digits) < 0)
                return -1;
            unsigned unit;
            if (!ParseEscapeUnit(digits, unit)) {
                dropHighHalf();
                AddError(kBadEscape);
                continue;
            }
            if (highHalf && unit >= 0xDC00 && unit <= 0xDFFF) {
                JsonUtf8_Append(bytes, 0x10000 + ((highHalf - 0xD800) << 10) + (unit - 0xDC00));
                highHalf = 0;
                continue;
            }
            // A high half still waiting here did not get its partner, so it is reported and left
            // out before the new unit is looked at.
            dropHighHalf();
            if (unit >= 0xD800 && unit <= 0xDBFF)
                highHalf = unit;
            else if (unit >= 0xDC00 && unit <= 0xDFFF)
                AddError(kBadEscape);
            else
                JsonUtf8_Append(bytes, unit);
            continue;
        }
        dropHighHalf();
        switch (ch) {
        case '"':
        case '\\':
        case '/':
            bytes.push_back(static_cast<char>(ch));
            break;
        case 'b':
            bytes.push_back('\b');
            break;
        case 'f':
            bytes.push_back('\f');
            break;
        case 'n':
            bytes.push_back('\n');
            break;
        case 'r':
            bytes.push_back('\r');
            break;
        case 't':
            bytes.push_back('\t');
            break;
        default:
            AddError(wxString::Format("Unknow escaped character '\\%c'", ch));
            break;
        }
    }
    dropHighHalf();

    wxString text;
    if (!JsonUtf8_Decode(bytes, text)) {
        AddError("String value: the UTF-8 stream is invalid");
        text = "<UTF-8 stream not valid>";
    }
    if (!val.IsValid()) {
        val = text;
    } else if (val.IsString()) {
        AddWarning(JSONREADFLAG_JOIN_STRINGS, "Multiline strings are not allowed by JSON syntax");
        val.Cat(text);
    } else {
        AddError(wxString::Format("String value '%s' cannot follow another value", text));
    }
    // Must come before the next read, which may consume a newline and advance m_line.
    val.SetLineNo(m_line);
    return ch < 0 ? -1 : NextInputChar(is);
}

// Reads pairs of uppercase hexadecimal digits between single quotes; '4A' is the byte 74. The
// default flags (29) do not include JSONREADFLAG_BUFFERS_OK (128), so such a buffer then counts as
// an error, though its bytes are stored anyway.
int JsonReader::ReadMemoryBuff(wxInputStream& is, JsonValue& val)
{
    AddWarning(JSONREADFLAG_BUFFERS_OK, "the 'memory buffer' type is not valid JSON text");
    std::string bytes;
    bytes.reserve(1024);
    int invalid = 0;
    int ch;
    for (;;) {
        const int c1 = NextInputChar(is);
        if (c1 < 0 || c1 == '\'') {
            ch = c1;
            break;
        }
        const int c2 = NextInputChar(is);
        if (c2 < 0) {
            ch = -1;
            break;
        }
        // The quote came where a second digit was due, as in '4A5'. The lone digit counts as
        // invalid and the buffer ends here.
        if (c2 == '\'') {
            ++invalid;
            ch = c2;
            break;
        }
        // Checked separately because HexDigit would also accept lowercase letters. A bad pair
        // counts once, adds no byte, and reading continues with the next pair.
        const bool ok1 = (c1 >= '0' && c1 <= '9') || (c1 >= 'A' && c1 <= 'F');
        const bool ok2 = (c2 >= '0' && c2 <= '9') || (c2 >= 'A' && c2 <= 'F');
        if (ok1 && ok2)
            bytes.push_back(static_cast<char>(HexDigit(c1) * 16 + HexDigit(c2)));
        else
            ++invalid;
    }
    if (invalid > 0)
        AddError(wxString::Format("the 'memory buffer' type contains %d invalid digits", invalid));

    wxMemoryBuffer buff(bytes.size());
    if (!bytes.empty())
        buff.AppendData(bytes.data(), bytes.size());
    if (!val.IsValid())
        val = buff;
    else if (val.IsMemoryBuff())
        val.Cat(buff);
    else
        AddError("Memory buffer value cannot follow another value");
    val.SetLineNo(m_line);
    return ch < 0 ? -1 : NextInputChar(is);
}

int JsonReader::ReadToken(wxInputStream& is, int ch, std::string& token)
{
    // The first byte always belongs to the token, so reading moves on even
    // when it is a delimiter that DoRead does not handle (a backspace).
    token.assign(1, static_cast<char>(ch));
    for (;;) {
        ch = NextInputChar(is);
        if (ch < 0 || IsTokenDelimiter(ch))
            return ch;
        token.push_back(static_cast<char>(ch));
    }
}

// Classifies a bare token. The token is consumed before `val` is checked, so an unexpected one is
// reported once as a whole. The result is the delimiter that ended it, which DoRead still has to
// handle.
int JsonReader::ReadValue(wxInputStream& is, int ch, JsonValue& val)
{
    std::string token;
    const int next = ReadToken(is, ch, token);
    if (val.IsValid()) {
        AddError(wxString::Format("Value '%s' cannot follow a value: ',' or ':' missing?",
                                  TokenText(token)));
        return next;
    }

    if (token == "null") {
        val.SetType(JSONTYPE_NULL);
        return next;
    }
    if (EqualsNoCase(token, "null")) {
        AddWarning(JSONREADFLAG_ANY_CASE, "the 'null' literal must be lowercase");
        val.SetType(JSONTYPE_NULL);
        return next;
    }
    if (token == "true") {
        val = true;
        return next;
    }
    if (EqualsNoCase(token, "true")) {
        AddWarning(JSONREADFLAG_ANY_CASE, "the 'true' literal must be lowercase");
        val = true;
        return next;
    }
    if (token == "false") {
        val = false;
        return next;
    }
    if (EqualsNoCase(token, "false")) {
        AddWarning(JSONREADFLAG_ANY_CASE, "the 'false' literal must be lowercase");
        val = false;
        return next;
    }

    const char first = token[0];
    wxInt64 i;
    wxUint64 u;
    double d;
    if (first >= '0' && first <= '9') {
        // Integer types come first because a double cannot hold every 64-bit integer exactly. "5"
        // is stored as signed, "9223372036854775808" as unsigned, and "18446744073709551616" or
        // "1.5" as double.
        if (ToSignedInteger(token, i)) {
            val = static_cast<long long>(i);
            return next;
        }
        if (ToUnsignedInteger(token, u)) {
            val = static_cast<unsigned long long>(u);
            return next;
        }
        if (JsonInternal_ParseDouble(token, d)) {
            val = d;
            return next;
        }
    } else if (first == '-') {
        if (ToSignedInteger(token, i)) {
            val = static_cast<long long>(i);
            return next;
        }
        if (JsonInternal_ParseDouble(token, d)) {
            val = d;
            return next;
        }
    } else if (first == '+') {
        // An explicit plus sign goes straight to the unsigned type, so "+5" and "5" are stored
        // with different types.
        if (ToUnsignedInteger(token, u)) {
            val = static_cast<unsigned long long>(u);
            return next;
        }
        if (JsonInternal_ParseDouble(token, d)) {
            val = d;
            return next;
        }
    }
    AddError(wxString::Format("Literal '%s' is incorrect (did you forget quotes?)", TokenText(token)));
    return next;
}

// ---- comments -----------------------------------------------------------

int JsonReader::SkipComment(wxInputStream& is)
{
    int ch = NextInputChar(is);
    if (ch < 0)
        return -1;
    std::string bytes;
    if (ch == '/') {
        AddWarning(JSONREADFLAG_COMMENTS_OK,
                   "Comments may be tolerated in JSON text but they are not part of JSON syntax");
        m_commentLine = m_line;
        bytes = "//";
        for (;;) {
            ch = NextInputChar(is);
            if (ch < 0 || ch == '\n' || ch == '\r')
                break;
            bytes.push_back(static_cast<char>(ch));
        }
    } else if (ch == '*') {
        AddWarning(JSONREADFLAG_COMMENTS_OK,
                   "Comments may be tolerated in JSON text but they are not part of JSON syntax");
        m_commentLine = m_line;
        bytes = "/*";
        int prev = 0;
        for (;;) {
            ch = NextInputChar(is);
            if (ch < 0)
                break;
            bytes.push_back(static_cast<char>(ch));
            if (prev == '*' && ch == '/') {
                ch = NextInputChar(is);
                break;
            }
            prev = ch;
        }
    } else {
        AddError("Strange '/' (did you want to insert a comment?)");
        int prev = 0;
        while (!(ch == '\n' || (prev == '*' && ch == '/'))) {
            prev = ch;
            ch = NextInputChar(is);
            if (ch < 0)
                return -1;
        }
        return NextInputChar(is);
    }
    if (!JsonUtf8_Decode(bytes, m_comment))
        m_comment.clear();
    return ch;
}

// Attaches m_comment to one value and clears it on each path, so a comment is never attached
// twice. `parent` is the container being read, or null ahead of the root.
void JsonReader::StoreComment(const JsonValue* parent)
{
    JSON_TRACE("StoreComment", "(%s) m_comment=%s line=%d", "JsonReader::StoreComment", m_comment,
               m_commentLine);
    if (!(m_flags & JSONREADFLAG_KEEP_COMMENTS) || m_comment.empty()) {
        m_comment.clear();
        return;
    }

    // A value on the comment's own line wins, whatever JSONREADFLAG_COMMENT_FOLLOWS says. In "[1,
    // // x" the comma has cleared m_current and stored the 1 with this line, so the comment goes
    // to the 1.
    JsonValue* const candidates[] = {m_current, m_next, m_lastStored};
    for (JsonValue* v : candidates) {
        if (v && v->GetLineNo() == m_commentLine) {
            v->AddComment(m_comment, JSONCOMMENTPOS_INLINE);
            m_comment.clear();
            return;
        }
    }

    if (m_flags & JSONREADFLAG_COMMENT_FOLLOWS) {
        if (m_current) {
            // Right after an open bracket m_current is the container itself, and after ':' it is
            // still empty; in neither case is there a preceding value to take the comment.
            if (m_current != parent && m_current->IsValid())
                m_current->AddComment(m_comment, JSONCOMMENTPOS_AFTER);
            else
                AddError("Cannot find a value for storing the comment (flag AFTER)");
        } else if (m_lastStored) {
            m_lastStored->AddComment(m_comment, JSONCOMMENTPOS_AFTER);
        } else {
            AddError("Cannot find a value for storing the comment (flag AFTER)");
        }
    } else if (m_next) {
        m_next->AddComment(m_comment, JSONCOMMENTPOS_BEFORE);
    } else {
        AddError("Cannot find a value for storing the comment (flag BEFORE)");
    }
    m_comment.clear();
}

// ---- messages -----------------------------------------------------------

void JsonReader::AddError(const wxString& msg)
{
    const int count = GetErrorCount();
    if (count < m_errorLimit)
        m_errorList.Add(wxString::Format("Error: line %d, col %d - %s", m_line, m_column, msg));
    else if (count == m_errorLimit)
        m_errorList.Add("ERROR: too many error messages - ignoring further errors");
}

// A nonzero `flag` names the reader flag that tolerates the irregularity; if it is not set, the
// text goes to the errors and raises the result of Parse. Warnings have their own count against
// the same limit.
void JsonReader::AddWarning(int flag, const wxString& msg)
{
    if (flag != 0 && !(m_flags & flag)) {
        AddError(msg);
        return;
    }
    const int count = GetWarningCount();
    if (count < m_errorLimit)
        m_warningList.Add(wxString::Format("Warning: line %d, col %d - %s", m_line, m_column, msg));
    else if (count == m_errorLimit)
        m_warningList.Add("Error: too many warning messages - ignoring further warnings");
}
