#include "support/file/IniFile.h"

#include <map>
#include <vector>

#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "support/text/TextLines.h"

namespace {

// Whether `line` is a section header; `name` is what its brackets hold
// (escapes resolved) and `key` the group's path as the file config names it,
// empty for the root group.
bool Header(const wxString& line, wxFileConfig& scratch, wxString& name, wxString& key)
{
    size_t at = 0;
    while (at < line.length() && wxIsspace(line[at]))
        ++at;
    if (at >= line.length() || line[at] != '[')
        return false;
    name.clear();
    for (++at; at < line.length(); ++at) {
        const wxUniChar c = line[at];
        if (c == '\\' && at + 1 < line.length()) {
            name += line[++at];
            continue;
        }
        if (c == ']') {
            // The paths come from a scratch file config, which normalises
            // them as the parser of the real one does.
            scratch.SetPath("/" + name);
            key = scratch.GetPath().Lower();
            scratch.SetPath("/");
            return true;
        }
        name += c;
    }
    return false;
}

struct Scratch {
    wxMemoryInputStream nothing {"", 0};
    wxFileConfig config {nothing, wxConvUTF8};
};

std::unique_ptr<wxFileConfig> OverFile(const wxString& path, long style, const wxMBConv& conv)
{
    auto config = std::make_unique<wxFileConfig>(wxString(), wxString(), path, wxString(), style, conv);
    config->DisableAutoSave();
    return config;
}

} // namespace

wxString IniText_RepeatedSection(const wxString& text)
{
    Scratch scratch;
    std::map<wxString, int> seen;
    wxString name, key;
    for (const wxString& line : TextLines_Split(text)) {
        // The root group has no header line of its own to repeat.
        if (Header(line, scratch.config, name, key) && !key.empty() && ++seen[key] > 1)
            return name;
    }
    return wxString();
}

wxString IniText_JoinRepeatedSections(const wxString& text)
{
    if (IniText_RepeatedSection(text).empty())
        return text;
    Scratch scratch;
    // The lines before the first header and those of root headers are the
    // root group's; every other section collects its lines in the order its
    // first header came.
    std::vector<std::vector<wxString>> sections(1);
    std::map<wxString, size_t> index;
    size_t current = 0;
    wxString name, key;
    for (const wxString& line : TextLines_Split(text)) {
        if (Header(line, scratch.config, name, key)) {
            if (key.empty()) {
                current = 0;
                continue;
            }
            const auto found = index.find(key);
            if (found != index.end()) {
                current = found->second;
                continue;
            }
            current = sections.size();
            index[key] = current;
            sections.emplace_back();
        }
        sections[current].push_back(line);
    }
    wxString joined;
    for (const std::vector<wxString>& section : sections)
        for (const wxString& line : section)
            joined << line << '\n';
    return joined;
}

std::unique_ptr<wxFileConfig> IniFile_Open(const wxString& path, long style, const wxMBConv& conv)
{
    wxString text;
    {
        wxLogNull quiet;
        wxFile file;
        if (!wxFileName::FileExists(path) || !file.Open(path) || !file.ReadAll(&text, conv))
            return OverFile(path, style, conv);
    }
    if (IniText_RepeatedSection(text).empty())
        return OverFile(path, style, conv);
    // The joined text goes to the parser through a file of its own, so that the
    // style's reading rules (escapes, above all) hold for it as for the file.
    const wxString joined = IniText_JoinRepeatedSections(text);
    const wxString temp = wxFileName::CreateTempFileName("kavel-ini");
    if (temp.empty())
        return IniText_Open(text);
    std::unique_ptr<wxMBConv> encoder(conv.Clone());
    const wxCharBuffer bytes = joined.mb_str(*encoder);
    {
        wxFile out(temp, wxFile::write);
        out.Write(bytes.data(), bytes.length());
    }
    std::unique_ptr<wxFileConfig> config = OverFile(temp, style, conv);
    wxRemoveFile(temp);
    return config;
}

std::unique_ptr<wxFileConfig> IniText_Open(const wxString& text)
{
    const std::string utf8 = IniText_JoinRepeatedSections(text).ToStdString(wxConvUTF8);
    wxMemoryInputStream in(utf8.data(), utf8.size());
    return std::make_unique<wxFileConfig>(in, wxConvUTF8);
}
