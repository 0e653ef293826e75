/*
 * Moves a text template between its edited, stored and file forms. Stamping works on characters
 * alone, while storing, counting free space and saving all go through Ctext_Encode, so they agree
 * on the byte length of a text. Stamping can be repeated, because the old marker lines are removed
 * before new ones are put on.
 */
#include "config/channels/GprsText.h"

#include <cstring>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include "config/doc/blocks/McmdArea.h"
#include "config/doc/model/MachineComm.h"
#include "support/file/SafeFile.h"
#include "support/text/Cp936.h"
#include "support/time/LocalTimeText.h"

wxString Ctext_Stamp(const wxString& text, const wxString& timeText)
{
    wxString body;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        line.Trim(true).Trim(false);
        if (line.empty())
            continue;
        if (!body.empty())
            body += "\n";
        body += line;
    }
    const wxString head = Ctext_StartMarker + timeText + "\n";
    if (body.empty())
        return head + Ctext_EndMarker;
    const size_t end = body.find(Ctext_EndMarker);
    if (end != wxString::npos)
        body.erase(end);
    // The end marker needs a line of its own: the old start line is erased up to its newline, and
    // without one here a text of just "<### old" would lose the new end marker too.
    if (!body.empty() && !body.EndsWith("\n"))
        body += "\n";
    body += Ctext_EndMarker;
    // Searched without the trailing blank of Ctext_StartMarker, since trimming has removed it from
    // a start line that carries no time.
    const size_t start = body.find("<###");
    if (start != wxString::npos) {
        const size_t eol = body.find('\n', start);
        body.erase(0, eol == wxString::npos ? body.length() : eol + 1);
    }
    return head + body;
}

wxString Ctext_StampNow(const wxString& text) { return Ctext_Stamp(text, GetLocalTimeText()); }

bool Ctext_Encode(const wxString& text, std::string& bytes) { return Cp936_Encode(text, bytes); }

size_t Ctext_ToBytes(uint8_t* destination, size_t capacity, const wxString& text)
{
    std::string bytes;
    // The zero byte needs room as well: with a capacity of 8192, 8191 text bytes fit and 8192 do
    // not.
    if (text.empty() || !Ctext_Encode(text, bytes) || bytes.empty() || bytes.size() + 1 > capacity)
        return 0;
    std::memcpy(destination, bytes.data(), bytes.size());
    destination[bytes.size()] = 0;
    return bytes.size() + 1;
}

bool Ctext_FromBytes(const uint8_t* bytes, size_t length, wxString& text)
{
    text.clear();
    if (!bytes || length == 0)
        return true;
    const void* nul = std::memchr(bytes, 0, length);
    const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes) : length;
    return Cp936_Decode(reinterpret_cast<const char*>(bytes), n, text);
}

int64_t Ctext_RemainBytes(int64_t areaBytes, int64_t usedByOthers, const wxString& text)
{
    std::string bytes;
    Ctext_Encode(text, bytes);
    // With an area of 1000, 300 used by others and two Chinese characters of two bytes each, 696
    // is left.
    return areaBytes - usedByOthers - static_cast<int64_t>(bytes.size());
}

int64_t Ctext_RemainBytesInDoc(int slot, const wxString& text)
{
    // Slot -1 matches no group, so all of them count as used by others.
    return Ctext_RemainBytes(ModelCount::CmdRomSize(), Comm_Mcmd_Area_used(slot < 0 ? -1 : slot), text);
}

bool Ctext_SaveFile(const wxString& path, const wxString& text, wxString* error)
{
    std::string bytes;
    if (!Ctext_Encode(text, bytes)) {
        if (error)
            *error = _("The text holds characters that cannot be stored.");
        return false;
    }
    return SafeFile_Write(path, bytes, 0600, error);
}

bool Ctext_LoadFile(const wxString& path, wxString& text, wxString* error)
{
    std::string bytes;
    if (!SafeFile_Read(path, bytes)) {
        if (error)
            *error = wxString::Format(_("Cannot read the file \"%s\"."), path);
        return false;
    }
    // Decoded into a local first, so the caller's text keeps its content when the file is refused.
    wxString loaded;
    if (!Cp936_Decode(bytes, loaded)) {
        if (error)
            *error = wxString::Format(_("The file \"%s\" does not hold a text template."), path);
        return false;
    }
    text = loaded;
    return true;
}
