/*
 * Passes tags to other windows: a list control is filled from the current tag list, a grid table
 * from the text in the parameter image.
 */
#include "config/gui/tagedit/TagListAccess.h"

#include <cstdlib>
#include <wx/dcclient.h>
#include <wx/listctrl.h>

#include "config/doc/ConfigDoc.h"
#include "config/doc/blocks/TagArea.h"
#include "config/gui/tagedit/TagGridTable.h"
#include "config/tag/TagModel.h"

void TagList_FillListCtrl(wxListCtrl* list)
{
    CTagList* tags = TagList_GetCurrent();
    if (!tags || !list)
        return;
    if (list->GetColumnCount() != 3) {
        wxClientDC dc(list);
        dc.SetFont(list->GetFont());
        // Column widths are multiples of a "W" in the control's own font, so they follow the font
        // size.
        const int w = dc.GetTextExtent("W").GetWidth();
        list->DeleteAllColumns();
        list->InsertColumn(0, "Tag", wxLIST_FORMAT_LEFT, 9 * w);
        list->InsertColumn(1, "Val", wxLIST_FORMAT_LEFT, 9 * w);
        list->InsertColumn(2, "description", wxLIST_FORMAT_LEFT, 40 * w);
    }
    list->DeleteAllItems();
    long row = 0;
    // i is the index in the tag list and row the line shown, so skipped tags leave no gap.
    for (size_t i = tags->FindNextUsable(0); i < tags->Count(); i = tags->FindNextUsable(i + 1)) {
        CTag* t = tags->At(i);
        const long item = list->InsertItem(row++, t->m_TagName);
        list->SetItem(item, 1, t->m_ValueName);
        list->SetItem(item, 2, t->m_Description);
        // The row keeps the tag's address, not a copy, so it is valid just as long as that tag
        // exists.
        list->SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(t));
    }
}

void TagTable_LoadFromImage(CTagGridTable& table)
{
    char* text = DevPm_TagText_get(nullptr);
    // Cleared even when there is no text, which leaves an empty table.
    table.Clear();
    if (text)
        table.LoadText(text);
    std::free(text);
}
