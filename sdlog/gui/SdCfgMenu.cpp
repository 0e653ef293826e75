/*
 * Builds the radio menu that picks the current format set. A fill takes the current index from
 * SdCfg_ChooseCurrent, turns g_SdCfgNames into items, checks the current one, remembers the menu
 * by a weak reference and loads the set. A refill empties each remembered menu that still lives
 * and fills it again.
 */
#include "sdlog/gui/SdCfgMenu.h"

#include <algorithm>
#include <vector>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include "sdlog/file/SdCfg.h"

wxVector<wxMenuItem*> g_SdCfgMenuItems;

namespace {

// Every "Format Set" menu filled, while it lives.
std::vector<wxWeakRef<wxMenu>> g_formatSetMenus;

void Remember(wxMenu* menu)
{
    g_formatSetMenus.erase(std::remove_if(g_formatSetMenus.begin(), g_formatSetMenus.end(),
                                          [](const wxWeakRef<wxMenu>& m) { return !m; }),
                           g_formatSetMenus.end());
    // A refill passes the same menu through here again, so it is added only when not yet listed.
    if (std::none_of(g_formatSetMenus.begin(), g_formatSetMenus.end(),
                     [menu](const wxWeakRef<wxMenu>& m) { return m.get() == menu; }))
        g_formatSetMenus.emplace_back(menu);
}

} // namespace

void SdCfg_FillFormatSetMenu(wxMenu* menu)
{
    const int chosen = SdCfg_ChooseCurrent();
    g_SdCfgMenuItems.clear();
    for (size_t k = 0; k < g_SdCfgNames.size(); ++k) {
        // Entry 0 stands for no set and is shown translated; a '&' in a file name
        // is shown, not taken as a mnemonic.
        wxString label = k == 0 ? wxString(_("None")) : g_SdCfgNames[k];
        label.Replace("&", "&&");
        wxMenuItem* item = menu->AppendRadioItem(SdCfg_IdFirstSet + static_cast<int>(k), label, wxString());
        g_SdCfgMenuItems.push_back(item);
    }
    // The index must lie within the items just pushed, so g_SdCfgNames must hold at least entry 0.
    g_SdCfgMenuItems[chosen]->Check(true);
    menu->AppendSeparator();
    menu->Append(SdCfg_IdFormatEditor, _("Format Set"), _("Set Export excel file foramt..."));
    menu->Append(SdCfg_IdParserTest, _("Paras test..."), _("Paras test..."));
    Remember(menu);
    SdCfg_Load(g_SdCfgName);
}

wxMenu* SdCfg_FormatSetMenu(wxMenu* menu)
{
    if (!menu)
        menu = new wxMenu;
    SdCfg_FillFormatSetMenu(menu);
    return menu;
}

void SdCfg_RefillFormatSetMenus()
{
    // Loops over a copy, because each fill calls Remember, which may erase from or add to
    // g_formatSetMenus.
    for (const wxWeakRef<wxMenu>& ref : std::vector<wxWeakRef<wxMenu>>(g_formatSetMenus)) {
        wxMenu* menu = ref.get();
        if (!menu)
            continue;
        while (menu->GetMenuItemCount() > 0)
            menu->Destroy(menu->FindItemByPosition(0));
        SdCfg_FillFormatSetMenu(menu);
    }
}
