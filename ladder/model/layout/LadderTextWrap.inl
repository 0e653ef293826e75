// Word wrapping of display texts (included by LadderLayout.h).
#pragma once

template <typename Measure>
wxArrayString LadderText_WrapLines(const wxString& text, int width, const Measure& measure)
{
    wxArrayString lines;
    wxString normal = text;
    normal.Replace("\r\n", "\n");
    normal.Replace("\r", "\n");
    size_t start = 0;
    while (true) {
        const size_t end = normal.find('\n', start);
        wxString para = normal.substr(start, end == wxString::npos ? wxString::npos : end - start);
        if (para.empty())
            lines.Add(wxString());
        while (!para.empty()) {
            if (measure(para) <= width) {
                lines.Add(para);
                break;
            }
            // The longest prefix that fits, at least one character; break
            // after the last blank in it when there is one.
            size_t fit = 1;
            while (fit < para.length() && measure(para.substr(0, fit + 1)) <= width)
                ++fit;
            size_t cut = fit;
            const size_t blank = para.find_last_of(' ', fit);
            if (blank != wxString::npos && blank > 0)
                cut = blank;
            wxString line = para.substr(0, cut);
            while (!line.empty() && line.Last() == ' ')
                line.RemoveLast();
            lines.Add(line);
            size_t next = cut;
            while (next < para.length() && para[next] == ' ')
                ++next;
            para = para.substr(next);
        }
        if (end == wxString::npos)
            break;
        start = end + 1;
    }
    return lines;
}
