// The texts of the tag hash and JSON test benches: the rows of a hash image's
// listing, the endings of saved paths, the output of one tag's lookup with the
// device parser's report, the preview of a JSON text, the test-data mode and
// the test-data fill.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <wx/string.h>

// Test-data mode: previews write tags' values from the value memory (with
// developer mode) instead of their type templates.
extern uint8_t g_TagDataMode;

// One row of a hash listing; node rows keep a copy of their key.
struct HashListRow {
    wxString index, name, description;
    std::string key; // empty for the header and bucket rows
};
// The listing of an image: the header row, one row per bucket and one per
// node in bucket order. Chains end at a link outside the image or after the
// bucket's count of nodes. Developer rows add the value in parentheses.
std::vector<HashListRow> HashList_Rows(const uint8_t* image, bool developer);

// The path with `ending` once at its end (an exact, case-sensitive ending is
// not doubled).
wxString HashPath_WithEnding(const wxString& path, const wxString& ending);

// The JSON object of one tag: its value from the value memory when
// `values` is set, else its type template; a member that does not fit the
// 1,024-byte preview gives the empty text and `tooLarge`.
std::string TagJsonPreview_Object(const char* name, const uint8_t* hash, bool values, bool* tooLarge);
// The output of a tag lookup: "<name>-><address>", the dash line, the indented
// object (or the too-large line), then the parser check.
wxString TagJsonPreview_TagOutput(const wxString& name, const uint8_t* hash, bool values);
// "\npMiniBuf\n", the compacted text, a line break when `breakAfterText`, the
// parser's report and "\n"; nothing for texts longer than the frame's room less
// its NUL.
wxString TagJsonPreview_ParserCheck(const wxString& json, size_t frameBytes, bool breakAfterText);
// The text of the preview dialog: the tags line, the 46-dash line, the
// formatted text, the parser check; a text of 32,768 bytes or more gets a
// "too long" line instead of the parse.
wxString TagJsonPreview_View(const wxString& tags, const wxString& formatted);

// The test-data fill of a type ("byte", "u16", "u32", "u64", "float",
// "double", "string" as 0..6) from the Number or String text.
void TagTestData_Apply(int type, const wxString& number, const wxString& text, bool counting);
