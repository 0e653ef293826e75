// One symbol: a name for an operand text, with a comment, its measured text
// widths and the use count the rungs keep.
#pragma once

#include <wx/string.h>

class ByteReader;
class ByteWriter;
class wxFile;

class CSymbol
{
public:
    CSymbol() = default;
    CSymbol(const wxString& name, const wxString& address, const wxString& comment)
        : name_(name), address_(address), comment_(comment)
    {
    }
    virtual ~CSymbol() = default;

    // The name operands look the symbol up by.
    const wxString& GetName() const { return name_; }
    void SetName(const wxString& name) { name_ = name; }
    const wxString& GetAddress() const { return address_; }
    void SetAddress(const wxString& address) { address_ = address; }
    const wxString& GetComment() const { return comment_; }
    void SetComment(const wxString& comment) { comment_ = comment; }

    // Project stream record: name, address and comment texts.
    bool Save(ByteWriter& out) const;
    bool Load(ByteReader& in);
    // Symbol file record (SymbolFile.h): the same three texts; each is attempted.
    bool SaveToFile(wxFile& file) const;
    bool LoadFromFile(wxFile& file);

    // Pixel widths measured when the index was last rebuilt.
    int GetAddressWidth() const { return addressWidth_; }
    int GetNameWidth() const { return nameWidth_; }
    void SetWidths(int addressWidth, int nameWidth)
    {
        addressWidth_ = addressWidth;
        nameWidth_ = nameWidth;
    }
    int GetReserved() const { return reserved_; }

    // Use counts: the number of rungs using the name, and the counter of a full recount.
    int GetUseCount() const { return useCount_; }
    void AddUse(int delta) { useCount_ += delta; }
    int GetRecount() const { return recount_; }
    void AddRecount(int delta) { recount_ += delta; }
    // Use count = recount counter, which restarts at 0; an empty row is never
    // reported as not used.
    void CommitRecount();
    bool IsNotUsed() const { return useCount_ <= 0; }

    // Another symbol of the same set has the same non-empty address.
    bool IsAddressDuplicated() const { return duplicated_ != 0; }
    void SetAddressDuplicated(bool duplicated) { duplicated_ = duplicated ? 1 : 0; }

private:
    wxString name_;
    wxString address_;
    wxString comment_;
    int addressWidth_ = 0;
    int nameWidth_ = 0;
    int reserved_ = 0;
    int recount_ = 0;
    int useCount_ = 1;
    int duplicated_ = 0;
};
