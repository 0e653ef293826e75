/*
 * Gives a symbol table its title and passes its changes and display requests up to the owning
 * list, which holds the host. Without an owner a change still refreshes the table's own indexes.
 */
#include "ladder/model/symbols/SymbolTable.h"

#include <wx/translation.h>

#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTables.h"

CSymbolTable::CSymbolTable(CSymbolTables* owner, int number, int kind)
    : kind_(kind), number_(number), owner_(owner)
{
}

wxString CSymbolTable::GetTitle()
{
    wxString code;
    if (number_ == 0) {
        // Overwrites the stored name on each call, so table 0's title follows the current
        // translation.
        name_ = wxGetTranslation(wxString::FromUTF8("POU符号"));
        code = "SYS1";
    } else {
        code = wxString::Format("USR%d", number_);
    }
    if (!name_.empty())
        return wxString::Format("%s(%s)", name_, code);
    return wxString::Format(wxGetTranslation(wxString::FromUTF8("用户定义%d(%s)")), number_, code);
}

void CSymbolTable::CommitRecount()
{
    for (CSymbol* s : symbols_.Symbols())
        s->CommitRecount();
}

void CSymbolTable::OnChanged(bool rebuild)
{
    // The indexes are refreshed before the owner starts its recount and notifies the views.
    if (rebuild)
        symbols_.Rebuild();
    if (owner_)
        owner_->OnChanged(rebuild);
}

void CSymbolTable::ShowInView(bool activate)
{
    if (owner_ && owner_->GetHost())
        owner_->GetHost()->ShowSymbolTablePage(*this, activate);
}
