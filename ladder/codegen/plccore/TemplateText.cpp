#include "ladder/codegen/plccore/TemplateText.h"

#include <ctime>

wxString c_plc_RuleLine()
{
    return wxString(34, '/');
}

void c_plc_Fill(wxString& text, const wxString& placeholder, const wxString& with)
{
    text.Replace(placeholder, with, true);
}

void c_plc_DelSection(const wxString& name, wxString& text)
{
    const wxString begin = "//@BeginDel " + name;
    const wxString end = "//@EndDel " + name;
    const size_t b = text.find(begin);
    if (b == wxString::npos)
        return;
    const size_t e = text.find(end, b + begin.length());
    if (e == wxString::npos)
        return;
    size_t stop = e + end.length();
    if (text.compare(stop, 2, "\r\n") == 0)
        stop += 2;
    text.erase(b, stop - b);
}

bool CoreTempNames::Next(wxString& out, std::initializer_list<const wxString*> texts)
{
    out.clear();
    // A full-period walk over the 16-bit numbers.
    while (drawn_ < 0x10000) {
        state_ = (state_ * 0x6F1Du + 0x3A5Bu) & 0xFFFFu;
        ++drawn_;
        const uint16_t n = static_cast<uint16_t>(state_);
        if (used_.count(n))
            continue;
        const wxString name = wxString::Format("_x%04X", n);
        bool present = false;
        for (const wxString* t : texts)
            if (t && t->find(name) != wxString::npos) {
                present = true;
                break;
            }
        if (present)
            continue;
        used_.insert(n);
        out = name;
        return true;
    }
    return false;
}

bool c_plc_TempName(CoreTempNames& names, wxString& out, std::initializer_list<const wxString*> texts)
{
    return names.Next(out, texts);
}

wxString CoreText_CommentLine(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        out += c < 0x20 || c == 0x7F ? wxUniChar(' ') : c;
    return CoreText_InBlockComment(out);
}

wxString CoreText_InBlockComment(const wxString& text)
{
    // "*/" would end the comment, "/*" inside it is a warning, and "??/" is a
    // trigraph that would splice the next line into the comment with a warning.
    wxString out = text;
    out.Replace("*/", "* /");
    out.Replace("/*", "/ *");
    out.Replace("?" "?/", "?? /");
    return out;
}

wxString CoreText_Date(std::time_t when)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    tzset();
    std::tm t{};
    if (!localtime_r(&when, &t))
        return wxString(' ', 24);
    return wxString::Format("%s %s %2d %02d:%02d:%02d %d", kDays[t.tm_wday % 7], kMonths[t.tm_mon % 12], t.tm_mday,
                            t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}
