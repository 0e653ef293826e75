// Export format sets: stored per-value settings (export or not, alias, script),
// their ".txls" files, and the rows that merge a set with the opened file's values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/vector.h>

class wxConfigBase;
class wxFunctionParser;

enum : size_t {
    SdView_TextChars = 79,    // titles, value names and aliases
    SdView_ScriptChars = 256  // scripts
};

// One row of the merged export format: value i of the opened file. Zero-filled
// when made; the texts are fixed fields that always end with a terminator.
struct SetViewData {
    wchar_t colTitle[SdView_TextChars + 1];
    wchar_t valName[SdView_TextChars + 1];
    uint32_t format;  // value type 0..6
    bool enable;
    wchar_t alias[SdView_TextChars + 1];
    wchar_t paras[SdView_ScriptChars + 1];
};

// Stores `text` in a fixed field, cut to the field's limit.
void SdView_SetText(wchar_t* field, size_t limit, const wxString& text);
template <size_t N>
void SdView_SetText(wchar_t (&field)[N], const wxString& text)
{
    SdView_SetText(field, N - 1, text);
}
// The text of a fixed field.
wxString SdView_Text(const wchar_t* field, size_t limit);
template <size_t N>
wxString SdView_Text(const wchar_t (&field)[N])
{
    return SdView_Text(field, N - 1);
}

// A new zero-filled row.
SetViewData* SetViewData_New();

// One stored column of a set.
struct _SdCfg {
    bool en = true;
    wxString alias;
    wxString paras;
};

// Menu ids of the "Format Set" menu: radio item k has 6283 + k, at most 101 items.
enum : int {
    SdCfg_IdFormatEditor = 6280,
    SdCfg_IdParserTest = 6282,
    SdCfg_IdFirstSet = 6283,
    SdCfg_IdLastSet = 6383,
    SdCfg_MaxStoredSets = SdCfg_IdLastSet - SdCfg_IdFirstSet  // stored sets beside "None"
};

extern wxVector<_SdCfg*> g_SdCfgList;             // columns of the loaded set
extern wxVector<wxFunctionParser*> g_ParserList;  // per column; null for none or a failed compile
extern wxVector<SetViewData*> g_SetViewList;      // max(values, columns) rows
extern wxString g_SdCfgName;                      // current set; "None" for no set
extern wxString g_SdCfgDir;                       // set folder, with a trailing separator
extern wxArrayString g_SdCfgNames;                // "None", then the stored names sorted

// The set folder: "sdexcelCfg/" below the per-user data folder; computed on first use.
wxString SdCfg_Dir();
// The program's data folder (share/kavelstudio/) with a trailing separator.
wxString Sd_ExeDir();
wxString& SdCfg_CurName();
// True when the current name is neither empty nor "None".
bool SdCfg_HasFormatSet();
// True for "None", the name that stands for no set: no set is saved under it.
bool SdCfg_IsNoSetName(const wxString& name);

// Empties the columns and parsers, reads the set's file and makes the parsers.
// 0 loaded, -1 no such file (both lists stay empty).
int SdCfg_Load(const wxString& name);
void SdCfg_ReadConfig(wxConfigBase& config);
void SdCfg_MakeParsers();
// Rebuilds g_SetViewList from the value records and the loaded columns. Returns 0.
int SdCfg_Apply();
// Copies the rows into the loaded columns and writes the set's file whole. False
// when `name` is empty, "None" or not one path component, when an export runs, or
// when the file cannot be written; `error` (when given) then says why.
// While an export runs, Load, Apply and OnMenuSelect change nothing either.
bool SdCfg_Save(const wxString& name, wxString* error = nullptr);
// The first set, made while no set is current: one stored column per row (its
// export flag, alias and script) written under `name`, which becomes the
// current set and is loaded. False, with nothing changed, where SdCfg_Save fails
// and for "None".
bool SdCfg_SaveNew(const wxString& name, wxString* error = nullptr);
void SdCfg_WriteConfig(wxConfigBase& config);

// The stored set names of the folder (without ".txls"), sorted, case-sensitive;
// creates the folder when missing.
wxArrayString SdCfg_StoredNames();
// Rebuilds g_SdCfgNames ("None" first) from the folder and picks the current
// set: the first entry equal to g_SdCfgName, else the first stored set, else
// "None". Returns the index chosen. At most SdCfg_MaxStoredSets stored names are
// kept; the rest are left out with a log warning.
int SdCfg_ChooseCurrent();
// The menu choice of id 6283 + k: makes entry k current, loads and applies it.
void SdCfg_OnMenuSelect(int id);

// Told around every rebuild or release of g_SetViewList, so a window that shows
// the rows (the format editor) can close its cell editor first and take the new
// row count after.
class ISdRowsObserver
{
public:
    virtual ~ISdRowsObserver() = default;
    virtual void RowsRebuilding() = 0;
    virtual void RowsRebuilt() = 0;
};
void SdCfg_AddRowsObserver(ISdRowsObserver* observer);
void SdCfg_RemoveRowsObserver(ISdRowsObserver* observer);

void SdCfg_ClearParsers();
void SdCfg_ClearList();
void SdCfg_ClearViewList();

// Back to the state at start (tests, and the viewer's end).
void SdCfg_ResetState();
