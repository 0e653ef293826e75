/*
 * Turns tag text into tags and back, and feeds the usable ones to the hash builder. Text is
 * decoded, cut into lines and split as CSV; the CTag constructor then cleans and checks the
 * fields, recording a bad name or value as a flag instead of refusing the tag. CTagList keeps a
 * count per name CRC beside the tags, so names have to be added, changed and removed through its
 * methods for IsDuplicate to stay right.
 */
#include "config/tag/TagModel.h"

#include <wx/log.h>

#include "config/tag/HashImage.h"
#include "config/tag/MemString.h"
#include "config/tag/TagNameCheck.h"
#include "support/file/SafeFile.h"
#include "support/text/Cp936.h"
#include "support/text/TextLines.h"

namespace {

// Line breaks inside a field would split the tag on the next reading.
wxString WithoutLineBreaks(const wxString& text, const char* what)
{
    if (text.find_first_of("\r\n") == wxString::npos)
        return text;
    wxString out = text;
    // The pair goes first, so that "a\r\nb" becomes "a b" with one blank; the single characters
    // are handled after it.
    out.Replace("\r\n", " ");
    out.Replace("\r", " ");
    out.Replace("\n", " ");
    wxLogWarning(" Tag %s:\"%s\" include a line break. The line break has been replaced by a blank. Tag %s:\"%s\" is ok?",
                 what, text, what, out);
    return out;
}

// Tries CP936, then UTF-8, and last takes each byte as one character. FromUTF8 answers an empty
// string for bytes that are not valid UTF-8, which is what the last step tests.
wxString Decode8(const char* text)
{
    wxString out;
    const std::string bytes(text);
    if (Cp936_Decode(bytes, out))
        return out;
    out = wxString::FromUTF8(bytes.c_str());
    return out.empty() ? wxString::From8BitData(bytes.c_str()) : out;
}

std::string Utf8Trimmed(const wxString& s)
{
    wxString t = s;
    t.Trim(true).Trim(false);
    return t.ToStdString(wxConvUTF8);
}

} // namespace

// ---- CTag ---------------------------------------------------------------------------

CTag::CTag(const wxString& name, const wxString& valueName, const wxString& description)
{
    // Line breaks are replaced before the trim, so one at either end turns into a blank and
    // disappears. The check and the CRC both use the cleaned name.
    m_TagName = WithoutLineBreaks(name, "name");
    m_TagName_format(m_TagName);
    // An empty name is not an error here; IsUsable excludes it by its own test.
    m_NameErr = !m_TagName.empty() && !TagName_Match(m_TagName);
    m_NameCrc = TagName_Crc(m_TagName);
    SetValueName(valueName);
    SetDescription(description);
}

void CTag::m_TagName_format(wxString& name)
{
    const wxString passed = name;
    name.Trim(true).Trim(false);
    if (name.Replace(",", "") > 0)
        wxLogWarning(" Tag:\"%s\" include retention character comma ','. Comma ',' has been deleted. Tag:\"%s\" is ok?",
                     passed, name);
}

// The parse rewrites m_ValueName in place and sets m_TagDesc. When it fails, or the text is empty,
// m_TagDesc keeps its earlier descriptor, so it may be used only when IsUsable holds.
void CTag::SetValueName(const wxString& text)
{
    m_ValueName = WithoutLineBreaks(text, "value name");
    if (m_ValueName.empty())
        m_ValueErr = false;
    else
        m_ValueErr = MemString_Parse(m_ValueName, m_TagDesc) != 0;
}

void CTag::SetDescription(const wxString& text)
{
    m_Description = WithoutLineBreaks(text, "description");
}

bool CTag::IsUsable() const
{
    return !m_TagName.empty() && !m_ValueName.empty() && !m_ValueErr && !m_NameErr;
}

// ---- CTagList -----------------------------------------------------------------------

CTagList::CTagList()
{
    // The expression has to exist before tags are built: TagName_Match answers false without one,
    // and every non-empty name would be flagged.
    TagName_RegexInit();
    m_NameCount.reserve(1000);
}

CTagList::~CTagList()
{
    Clear();
}

void CTagList::Clear()
{
    m_Tags.clear();
    m_NameCount.clear();
}

void CTagList::CountName(uint32_t crc, int delta)
{
    // TagName_Crc gives 0 for an empty name, so unnamed tags are not counted and are never
    // duplicates of each other.
    if (crc == 0)
        return;
    // The lookup creates a zero entry for an unknown CRC; the erase below removes it again when
    // the result is not positive.
    const int n = m_NameCount[crc] + delta;
    if (n <= 0)
        m_NameCount.erase(crc);
    else
        m_NameCount[crc] = n;
}

// Missing fields become empty ones. A malformed line, for which Csv_Split gives no fields, still
// adds an empty tag.
void CTagList::AddFromText(const wxString& line, int position)
{
    const wxArrayString f = Csv_Split(line);
    auto tag = std::make_unique<CTag>(f.size() > 0 ? f[0] : wxString(), f.size() > 1 ? f[1] : wxString(),
                                      f.size() > 2 ? f[2] : wxString());
    // Read before the move, which leaves `tag` null. Counting waits until the tag is in the list,
    // so a refused position leaves the counts alone.
    const uint32_t crc = tag->m_NameCrc;
    if (position == -1)
        m_Tags.push_back(std::move(tag));
    else if (position >= 0 && static_cast<size_t>(position) < m_Tags.size())
        m_Tags.insert(m_Tags.begin() + position, std::move(tag));
    else
        return;
    CountName(crc, +1);
}

int CTagList::LoadText(const char* text)
{
    if (!text)
        return -1;
    // The tags are appended; whatever the list holds already stays.
    for (const wxString& line : TextLines_Split(Decode8(text)))
        AddFromText(line, -1);
    return 0;
}

wxString CTagList::ToText() const
{
    wxString out;
    for (const auto& t : m_Tags) {
        // Always three fields, so a tag with only a name is written as "Pump,,".
        wxArrayString f;
        f.push_back(t->m_TagName);
        f.push_back(t->m_ValueName);
        f.push_back(t->m_Description);
        out += Csv_Join(f) + "\r\n";
    }
    return out;
}

int CTagList::GetTagFlag(size_t index, int flag) const
{
    const CTag* t = At(index);
    if (!t)
        return 0;
    if (flag == 1)
        return t->m_NameErr ? 1 : 0;
    if (flag == 2)
        return t->m_ValueErr ? 1 : 0;
    return 0;
}

void CTagList::SetName(const wxString& text, size_t index)
{
    CTag* t = At(index);
    if (!t)
        return;
    t->m_NameErr = !text.empty() && !TagName_Match(text);
    // The old CRC is counted out before it can change and the current one counted in at the end;
    // for an unchanged name the two cancel out.
    CountName(t->m_NameCrc, -1);
    wxString name = WithoutLineBreaks(text, "name");
    CTag::m_TagName_format(name);
    if (name != t->m_TagName) {
        t->m_TagName = name;
        t->m_NameCrc = TagName_Crc(name);
    }
    CountName(t->m_NameCrc, +1);
}

void CTagList::DeleteAt(size_t index, size_t n)
{
    // `index` stays put because each erase moves the following tags down; the loop ends early when
    // the list runs out.
    for (size_t k = 0; k < n && index < m_Tags.size(); ++k) {
        CountName(m_Tags[index]->m_NameCrc, -1);
        m_Tags.erase(m_Tags.begin() + index);
    }
}

// A default tag has CRC 0, so the name counts need no update.
void CTagList::InsertEmpty(size_t index)
{
    if (index < m_Tags.size())
        m_Tags.insert(m_Tags.begin() + index, std::make_unique<CTag>());
    else
        m_Tags.push_back(std::make_unique<CTag>());
}

// Compares by CRC, not by text, and holds for each of the tags sharing a name, the first included.
bool CTagList::IsDuplicate(size_t index) const
{
    const CTag* t = At(index);
    if (!t || t->m_NameCrc == 0)
        return false;
    auto it = m_NameCount.find(t->m_NameCrc);
    return it != m_NameCount.end() && it->second >= 2;
}

size_t CTagList::FindNextUsable(size_t from) const
{
    for (size_t i = from; i < m_Tags.size(); ++i)
        if (m_Tags[i]->IsUsable())
            return i;
    return m_Tags.size();
}

uint32_t CTagList::HashDataSize() const
{
    uint32_t sum = 0;
    for (const auto& t : m_Tags) {
        if (!t->IsUsable())
            continue;
        sum += static_cast<uint32_t>(t->m_TagName.utf8_str().length() + t->m_TagDesc.utf8_str().length() + 2);
        // Rounds up to an even size after each tag: a 4-byte name with the descriptor "5v100" adds
        // 4 + 5 + 2 = 11, which becomes 12.
        sum = (sum + 1) & ~1u;
    }
    return sum;
}

int CTagList::MakeHash(std::vector<uint8_t>& image) const
{
    image.clear();
    std::vector<HashEntry> entries;
    for (const auto& t : m_Tags)
        if (t->IsUsable())
            entries.push_back({Utf8Trimmed(t->m_TagName), Utf8Trimmed(t->m_TagDesc)});
    // The size is tested before building, with 4 bytes per entry and 8 more on top of the data.
    // `image` was cleared above and so stays empty on this return.
    if (HashDataSize() + 4 * entries.size() + 8 > HashImage_MaxBytes)
        return HashBuild_TooLarge;
    return HashImage_Build(HashMagic_Tags, entries, image);
}

int CTagList_SaveCsv(const CTagList& list, const wxString& path)
{
    wxString target = path;
    if (!target.EndsWith(".csv"))
        target += ".csv";
    std::string bytes;
    // Encoding finishes in memory before the file is touched, so a failure here leaves an existing
    // file unchanged.
    if (!Cp936_Encode(list.ToText(), bytes)) {
        wxLogWarning("The tag text has characters without an 8-bit form; %s is not written", target);
        return -1;
    }
    return SafeFile_Write(target, bytes) ? 0 : -1;
}

uint32_t TagName_Crc(const wxString& name)
{
    if (name.empty())
        return 0;
    std::string bytes;
    // Names that CP936 cannot hold are hashed by their UTF-8 bytes, so they still get a CRC for
    // the duplicate count.
    if (!Cp936_Encode(name, bytes))
        bytes = name.ToStdString(wxConvUTF8);
    uint32_t c = 0;
    for (unsigned char b : bytes) {
        c ^= uint32_t(b) << 24;
        // Shifts out one bit per pass and applies the polynomial when that bit was set. A single
        // byte 0x01 starts as 0x01000000, reaches 0x80000000 after seven passes and gives
        // 0x04C11DB7 with the eighth.
        for (int k = 0; k < 8; ++k)
            c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
    }
    return c;
}

// ---- CSV ------------------------------------------------------------------------------

wxArrayString Csv_Split(const wxString& line)
{
    // Reads the line in two states, outside and inside quotes. For example a,"b,""c""",d gives the
    // fields a, then b,"c", then d. A misplaced quote makes the whole line give no fields.
    wxArrayString fields;
    if (line.empty())
        return fields;
    wxString field;
    bool quoted = false;
    bool atStart = true;
    const size_t n = line.length();
    for (size_t i = 0; i < n; ++i) {
        const wxUniChar c = line[i];
        if (!quoted) {
            if (c == ',') {
                fields.push_back(field);
                field.clear();
                atStart = true;
            } else if (c == '"') {
                // A quote may open a field only as its first character; ab"c is malformed.
                if (!atStart)
                    return wxArrayString();
                quoted = true;
                atStart = false;
            } else {
                field += c;
                atStart = false;
            }
            continue;
        }
        if (c != '"') {
            field += c;
            continue;
        }
        // The doubled quote is tested before the closing ones, since it stands for one quote
        // inside the field.
        if (i + 1 < n && line[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (i + 1 < n && line[i + 1] == ',') {
            fields.push_back(field);
            field.clear();
            quoted = false;
            atStart = true;
            // Skips the comma after the closing quote, which would otherwise add an extra empty
            // field.
            ++i;
        } else if (i + 1 == n) {
            // Pushed even when empty, so a,"" gives two fields.
            fields.push_back(field);
            return fields;
        } else {
            return wxArrayString();
        }
    }
    // An empty unquoted field at the end is left out: "Pump,," gives "Pump" and one empty field,
    // and AddFromText supplies the third.
    if (!quoted && !field.empty())
        fields.push_back(field);
    return fields;
}

wxString Csv_QuoteField(const wxString& field)
{
    if (field.empty())
        return field;
    // Only a comma or a quote needs quoting: say "hi" becomes "say ""hi""", which Csv_Split turns
    // back.
    const bool quote = field.find_first_of(",\"") != wxString::npos;
    wxString out = field;
    out.Replace("\"", "\"\"");
    return quote ? "\"" + out + "\"" : out;
}

wxString Csv_Join(const wxArrayString& fields)
{
    wxString out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        out += Csv_QuoteField(fields[i]);
    }
    return out;
}
