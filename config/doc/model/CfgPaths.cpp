/*
 * Computes the tool's folder paths and creates the folders that are missing. The getters return
 * empty strings until cfgPath_Init has run, and a later call leaves paths that are already filled
 * alone.
 */
#include "config/doc/model/CfgPaths.h"

#include <wx/filename.h>

#include "support/file/AppPaths.h"

namespace {

enum { CommonAppData, App, Root, Machine, Machinez, Config, PathCount };

wxString g_paths[PathCount];

} // namespace

const wxString& cfgPath_CommonAppData() { return g_paths[CommonAppData]; }
const wxString& cfgPath_App() { return g_paths[App]; }
const wxString& cfgPath_Root() { return g_paths[Root]; }
const wxString& cfgPath_Machine() { return g_paths[Machine]; }
const wxString& cfgPath_Machinez() { return g_paths[Machinez]; }
const wxString& cfgPath_Config() { return g_paths[Config]; }

void cfgPath_Init()
{
    if (g_paths[CommonAppData].empty())
        g_paths[CommonAppData] = AppPaths_DataDir() + "/";
    // Parents stand before their children, because each path is built from its parent's and Mkdir
    // makes one level at a time. Config becomes the data folder plus
    // KavelStudio/KavelConfig/cfgConfig/.
    static const struct {
        int path, parent;
        const char* word;
    } steps[] = {{App, CommonAppData, "KavelStudio"},
                 {Root, App, "KavelConfig"},
                 {Machine, Root, "cfgMachine"},
                 {Machinez, Root, "cfgMachinez"},
                 {Config, Root, "cfgConfig"}};
    for (const auto& s : steps) {
        if (!g_paths[s.path].empty())
            continue;
        g_paths[s.path] = g_paths[s.parent] + s.word + "/";
        // A folder that cannot be made is reported by wxFileName; the path stays.
        if (!wxFileName::DirExists(g_paths[s.path]))
            wxFileName::Mkdir(g_paths[s.path], wxS_DIR_DEFAULT);
    }
}

void cfgPath_Reset()
{
    for (wxString& p : g_paths)
        p.clear();
}

wxString cfgPath_ShippedMachinez()
{
    return AppPaths_ShareDir() + "/cfgMachinez/";
}
