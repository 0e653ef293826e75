/*
 * Owns a set of symbols in a vector and finds them through two hash maps, by name and by address.
 * The vector decides the order and the ownership; the maps only borrow its pointers. Adding a
 * symbol changes the vector alone, so callers add as many as they need and then call Rebuild once.
 * Rebuild also has to follow a change to a symbol's name or address, since the maps keep the old
 * text as the key.
 */
#include "ladder/model/symbols/SymbolHash.h"

#include <algorithm>

#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/symbols/Symbol.h"

// 100 is only the starting number of buckets; the maps grow as needed.
CSymbolHash::CSymbolHash() : byAddress_(100), byName_(100) {}

CSymbolHash::~CSymbolHash()
{
    for (CSymbol* s : symbols_)
        delete s;
}

CSymbol* CSymbolHash::Get(int index) const
{
    return index >= 0 && index < GetCount() ? symbols_[index] : nullptr;
}

void CSymbolHash::Append(CSymbol* symbol)
{
    if (symbol)
        symbols_.push_back(symbol);
}

CSymbol* CSymbolHash::Append(const wxString& name, const wxString& address, const wxString& comment)
{
    CSymbol* s = new CSymbol(name, address, comment);
    symbols_.push_back(s);
    return s;
}

void CSymbolHash::Insert(int index, CSymbol* symbol)
{
    if (!symbol)
        return;
    // Out-of-range positions are pulled in: with three symbols, index 10 appends and index -5
    // inserts at the front.
    index = std::clamp(index, 0, GetCount());
    symbols_.insert(symbols_.begin() + index, symbol);
}

bool CSymbolHash::Remove(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    delete symbols_[index];
    symbols_.erase(symbols_.begin() + index);
    // Must follow the erase, because Rebuild reads every symbol in the vector. If the deleted one
    // was the first with its name, the next one takes its place in the index.
    Rebuild();
    return true;
}

bool CSymbolHash::Remove(const CSymbol* symbol)
{
    auto it = std::find(symbols_.begin(), symbols_.end(), symbol);
    return it != symbols_.end() && Remove(static_cast<int>(it - symbols_.begin()));
}

void CSymbolHash::Clear()
{
    // The indexes go first: lookups during drawing must never meet a deleted symbol.
    byAddress_.clear();
    byName_.clear();
    for (CSymbol* s : symbols_)
        delete s;
    symbols_.clear();
}

void CSymbolHash::Rebuild()
{
    byAddress_.clear();
    byName_.clear();
    const ILadderTextMeasure& measure = LadderTextMeasure();
    for (CSymbol* s : symbols_) {
        if (!s->GetAddress().empty()) {
            auto found = byAddress_.find(s->GetAddress());
            // For addresses A, B, A the first A is indexed and unflagged; the third symbol then
            // finds it and both get the flag. The index keeps the first.
            if (found != byAddress_.end()) {
                found->second->SetAddressDuplicated(true);
                s->SetAddressDuplicated(true);
            } else {
                byAddress_.emplace(s->GetAddress(), s);
                s->SetAddressDuplicated(false);
            }
        }
        // Only the first symbol with a name is indexed and measured; later ones keep the widths
        // they had.
        if (!s->GetName().empty() && byName_.find(s->GetName()) == byName_.end()) {
            byName_.emplace(s->GetName(), s);
            s->SetWidths(measure.TextWidth(s->GetAddress()), measure.TextWidth(s->GetName()));
        }
    }
}

CSymbol* CSymbolHash::FindByName(const wxString& name) const
{
    if (name.empty())
        return nullptr;
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

CSymbol* CSymbolHash::FindByAddress(const wxString& address) const
{
    if (address.empty())
        return nullptr;
    auto it = byAddress_.find(address);
    return it == byAddress_.end() ? nullptr : it->second;
}

CSymbol* CSymbolHash::FindInOrder(const wxString& name) const
{
    if (name.empty())
        return nullptr;
    // Sees symbols added since the last Rebuild, at the cost of a linear search. Comparing lengths
    // first skips most text comparisons.
    for (CSymbol* s : symbols_)
        if (s->GetName().length() == name.length() && s->GetName() == name)
            return s;
    return nullptr;
}
