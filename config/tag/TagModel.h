// The device's tag table in memory: tags (a name standing for a controller
// memory address), the ordered list with its duplicate-name counts, the tag
// text (one CSV line per tag, CR LF ended, 8-bit CP936 when stored), and the
// tag hash built from the usable tags.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class CTag
{
public:
    CTag() = default;
    CTag(const wxString& name, const wxString& valueName, const wxString& description);
    virtual ~CTag() = default;

    // Trims the name and removes its commas, logging a warning when it had any.
    static void m_TagName_format(wxString& name);

    // The value name checked and stored in its display form when valid.
    void SetValueName(const wxString& text);
    void SetDescription(const wxString& text);
    // Name and value name not empty, neither flagged.
    bool IsUsable() const;

    wxString m_TagName;
    wxString m_ValueName;
    wxString m_Description;
    wxString m_TagDesc;
    uint32_t m_NameCrc = 0;
    bool m_ValueErr = false;
    bool m_NameErr = false;
};

class CTagList
{
public:
    CTagList();
    virtual ~CTagList();
    CTagList(const CTagList&) = delete;
    CTagList& operator=(const CTagList&) = delete;

    void Clear();
    // Adds the tag of one line: at the end for -1, before the tag at a smaller
    // position; any other position adds nothing.
    void AddFromText(const wxString& line, int position);
    // Adds the lines of an 8-bit text; -1 for null.
    int LoadText(const char* text);
    wxString ToText() const;
    // Flag 1 the name error, 2 the value error; 0 beyond the list.
    int GetTagFlag(size_t index, int flag) const;
    void SetName(const wxString& text, size_t index);
    // Removes up to n tags from index on.
    void DeleteAt(size_t index, size_t n);
    // Inserts an empty tag before `index` (appends at or beyond the end).
    void InsertEmpty(size_t index);
    bool IsDuplicate(size_t index) const;
    // The first usable tag from `from` on, or the size when none.
    size_t FindNextUsable(size_t from) const;

    uint32_t HashDataSize() const;
    // The "kv" image of the usable tags: 0, -1 too large, -2 a chain too long
    // (`image` then empty).
    int MakeHash(std::vector<uint8_t>& image) const;

    size_t Count() const { return m_Tags.size(); }
    CTag* At(size_t index) const { return index < m_Tags.size() ? m_Tags[index].get() : nullptr; }

    std::vector<std::unique_ptr<CTag>> m_Tags;

private:
    void CountName(uint32_t crc, int delta);
    std::unordered_map<uint32_t, int> m_NameCount;
};

// Writes the list as tag text in CP936 to `path` (".csv" appended unless it
// ends so); -1 when it cannot be written.
int CTagList_SaveCsv(const CTagList& list, const wxString& path);

// CRC-32 of the name's CP936 bytes: polynomial 0x04C11DB7, initial 0, no
// reflection, no final XOR.
uint32_t TagName_Crc(const wxString& name);

wxArrayString Csv_Split(const wxString& line);
wxString Csv_QuoteField(const wxString& field);
wxString Csv_Join(const wxArrayString& fields);
