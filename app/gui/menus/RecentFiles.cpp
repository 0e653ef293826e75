#include "app/gui/menus/RecentFiles.h"

#include <memory>
#include <utility>
#include <vector>

#include <wx/confbase.h>
#include <wx/menu.h>

#include "app/shell/CommandIds.h"

namespace {

std::unique_ptr<CRecentFiles> g_recent;

wxString KeyOf(int i)
{
    return wxString::Format("/FileHistory/file%d", i);
}

void DetachMenu(CRecentFiles& list, wxMenu* menu)
{
    if (!menu)
        return;
    list.RemoveMenu(menu);
    for (wxMenuItem* item : menu->GetMenuItems())
        DetachMenu(list, item->GetSubMenu());
}

} // namespace

CRecentFiles::CRecentFiles() : wxFileHistory(kMaxEntries, Cmd::RecentFirst)
{
    SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
}

void CRecentFiles::LoadHistory(wxConfigBase& config)
{
    while (GetCount() > 0)
        RemoveFileFromHistory(0);
    std::vector<wxString> stored;
    for (int i = 0; i < kMaxEntries; ++i) {
        wxString path;
        if (!config.Read(KeyOf(i), &path) || path.empty())
            break;
        stored.push_back(path);
    }
    // The last one first, so that file0 ends on top; adding an equal path
    // again moves it, so a duplicate keeps the place of its earlier key.
    // Adding and removing keep the attached menus' entries up to date.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it)
        AddFileToHistory(*it);
}

void CRecentFiles::SaveHistory(wxConfigBase& config)
{
    for (int i = 0; i < kMaxEntries; ++i)
        config.Write(KeyOf(i), wxString());
    for (size_t i = 0; i < GetCount(); ++i)
        config.Write(KeyOf(static_cast<int>(i)), GetHistoryFile(i));
}

void CRecentFiles::DetachMenuBar(wxMenuBar* bar)
{
    if (!bar)
        return;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        DetachMenu(*this, bar->GetMenu(i));
}

CRecentFiles* RecentFiles()
{
    return g_recent.get();
}

CRecentFiles* RecentFiles_Open()
{
    g_recent = std::make_unique<CRecentFiles>();
    return g_recent.get();
}

void RecentFiles_Close()
{
    g_recent.reset();
}
