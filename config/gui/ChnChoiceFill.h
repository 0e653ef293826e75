// The channel lists of the channel pages on the GUI library's item containers.
// Items carry the channel id as their untyped client data where the page reads
// the chosen channel back.
#pragma once

#include <wx/ctrlsub.h>

// Emptied first: every master-capable channel except `except`, serial first.
void Chn_FillRouteChoice(wxItemContainer& choice, int except);
// Appended: every master-capable channel, no client data.
void Chn_FillNames(wxItemContainer& control);
// Appended: every serial channel that can be bridged to TCP, no client data.
void UartChn_FillNames(wxItemContainer& control);
// Emptied first: every serial channel that can run the PXM4100 master, except `except`.
void UartChn_FillChoiceOther(wxItemContainer& choice, int except);

// The channel id of item n of a filled choice; 255 for no such item.
int ChnChoice_IdAt(const wxItemContainer& choice, int n);
