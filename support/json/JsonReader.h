// JSON reader: builds a JsonValue tree from UTF-8 JSON text. It reads to the
// end of the input whatever it meets, tolerates comments and a few common
// irregularities, and collects error and warning texts with line and column.
// Parse returns the number of error texts; 0 means the value can be used.
#pragma once

#include <string>

#include <wx/arrstr.h>
#include <wx/stream.h>
#include <wx/string.h>

#include "support/json/JsonValue.h"

// Reader flags: each of 1, 4, 8, 16 and 128 turns the irregularity it names
// from an error into a warning; 2 and 32 decide what happens to comments.
enum {
    JSONREADFLAG_NONE = 0,
    JSONREADFLAG_COMMENTS_OK = 1,
    JSONREADFLAG_KEEP_COMMENTS = 2,
    JSONREADFLAG_ANY_CASE = 4,
    JSONREADFLAG_UNCLOSED_OK = 8,
    JSONREADFLAG_JOIN_STRINGS = 16,
    JSONREADFLAG_COMMENT_FOLLOWS = 32,
    JSONREADFLAG_BUFFERS_OK = 128,
    JSONREADFLAG_LENIENT = 29,
};

class JsonReader
{
public:
    // Containers nested deeper than this are skipped with an error.
    static constexpr int MaxDepth = 512;

    JsonReader(int flags = JSONREADFLAG_LENIENT, int errorLimit = 30);
    virtual ~JsonReader();

    int Parse(const wxString& doc, JsonValue* val);
    int Parse(wxInputStream& is, JsonValue* val);

    const wxArrayString& GetErrors() const { return m_errorList; }
    const wxArrayString& GetWarnings() const { return m_warningList; }
    int GetErrorCount() const { return static_cast<int>(m_errorList.size()); }
    int GetWarningCount() const { return static_cast<int>(m_warningList.size()); }

private:
    int NextInputChar(wxInputStream& is);
    int PeekInputChar(wxInputStream& is);
    int FindRootStart(wxInputStream& is);
    int DoRead(wxInputStream& is, JsonValue& parent);
    int SkipNested(wxInputStream& is);
    int SkipWhiteSpace(wxInputStream& is);
    int SkipComment(wxInputStream& is);
    void StoreComment(const JsonValue* parent);
    int ReadString(wxInputStream& is, JsonValue& val);
    int ReadEscapeDigits(wxInputStream& is, char digits[5]);
    int ReadMemoryBuff(wxInputStream& is, JsonValue& val);
    int ReadToken(wxInputStream& is, int ch, std::string& token);
    int ReadValue(wxInputStream& is, int ch, JsonValue& val);
    void StoreValue(int ch, const wxString& key, bool hasKey, JsonValue& value, JsonValue& parent);
    void AddError(const wxString& msg);
    void AddWarning(int flag, const wxString& msg);

    int m_flags;
    int m_errorLimit;
    int m_line = 1;
    int m_column = 1;
    JsonValue* m_current = nullptr;    // value last read, or container last closed
    JsonValue* m_lastStored = nullptr; // element or member stored last
    JsonValue* m_next = nullptr;       // working value the next token fills
    wxString m_comment;
    int m_commentLine = 0;
    wxArrayString m_errorList;
    wxArrayString m_warningList;
    int m_level = 0;                   // nesting of the container being read
};
