/*
 * Reads folders of packed model files into g_series, from which the path, name and list lookups
 * are answered. DevSeries_Scan passes two roots to ScanFolder, which hands the subfolders in name
 * order to cfgMachine_LoadSeries; that unpacks and parses each model file to learn its device
 * name. Before the first scan and after cfgMachine_FreeAll the list is empty and the lookups find
 * nothing. A scan or a free also invalidates references to elements of DevSeriesList().
 */
#include "config/doc/model/DevSeries.h"

#include <memory>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "config/doc/model/CfgPaths.h"
#include "config/doc/model/ModelLoader.h"
#include "support/pack/Datz.h"
#include "support/text/Cp936.h"

namespace {

std::vector<DevSeries> g_series;

// The fixed fields of the device's own series record: names of 64 and paths of
// 256 bytes, terminating zero included.
constexpr size_t Series_NameRoom = 64;
constexpr size_t Series_DirRoom = 256;

// Length the text takes as CP936 bytes; a text that CP936 cannot hold is measured as UTF-8
// instead.
size_t Bytes8(const wxString& text)
{
    std::string b;
    return Cp936_Encode(text, b) ? b.size() : text.utf8_str().length();
}

void ScanFolder(const wxString& machinez)
{
    wxDir dir;
    if (!wxDir::Exists(machinez))
        return;
    {
        // Silences wxWidgets' own error report for the open only; the block ends before the loop
        // below, whose messages must come out.
        wxLogNull quiet;
        if (!dir.Open(machinez))
            return;
    }
    wxArrayString words;
    wxString word;
    for (bool more = dir.GetFirst(&word, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&word))
        words.push_back(word);
    words.Sort();
    for (const wxString& w : words) {
        // The rooms include the terminating zero, hence >=: a name of 63 bytes passes, one of 64
        // is skipped.
        if (Bytes8(w) >= Series_NameRoom || Bytes8(machinez + w + "/") >= Series_DirRoom) {
            wxLogInfo("config file error: series folder %s skipped, its name or path is too long", w);
            continue;
        }
        DevSeries s;
        if (cfgMachine_LoadSeries(machinez, w, s))
            g_series.push_back(std::move(s));
    }
}

} // namespace

const std::vector<DevSeries>& DevSeriesList()
{
    return g_series;
}

bool cfgMachine_ReadModelText(const wxString& path, std::string& text)
{
    DatzStatus status = DatzStatus::Ok;
    if (Datz_LoadFile(path, text, &status))
        return true;
    if (status == DatzStatus::CannotOpen)
        wxLogWarning("Can't open %s", path);
    else
        wxLogWarning("Unknow file: %s", path);
    return false;
}

wxString cfgMachine_ReadModelDevice(const wxString& path)
{
    if (path.empty())
        return wxString();
    std::string text;
    if (!cfgMachine_ReadModelText(path, text))
        return wxString();
    wxString repeated;
    std::unique_ptr<wxFileConfig> ini = cfgMachine_ParseModelText(text, &repeated);
    if (!ini) {
        ModelIni_LogError(wxString::Format("%s: the section [%s] appears more than once; no device name", path, repeated));
        return wxString();
    }
    return cfgMachine_DeviceNameOf(*ini);
}

bool cfgMachine_LoadSeries(const wxString& machinez, const wxString& word, DevSeries& series)
{
    series = DevSeries();
    const wxString path = machinez + word + "/";
    wxDir dir;
    {
        wxLogNull quiet;
        if (!dir.Open(path))
            return false;
    }
    wxArrayString names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
        names.push_back(name);
    names.Sort();
    bool any = false;
    for (const wxString& n : names) {
        // A file called just ".datz" has length 5 and would give an empty type name, so at least
        // one character must precede the ending.
        if (n.length() <= 5 || !n.EndsWith(".datz"))
            continue;
        // Name and path are filled in with the first model file, so a folder without one leaves
        // `series` empty.
        if (!any) {
            series.name = word;
            series.dir = path;
            any = true;
        }
        series.files.push_back(n);
        series.types.push_back(n.Left(n.length() - 5));
        // types, files and devnames grow together and share one index. An unreadable model still
        // gets its entry, with an empty device name, so the three stay aligned.
        series.devnames.push_back(cfgMachine_ReadModelDevice(path + n));
    }
    return any;
}

void DevSeries_Scan()
{
    g_series.clear();
    ScanFolder(cfgPath_ShippedMachinez());
    // Scanned second so that its models win: for a type present under both roots, the lookups
    // below settle on this one.
    ScanFolder(cfgPath_Machinez());
}

void cfgMachine_FreeAll()
{
    g_series.clear();
}

wxString cfgMachine_ModelPath(const wxString& type)
{
    wxString found;
    // Runs through to the end without a break, so a later series replaces an earlier hit. The type
    // must match in case too.
    for (const DevSeries& s : g_series) {
        const int i = s.types.Index(type, true);
        if (i != wxNOT_FOUND)
            found = s.dir + s.files[i];
    }
    return found;
}

wxString cfgMachine_FindPlcCore(const wxString& type)
{
    wxString found;
    for (const DevSeries& s : g_series) {
        const int i = s.types.Index(type, true);
        if (i != wxNOT_FOUND)
            found = s.devnames[i];
    }
    return found;
}

void DevSeries_FillList(wxArrayString& items, int& selection)
{
    items.clear();
    for (const DevSeries& s : g_series)
        items.push_back(s.name);
    selection = items.empty() ? -1 : 0;
}

void DevSeries_FillTypes(const wxString& series, wxArrayString& items, int& selection)
{
    items.clear();
    selection = -1;
    for (const DevSeries& s : g_series) {
        if (s.name != series)
            continue;
        items = s.types;
        selection = items.empty() ? -1 : 0;
        return;
    }
}
