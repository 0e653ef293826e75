#include "sdlog/gui/SdCfgMenu.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include "sdlog/file/SdCfg.h"

wxVector<wxMenuItem*> g_SdCfgMenuItems;

void SdCfg_FillFormatSetMenu(wxMenu* menu)
{
    const int chosen = SdCfg_ChooseCurrent();
    g_SdCfgMenuItems.clear();
    for (size_t k = 0; k < g_SdCfgNames.size(); ++k) {
        // A '&' in a file name is shown, not taken as a mnemonic.
        wxString label = g_SdCfgNames[k];
        label.Replace("&", "&&");
        wxMenuItem* item = menu->AppendRadioItem(SdCfg_IdFirstSet + static_cast<int>(k), label, wxString());
        g_SdCfgMenuItems.push_back(item);
    }
    g_SdCfgMenuItems[chosen]->Check(true);
    menu->AppendSeparator();
    menu->Append(SdCfg_IdFormatEditor, _("Format Set"), _("Set Export excel file foramt..."));
    menu->Append(SdCfg_IdParserTest, _("Paras test..."), _("Paras test..."));
    SdCfg_Load(g_SdCfgName);
}

wxMenu* SdCfg_FormatSetMenu(wxMenu* menu)
{
    if (!menu)
        menu = new wxMenu;
    SdCfg_FillFormatSetMenu(menu);
    return menu;
}
