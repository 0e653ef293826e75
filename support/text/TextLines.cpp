/*
 * Walks the text once, gathering characters into a line that each end mark flushes.
 */
#include "support/text/TextLines.h"

wxArrayString TextLines_Split(const wxString& text)
{
    wxArrayString lines;
    wxString line;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\r' || c == '\n') {
            lines.Add(line);
            line.clear();
            // A "\r\n" pair is one end: "a\r\nb" gives "a" and "b" with no empty line between.
            if (c == '\r' && i + 1 < text.length() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.Add(line);
    return lines;
}
