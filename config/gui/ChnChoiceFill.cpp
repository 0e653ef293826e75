/*
 * Copies the channel lists of the model's lookup functions into item containers. The two choices
 * also store each channel id as client data, which ChnChoice_IdAt reads back.
 */
#include "config/gui/ChnChoiceFill.h"

#include <cstdint>

#include "config/doc/model/ChnLookup.h"

namespace {

void *IdData(int id)
{
    // The pointer value is the id itself, so there is nothing to free and it must not be
    // dereferenced.
    return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}

void Fill(wxItemContainer& choice, const ChnChoice& items)
{
    choice.Clear();
    for (size_t i = 0; i < items.names.size(); ++i)
        choice.Append(items.names[i], IdData(items.ids[i]));
}

} // namespace

void Chn_FillRouteChoice(wxItemContainer& choice, int except)
{
    ChnChoice items;
    // The ChnChoice argument selects the lookup overload; this is no recursion.
    Chn_FillRouteChoice(items, except);
    Fill(choice, items);
}

void Chn_FillNames(wxItemContainer& control)
{
    wxArrayString names;
    Chn_FillNames(names);
    if (!names.empty())
        control.Append(names);
}

void UartChn_FillNames(wxItemContainer& control)
{
    wxArrayString names;
    UartChn_FillNames(names);
    if (!names.empty())
        control.Append(names);
}

void UartChn_FillChoiceOther(wxItemContainer& choice, int except)
{
    ChnChoice items;
    UartChn_FillChoiceOther(items, except);
    Fill(choice, items);
}

int ChnChoice_IdAt(const wxItemContainer& choice, int n)
{
    // Lists filled with names alone have no client data and end here too.
    if (n < 0 || static_cast<unsigned>(n) >= choice.GetCount() || !choice.HasClientUntypedData())
        return Chn_None;
    return static_cast<int>(reinterpret_cast<intptr_t>(choice.GetClientData(static_cast<unsigned>(n))));
}
