/*
 * Fills a menu the caller owns, adding after any existing items; labels are translated when the
 * call is made.
 */
#include "support/gui/menu/ItemUpDownMenu.h"

#include <wx/intl.h>
#include <wx/menu.h>

void MakeMenu_ItemUpDown(wxMenu* menu)
{
    menu->Append(ID_ITEM_UPLOAD, _("Upload this item"));
    menu->AppendSeparator();
    menu->Append(ID_ITEM_DOWNLOAD, _("Download this item"));
    menu->AppendSeparator();
    menu->Append(ID_ITEM_COPY, _("&Copy"));
    menu->Append(ID_ITEM_PASTE, _("&Paste"));
}
