// The right-button menu of the configuration pages: "Upload this item",
// "Download this item", "&Copy" and "&Paste".
#pragma once

class wxMenu;

enum { ID_ITEM_DOWNLOAD = 6387, ID_ITEM_UPLOAD = 6388, ID_ITEM_COPY = 5032, ID_ITEM_PASTE = 5033 };

// Appends the four items with separators between them, labels translated.
void MakeMenu_ItemUpDown(wxMenu* menu);
