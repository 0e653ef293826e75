// JSON writer: prints a JsonValue tree as UTF-8 JSON text, compact or laid
// out, with optional comments. Members are written in the member map's order.
#pragma once

#include <string>

#include <wx/stream.h>
#include <wx/string.h>

#include "support/json/JsonValue.h"

enum {
    JSONWRITESTYLE_COMPACT = 0,
    JSONWRITESTYLE_PRETTY = 0x001,
    JSONWRITESTYLE_COMMENTS = 0x002,
    JSONWRITESTYLE_COMMENTS_FIRST = 0x004,
    JSONWRITESTYLE_COMMENTS_LAST = 0x008,
    JSONWRITESTYLE_WRAP_STRINGS = 0x010,
    JSONWRITESTYLE_NO_NEWLINES = 0x020,
    JSONWRITESTYLE_ESCAPE_SLASH = 0x040,
    JSONWRITESTYLE_RAW_NEWLINES = 0x080,
    JSONWRITESTYLE_PLUS_UNSIGNED = 0x100,
    JSONWRITESTYLE_TABS = 0x200,
    JSONWRITESTYLE_FLUSH_LEFT = 0x400,
    JSONWRITESTYLE_HEX_BUFFERS = 0x1000,
};

class JsonWriter
{
public:
    JsonWriter(int style = JSONWRITESTYLE_PRETTY, int indent = 0, int step = 3);
    ~JsonWriter();

    // Replaces `str` with the text of the value.
    void Write(const JsonValue& value, wxString& str);
    // The last character written, or -1 when the stream reported an error.
    int Write(const JsonValue& value, wxOutputStream& os);

    static bool IsBlankChar(wxChar ch);
    static bool IsPunctuationChar(wxChar ch);

private:
    int DoWrite(wxOutputStream& os, const JsonValue& value, const wxString* key, bool comma);
    int WriteIndentation(wxOutputStream& os);
    int WriteIndentation(wxOutputStream& os, int level);
    int WriteLineEnd(wxOutputStream& os);
    int WriteComment(wxOutputStream& os, const JsonValue& value, bool indent);
    int WriteString(wxOutputStream& os, const wxString& str);
    int WriteStringValue(wxOutputStream& os, const wxString& str);
    int WriteKey(wxOutputStream& os, const wxString& key);
    int WriteNull(wxOutputStream& os);
    int WriteIntValue(wxOutputStream& os, const JsonValue& value);
    int WriteUIntValue(wxOutputStream& os, const JsonValue& value);
    int WriteDoubleValue(wxOutputStream& os, const JsonValue& value);
    int WriteBoolValue(wxOutputStream& os, const JsonValue& value);
    int WriteMemoryBuff(wxOutputStream& os, const wxMemoryBuffer& buff);
    int WriteInvalid(wxOutputStream& os);
    bool Put(wxOutputStream& os, const char* data, size_t len);
    bool Put(wxOutputStream& os, const std::string& data) { return Put(os, data.data(), data.size()); }
    int PutChar(wxOutputStream& os, char ch);

    int m_style;
    int m_firstIndent;
    int m_indentStep;
    int m_depth = 0;
    const char* m_doubleFormat;
    bool m_streamFailed = false; // any write of the current Write failed
};
