// The current tag list on the windows of other pages: a report list of the
// usable tags, and a tag grid table loaded from the live image's tag area.
#pragma once

class wxListCtrl;
class CTagGridTable;

// Columns "Tag", "Val", "description" unless it already has three; then one
// row per usable tag of the current list, the tag as item data.
void TagList_FillListCtrl(wxListCtrl* list);
// Clears the table and loads the tag text of the live image into it.
void TagTable_LoadFromImage(CTagGridTable& table);
