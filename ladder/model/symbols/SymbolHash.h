// One set of symbols (a symbol table's or a program block's local ones): the
// symbols in order, indexed by name and by address.
#pragma once

#include <unordered_map>
#include <vector>

#include <wx/hashmap.h>
#include <wx/string.h>

class CSymbol;

class CSymbolHash
{
public:
    CSymbolHash();
    // Deletes the symbols.
    virtual ~CSymbolHash();

    CSymbolHash(const CSymbolHash&) = delete;
    CSymbolHash& operator=(const CSymbolHash&) = delete;

    int GetCount() const { return static_cast<int>(symbols_.size()); }
    bool IsEmpty() const { return symbols_.empty(); }
    // The symbol at a position, null out of range.
    CSymbol* Get(int index) const;
    const std::vector<CSymbol*>& Symbols() const { return symbols_; }

    // Adds a symbol (owned from now on) at the end or before `index`. The
    // indexes do not know it until the next Rebuild.
    void Append(CSymbol* symbol);
    CSymbol* Append(const wxString& name, const wxString& address, const wxString& comment);
    void Insert(int index, CSymbol* symbol);
    // Deletes the symbol at a position, or the given symbol, and rebuilds the
    // indexes. False when there is no such symbol.
    bool Remove(int index);
    bool Remove(const CSymbol* symbol);
    // Deletes all symbols and empties the indexes.
    void Clear();

    // Rebuilds both indexes, the duplicate-address flags and the text widths.
    void Rebuild();

    // Index lookups: the first symbol with that name or address, null when none
    // or for an empty text.
    CSymbol* FindByName(const wxString& name) const;
    CSymbol* FindByAddress(const wxString& address) const;
    // Search in order by name, without the index.
    CSymbol* FindInOrder(const wxString& name) const;

private:
    using Index = std::unordered_map<wxString, CSymbol*, wxStringHash, wxStringEqual>;

    std::vector<CSymbol*> symbols_;
    Index byAddress_;
    Index byName_;
};
