/*
 * Manages format sets, the enable flag, alias and script of each log column, stored one set per
 * file. Loading fills g_SdCfgList from the file and compiles the scripts into g_ParserList;
 * SdCfg_Apply then merges the set with the opened log's columns into g_SetViewList, the rows that
 * are shown and exported. Saving goes the other way and copies the rows into the set before
 * writing it. The three lists are matched by index and own their items. Loading, applying and
 * saving refuse to act while an export runs.
 */
#include "sdlog/file/SdCfg.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "sdlog/expr/ColumnExpression.h"
#include "sdlog/file/SdExcelRunning.h"
#include "sdlog/file/SdFileState.h"
#include "support/file/AppPaths.h"
#include "support/file/IniFile.h"
#include "support/file/SafeFile.h"

wxVector<_SdCfg*> g_SdCfgList;
// Entry i is the compiled script of column i, or null when there is none to run.
wxVector<wxFunctionParser*> g_ParserList;
wxVector<SetViewData*> g_SetViewList;
// Name of the set in use. Empty means not chosen yet; "None" is a choice of its own.
wxString g_SdCfgName;
wxString g_SdCfgDir;
// The menu's entries, "None" first; an entry's index is its menu id less SdCfg_IdFirstSet.
wxArrayString g_SdCfgNames;

namespace {

const char kNone[] = "None";
const char kExtension[] = ".txls";
const long kConfigStyle =
    wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH | wxCONFIG_USE_NO_ESCAPE_CHARACTERS;
// No file holds more values than 50 columns of 65535 elements; a stored count
// beyond that can apply to nothing.
const long kMaxStoredColumns = long(SdFile_MaxColumns) * 65535;

wxString SetPath(const wxString& name)
{
    return SdCfg_Dir() + name + kExtension;
}

void EnsureDir(const wxString& dir)
{
    if (!wxDirExists(dir))
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

// Not owned, so an observer has to remove itself before it is destroyed.
std::vector<ISdRowsObserver*> g_rowsObservers;

// Tells the observers before and after the rows change.
class RowsChange
{
public:
    RowsChange()
    {
        // Loops over a copy, so an observer that adds or removes itself in the callback does not
        // invalidate the iteration.
        for (ISdRowsObserver* o : std::vector<ISdRowsObserver*>(g_rowsObservers))
            o->RowsRebuilding();
    }
    ~RowsChange()
    {
        for (ISdRowsObserver* o : std::vector<ISdRowsObserver*>(g_rowsObservers))
            o->RowsRebuilt();
    }
};

template <class T>
void DeleteAll(wxVector<T*>& list)
{
    for (T* p : list)
        delete p;
    list.clear();
    list.shrink_to_fit();
}

} // namespace

void SdView_SetText(wchar_t* field, size_t limit, const wxString& text)
{
    const std::wstring w = text.ToStdWstring();
    const size_t n = std::min(limit, w.size());
    std::wmemcpy(field, w.data(), n);
    // The field must hold limit + 1 characters. The rest is zeroed, so the text is always
    // terminated: 3 characters with a limit of 5 are followed by 3 zeros. Longer text is cut at
    // the limit.
    std::wmemset(field + n, L'\0', limit + 1 - n);
}

wxString SdView_Text(const wchar_t* field, size_t limit)
{
    // Stops at the limit, so a field without a terminator is not read past its end.
    size_t n = 0;
    while (n < limit && field[n])
        ++n;
    return wxString(field, n);
}

SetViewData* SetViewData_New()
{
    SetViewData* row = new SetViewData;
    // Gives empty texts and format 0 until the caller fills the row. SetViewData must stay plain
    // data, as this would overwrite a member that has a constructor, such as a wxString.
    std::memset(static_cast<void*>(row), 0, sizeof *row);
    return row;
}

wxString SdCfg_Dir()
{
    // Worked out at the first call and kept until SdCfg_ResetState clears it.
    if (g_SdCfgDir.empty())
        g_SdCfgDir = AppPaths_DataDir() + "/sdexcelCfg/";
    return g_SdCfgDir;
}

wxString Sd_ExeDir()
{
    return AppPaths_ShareDir() + "/";
}

wxString& SdCfg_CurName()
{
    return g_SdCfgName;
}

bool SdCfg_HasFormatSet()
{
    return !g_SdCfgName.empty() && !SdCfg_IsNoSetName(g_SdCfgName);
}

bool SdCfg_IsNoSetName(const wxString& name)
{
    return name == kNone;
}

void SdCfg_ClearParsers()
{
    DeleteAll(g_ParserList);
}

void SdCfg_ClearList()
{
    DeleteAll(g_SdCfgList);
}

void SdCfg_ClearViewList()
{
    // Its destructor runs after the rows are deleted, so the observers' second call finds the list
    // already empty.
    RowsChange change;
    DeleteAll(g_SetViewList);
}

void SdCfg_AddRowsObserver(ISdRowsObserver* observer)
{
    g_rowsObservers.push_back(observer);
}

void SdCfg_RemoveRowsObserver(ISdRowsObserver* observer)
{
    g_rowsObservers.erase(std::remove(g_rowsObservers.begin(), g_rowsObservers.end(), observer),
                          g_rowsObservers.end());
}

int SdCfg_Load(const wxString& name)
{
    if (SdExcel_IsRunning())
        return -1;  // the export's worker reads the lists
    // The old set goes before the name is checked. A name without a file therefore returns -1 with
    // both lists empty, and a following SdCfg_Apply shows each value enabled, without alias or
    // script.
    if (!g_SdCfgList.empty())
        SdCfg_ClearList();
    if (!g_ParserList.empty())
        SdCfg_ClearParsers();
    // The name becomes part of a path, so one that is not a plain file name is turned away.
    if (!SafeName_IsComponent(name))
        return -1;
    const wxString path = SetPath(name);
    if (!wxFileExists(path))
        return -1;
    const std::unique_ptr<wxFileConfig> config = IniFile_Open(path, kConfigStyle);
    SdCfg_ReadConfig(*config);
    SdCfg_MakeParsers();
    return 0;
}

void SdCfg_ReadConfig(wxConfigBase& config)
{
    long cols = config.ReadLong("/colinfo/cols", 0);
    if (cols < 0)
        cols = 0;
    if (cols > kMaxStoredColumns) {
        wxLogWarning("format set: %ld stored columns, only the first %ld are read", cols,
                     kMaxStoredColumns);
        cols = kMaxStoredColumns;
    }
    for (long i = 0; i < cols; ++i) {
        const wxString g = wxString::Format("/col%ld", i);
        _SdCfg* c = new _SdCfg;
        // A missing entry reads as enabled, with no alias and no script.
        c->en = config.ReadBool(g + "/en", true);
        c->alias = config.Read(g + "/alias", wxString());
        c->paras = config.Read(g + "/paras", wxString());
        g_SdCfgList.push_back(c);
    }
}

void SdCfg_MakeParsers()
{
    SdCfg_ClearParsers();
    for (const _SdCfg* c : g_SdCfgList) {
        // A null is stored for a column without a usable script, so that parser i stays with
        // column i. A script that does not compile keeps its text in the set, but the export
        // writes the raw value.
        wxFunctionParser* p = nullptr;
        if (!c->paras.empty()) {
            p = new wxFunctionParser;
            p->Parse(c->paras, SD_EXPRESSION_VARS, false);
            if (!p->ErrorMsg().empty()) {
                delete p;
                p = nullptr;
            }
        }
        g_ParserList.push_back(p);
    }
}

int SdCfg_Apply()
{
    if (SdExcel_IsRunning())
        return 0;
    // Made after the check above, so a refused call sends the observers nothing.
    RowsChange change;
    DeleteAll(g_SetViewList);
    const wxVector<_SdRecStruct*>& recs = g_SdState.g_SdRecList;
    const size_t n = recs.size();
    const size_t c = g_SdCfgList.size();
    // A log of 5 columns with a set of 8 gives 8 rows, the last three without title and value
    // name. A log of 8 with a set of 5 gives 8 too, the last three enabled with empty alias and
    // script.
    const size_t rows = std::max(n, c);
    g_SetViewList.reserve(rows);
    for (size_t i = 0; i < rows; ++i) {
        SetViewData* row = SetViewData_New();
        if (i < n) {
            SdView_SetText(row->colTitle, recs[i]->name);
            SdView_SetText(row->valName, recs[i]->addr);
            row->format = static_cast<uint32_t>(recs[i]->type);
        }
        if (i < c) {
            SdView_SetText(row->alias, g_SdCfgList[i]->alias);
            SdView_SetText(row->paras, g_SdCfgList[i]->paras);
            row->enable = g_SdCfgList[i]->en;
        } else {
            row->enable = true;
        }
        g_SetViewList.push_back(row);
    }
    return 0;
}

bool SdCfg_Save(const wxString& name, wxString* error)
{
    // The refusals come before the set or the disk is touched, so after one of them the lists are
    // as they were.
    if (!SafeName_IsComponent(name)) {
        if (error)
            *error = name.empty() ? _("the name is empty")
                                  : wxString::Format(_("\"%s\" is not a plain file name"), name);
        return false;
    }
    if (SdCfg_IsNoSetName(name)) {
        if (error)
            *error = _("\"None\" stands for no format set");
        return false;
    }
    if (SdExcel_IsRunning()) {
        if (error)
            *error = _("an export is running; save the format set when it has finished");
        return false;
    }
    // Takes in the edits made in the rows, but only for columns the set already has.
    const size_t c = g_SdCfgList.size();
    for (size_t i = 0; i < c && i < g_SetViewList.size(); ++i) {
        const SetViewData* row = g_SetViewList[i];
        g_SdCfgList[i]->alias = SdView_Text(row->alias);
        g_SdCfgList[i]->paras = SdView_Text(row->paras);
        g_SdCfgList[i]->en = row->enable;
    }
    EnsureDir(SdCfg_Dir());
    const wxString path = SetPath(name);
    // The text is made in memory, and the config object is gone before SafeFile_Write puts the
    // whole text in the file.
    wxMemoryOutputStream out;
    {
        // Read the file as it is, so groups this save does not write stay in it.
        const std::unique_ptr<wxFileConfig> config = IniFile_Open(path, kConfigStyle);
        SdCfg_WriteConfig(*config);
        if (!config->Save(out, wxConvUTF8)) {
            if (error)
                *error = "the settings text could not be made";
            return false;
        }
    }
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    wxString why;
    if (!SafeFile_Write(path, bytes, 0644, &why)) {
        if (error)
            *error = wxString::Format("%s: %s", path, why);
        return false;
    }
    return true;
}

bool SdCfg_SaveNew(const wxString& name, wxString* error)
{
    wxVector<_SdCfg*> loaded;
    // The loaded columns are set aside, so that a failed save can put them back unchanged.
    std::swap(loaded, g_SdCfgList);
    // One column per row, which the save fills from its row.
    for (size_t i = 0; i < g_SetViewList.size(); ++i)
        g_SdCfgList.push_back(new _SdCfg);
    if (!SdCfg_Save(name, error)) {
        DeleteAll(g_SdCfgList);
        std::swap(loaded, g_SdCfgList);
        return false;
    }
    DeleteAll(loaded);
    g_SdCfgName = name;
    // Reads the set back from the new file, which also compiles parsers for the scripts just
    // saved. The rows stay, as the set was filled from them.
    SdCfg_Load(name);
    return true;
}

void SdCfg_WriteConfig(wxConfigBase& config)
{
    const size_t c = g_SdCfgList.size();
    // This count decides how much SdCfg_ReadConfig reads. When a set shrinks from 8 columns to 5,
    // groups /col5 to /col7 stay in the file but are ignored.
    config.Write("/colinfo/cols", static_cast<long>(c));
    for (size_t i = 0; i < c; ++i) {
        const wxString g = wxString::Format("/col%zu", i);
        config.Write(g + "/en", g_SdCfgList[i]->en);
        config.Write(g + "/alias", g_SdCfgList[i]->alias);
        config.Write(g + "/paras", g_SdCfgList[i]->paras);
    }
}

wxArrayString SdCfg_StoredNames()
{
    wxArrayString names;
    const wxString dir = SdCfg_Dir();
    EnsureDir(dir);
    wxDir d(dir);
    if (!d.IsOpened())
        return names;
    wxString file;
    // 5 is the length of ".txls": "motor.txls" is listed as "motor".
    for (bool ok = d.GetFirst(&file, wxString("*") + kExtension, wxDIR_FILES); ok; ok = d.GetNext(&file))
        names.Add(file.Left(file.length() - 5));
    names.Sort();
    return names;
}

int SdCfg_ChooseCurrent()
{
    wxArrayString stored = SdCfg_StoredNames();
    if (stored.size() > size_t(SdCfg_MaxStoredSets)) {
        wxLogWarning("format set menu: %zu of %zu stored sets left out (at most %d are listed)",
                     stored.size() - SdCfg_MaxStoredSets, stored.size(), int(SdCfg_MaxStoredSets));
        stored.resize(SdCfg_MaxStoredSets);
    }
    g_SdCfgNames.clear();
    g_SdCfgNames.Add(kNone);
    for (const wxString& s : stored)
        g_SdCfgNames.Add(s);

    // The current name is kept when it is listed, "None" included. Otherwise the first stored set
    // in sorted order is taken, or "None" when there are no stored sets.
    int chosen = -1;
    if (!g_SdCfgName.empty()) {
        for (size_t k = 0; k < g_SdCfgNames.size(); ++k)
            if (g_SdCfgNames[k] == g_SdCfgName) {
                chosen = static_cast<int>(k);
                break;
            }
    }
    if (chosen < 0)
        chosen = g_SdCfgNames.size() >= 2 ? 1 : 0;
    g_SdCfgName = g_SdCfgNames[chosen];
    return chosen;
}

void SdCfg_OnMenuSelect(int id)
{
    const int k = id - SdCfg_IdFirstSet;
    if (SdExcel_IsRunning() || k < 0 || size_t(k) >= g_SdCfgNames.size())
        return;
    g_SdCfgName = g_SdCfgNames[k];
    // Loading must come before applying, which copies the set into the rows. For "None" the load
    // normally finds no file and just empties the set, so the rows return to their defaults.
    SdCfg_Load(g_SdCfgName);
    SdCfg_Apply();
}

void SdCfg_ResetState()
{
    SdCfg_ClearParsers();
    SdCfg_ClearList();
    // The observers hear of this change and stay registered after the reset.
    SdCfg_ClearViewList();
    g_SdCfgName.clear();
    g_SdCfgDir.clear();
    g_SdCfgNames.clear();
}
