/*
 * Breaks decoded table text into lines and each line into fields. Callers run the two steps in
 * turn: plc_CsvForEachLine hands over a line, plc_CsvSplitLine cuts it up. Neither keeps state
 * between calls.
 */
#include "ladder/model/catalogue/PlcCsv.h"

#include <cstring>

#include "support/text/Cp936.h"
#include "support/text/TextLines.h"

int plc_CsvForEachLine(const char* text, const std::function<void(const wxString&)>& onLine)
{
    if (!text)
        return -1;
    wxString wide;
    // The whole text is decoded before the first callback, so a bad byte near the end cannot leave
    // a caller with half a table.
    if (!Cp936_Decode(text, std::strlen(text), wide))
        return -1;
    for (const wxString& line : TextLines_Split(wide))
        onLine(line);
    return 0;
}

// For example, the line a,"b,""c", gives two fields, a and b,"c, while a,,b gives three with an
// empty one in the middle.
std::vector<wxString> plc_CsvSplitLine(const wxString& line)
{
    std::vector<wxString> fields;
    const size_t n = line.length();
    size_t i = 0;
    while (i < n) {
        wxString field;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (!closed)
                return fields; // still open at the end: dropped
            if (i < n && line[i] != ',')
                return {};
        } else {
            while (i < n && line[i] != ',') {
                if (line[i] == '"')
                    return {};
                field += line[i++];
            }
        }
        fields.push_back(field);
        // Step over the separator; a separator at the very end starts no field.
        if (i < n)
            ++i;
    }
    return fields;
}
