/*
 * Works on the RAM-resource block purely as text, without the model table. Finding keys and
 * converting flag digits is left to the helpers shared with the model side, so both read a link
 * line alike. The two path functions use one splitter and thus refuse the same absolute or
 * climbing paths; resolving also tests each remaining part as a file name.
 */
#include "ladder/model/catalogue/RamResText.h"

#include <cctype>
#include <vector>

#include <wx/tokenzr.h>

#include "ladder/model/catalogue/PlcRamRes.h"
#include "support/file/SafeFile.h"

namespace {

const char* const kLinkKey = "link,";

// The parts of a cpath after "." and ".." are taken out; false when ".." climbs
// above the start or the path is absolute.
bool SplitCPath(const wxString& cpath, std::vector<wxString>& parts)
{
    wxString path = cpath;
    // Done first, so that the tests below see a leading backslash as an absolute path too.
    path.Replace("\\", "/");
    if (path.StartsWith("/"))
        return false;
    // Also refuses a drive without a separator, such as "c:out". The test against 128 keeps the
    // argument within the range isalpha accepts.
    if (path.length() >= 2 && path[1] == ':' && path[0] < 128 && std::isalpha(static_cast<int>(path[0].GetValue())))
        return false;
    // This mode drops empty tokens, so "a//b/" yields just a and b.
    wxStringTokenizer tokens(path, "/", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        const wxString part = tokens.GetNextToken();
        if (part == ".")
            continue;
        if (part == "..") {
            // "a/../b" leaves b, while "a/../../b" is refused at the second "..".
            if (parts.empty())
                return false;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return true;
}

} // namespace

wxString RamRes_DefaultText()
{
    // The link value 001000 is 8, the program head flag alone, so the default block has no C
    // output.
    return "RamRes={\nacc,4\nlb,32\nib,8\nqb,4\nmb,32\nt,16\nc,16\nsb,16\nsmb,32\nai,8\naq,4\nvb,256\n"
           "PN_P,32\nPN_N,32\nSubLay,2\nmcu,c_stm8s\ncpath,\nlink,001000\n}\n";
}

void RamRes_GetKeyValue(const wxString& key, wxString& value, const wxString& text)
{
    // The comma belongs to the search text, so key "c" does not stop at the "cpath" line.
    const wxString head = key + ",";
    const size_t at = plc_RamResFindKey(text, head);
    if (at == wxString::npos)
        return;
    const size_t from = at + head.length();
    const size_t end = text.find('\n', from);
    if (end == wxString::npos)
        return;
    value = text.Mid(from, end - from);
}

uint32_t RamRes_GetLinkFlags(const wxString& text)
{
    wxString value;
    RamRes_GetKeyValue("link", value, text);
    uint32_t flags = 0;
    // A missing key leaves `value` empty, which the parser refuses, so that case also ends in 0.
    return plc_LinkFlagsParse(value, flags) ? flags : 0;
}

bool RamRes_IsCOut(const wxString& text)
{
    return (RamRes_GetLinkFlags(text) & RamRes_COutFlag) != 0;
}

void RamRes_SetLinkFlags(uint32_t flags, wxString& text)
{
    const wxString tail = wxString(kLinkKey) + plc_LinkFlagsDigits(flags) + "\n}\n";
    const size_t at = plc_RamResFindKey(text, kLinkKey);
    // Cuts to the end of the text, not just the line, so anything behind the link line is lost;
    // the tail then closes the block again.
    if (at != wxString::npos)
        text.erase(at);
    text += tail;
}

bool RamRes_c_n_Chk(uint32_t flags, size_t subroutineAndInterruptBlocks, wxString& message)
{
    if (!(flags & RamRes_COutFlag) || (flags & RamRes_PrgHeadFlag))
        return true;
    // Flags 0x40 pass with no such blocks, and 0x41 fails for its section option; 0x48 has already
    // passed above.
    if (subroutineAndInterruptBlocks == 0 && !(flags & RamRes_SectionOptions))
        return true;
    message = "RamRes.c_n_Chk error";
    return false;
}

bool RamRes_IsCPathInside(const wxString& cpath)
{
    std::vector<wxString> parts;
    return SplitCPath(cpath, parts);
}

bool RamRes_ResolveCPath(const wxString& projectFolder, const wxString& cpath, wxString& folder)
{
    std::vector<wxString> parts;
    if (projectFolder.empty() || !SplitCPath(cpath, parts))
        return false;
    wxString out = projectFolder;
    // Stops at one character, so the root folder "/" is kept; the loop below then adds no second
    // slash to it.
    while (out.length() > 1 && out.EndsWith("/"))
        out.RemoveLast();
    for (const wxString& part : parts) {
        if (!SafeName_IsComponent(part))
            return false;
        if (!out.EndsWith("/"))
            out += "/";
        out += part;
    }
    // Assigned only after every part has passed, so a refusal leaves the caller's value alone.
    folder = out;
    return true;
}
