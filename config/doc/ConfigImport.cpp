/*
 * Lets the user pick a .cfg file and checks it against the open configuration or the project, and
 * writes the developer dumps. The import check reads the file but loads nothing into a document;
 * it only reports the path and, with none open, the type. The dumps go through WriteDump and run
 * only in developer mode. Key list dumps build a KeyList from the live image and release it with
 * KeyList_Free, and HideSecrets swaps in altered copies before the hash is written, so the live
 * image stays unchanged.
 */
#include "config/doc/ConfigImport.h"

#include <cstring>
#include <utility>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "config/InstallPoints.h"
#include "config/doc/CfgFile.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ParamPacket.h"
#include "config/doc/catalogue/DocCatPage.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/DevSeries.h"
#include "config/shell/ConfigShell.h"
#include "ladder/compiler/CompileHost.h"
#include "support/file/SafeFile.h"
#include "support/host/Host.h"

namespace {

// Empty until a chooser is installed; until then the import check answers false without asking.
ConfigOpenChooser g_openChooser;

const char* const kCheck = "_OnKavelConfigFileExport";

void LogCheck(const wxString& text)
{
    wxLogInfo("%s: %s", kCheck, text);
}

// A private file in the dump folder, made when missing.
bool WriteDump(const wxString& name, const std::string& bytes)
{
    // The result of Mkdir is not looked at: a folder that cannot be made shows up as a failing
    // write.
    const wxString folder = ConfigDump_Folder();
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return SafeFile_Write(folder + "/" + name, bytes, 0600);
}

// The copies of the two passwords are zeroed in what a dump writes.
void HideSecrets(KeyList& list)
{
    const wxString pwd = DevParam_HashKeyName(DevBlk::McuPwd);
    const wxString mail = DevParam_HashKeyName(DevBlk::EmailSend);
    for (KeyListRow& r : list.rows) {
        if (r.key != pwd && r.key != mail)
            continue;
        // The value is replaced by a copy instead of being zeroed in place, since a row that does
        // not own its bytes only borrows them.
        uint8_t* copy = new uint8_t[r.length ? r.length : 1];
        std::memcpy(copy, r.value, r.length);
        if (r.key == pwd) {
            std::memset(copy, 0, r.length);
        } else {
            // u16 port, then host, account, password and sender, each zero-ended.
            size_t at = 2;
            // Two passes step over host and account with their zeros. With host "ab" and account
            // "c" the host takes bytes 2 to 4 and the account 5 and 6, so `at` ends at 7, the
            // first byte of the password.
            for (int text = 0; text < 2 && at < r.length; ++text)
                while (at < r.length && copy[at++] != 0) {
                }
            // Only the password's own bytes are overwritten, so the sender behind it keeps its
            // position.
            for (size_t i = at; i < r.length && copy[i] != 0; ++i)
                copy[i] = 0;
        }
        // An owned value must be released before its pointer is replaced; setting `owned` then
        // passes the new copy to KeyList_Free.
        if (r.owned)
            delete[] r.value;
        r.value = copy;
        r.owned = 1;
    }
}

} // namespace

// Returns the chooser installed before, so that a caller can put it back.
ConfigOpenChooser InstallConfigOpenChooser(ConfigOpenChooser chooser)
{
    return std::exchange(g_openChooser, std::move(chooser));
}

// chosenPath is set as soon as the file has been read, so it may hold a path even when the answer
// is false. plcType changes only on success with no document open.
bool _OnKavelConfigFileExport(const wxString& projectCore, wxString& plcType, wxString& chosenPath)
{
    if (!g_openChooser)
        return false;
    const wxString path = g_openChooser(wxString::FromUTF8("导入KavelConfig文件"), "cfg", "KavelConfig|*.cfg");
    if (path.empty())
        return false;
    std::string file;
    if (!SafeFile_Read(path, file)) {
        LogCheck("KavelConfigFileInport error");
        return false;
    }
    chosenPath = path;
    const uint8_t* header = reinterpret_cast<const uint8_t*>(file.data());
    const CfgHeaderCheck check = CfgHeader_Read(header, file.size());
    // A too new file gets its message here and is then turned down by the next test, like any
    // other header failure.
    if (check == CfgHeaderCheck::TooNew)
        Host().Message(wxString::Format(_("App support file version %d, this file version is %d"), CfgHeader_Version,
                                        CfgHeader_VersionOf(header)),
                       _("App version is too low!"), IHost::StyleOk | IHost::IconWarning);
    if (check != CfgHeaderCheck::Ok) {
        LogCheck("KavelConfigFileInport filehead error");
        return false;
    }
    const wxString type = CfgHeader_TypeOf(header);
    if (ConfigDoc_Get()) {
        if (type != plcType) {
            LogCheck(wxString::Format("error, FileInport's type %s not match %s", type, plcType));
            return false;
        }
        LogCheck(wxString::Format("FileInport's type %s ok", type));
        return true;
    }
    // With no document open the types may differ as long as both belong to the same controller
    // core; an open document demands the very same type.
    const wxString core = cfgMachine_FindPlcCore(type);
    if (core != projectCore) {
        LogCheck("KavelConfigFileInport s_PlcTypeName not match");
        LogCheck(wxString::Format("error, FileInport's PlcCore type %s not match %s", core, projectCore));
        return false;
    }
    LogCheck(wxString::Format("FileInport's type %s ok, PlcType:%s match ", type, core));
    plcType = type;
    return true;
}

wxString ConfigDump_Folder()
{
    return CompileHost().DeveloperFolder();
}

// Prints keys, lengths and value addresses, but not the value bytes.
wxString DevParam_DumpText(int mode)
{
    KeyList list;
    KeyList_Init(list);
    KeyList_Build(list, DevParam_LiveImage(), mode);
    wxString text = "/*--used-------------------------------------------*/\r\n";
    for (const KeyListRow& r : list.rows)
        if (r.used)
            text += wxString(r.child ? "\t" : "") + wxString::Format("%s, lens:%d\r\n", r.key, static_cast<int>(r.length));
    text += "\r\n\r\n/*--debug------------------------------------------*/\r\n";
    for (const KeyListRow& r : list.rows) {
        text += wxString(r.child ? "\t" : "") +
                wxString::Format("%s, lens:%d, 0x%.8X", r.key, static_cast<int>(r.length),
                                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(r.value)));
        if (!r.used)
            text += "->NoUsed";
        // KeyList_Build sets `tag` only on the row of the page whose block is TagBlock.
        if (r.tag)
            text += "->NoParam";
        text += "\r\n";
    }
    KeyList_Free(list);
    return text;
}

bool _DevParam_Dump(int mode)
{
    if (!ConfigShell().DevMode())
        return false;
    const wxString stem = mode == DevHash_Source ? "S_DevParam_src" : "S_DevParam";
    bool ok = WriteDump(stem + ".txt", DevParam_DumpText(mode).ToStdString(wxConvUTF8));
    KeyList list;
    KeyList_Init(list);
    KeyList_Build(list, DevParam_LiveImage(), mode);
    HideSecrets(list);
    std::vector<uint8_t> image;
    // The write stands before `&& ok` so that the hash file is written even when the text file
    // failed; the answer is true only when both succeeded.
    if (KeyList_Hash(list, image) == 0)
        ok = WriteDump(stem + ".hash", std::string(reinterpret_cast<const char*>(image.data()), image.size())) && ok;
    else
        ok = false;
    KeyList_Free(list);
    return ok;
}

void ConfigDoc_DumpStruct(const ConfigDoc& doc)
{
    if (!ConfigShell().DevMode())
        return;
    wxString text;
    doc.DumpPages(text);
    if (!WriteDump("KavelConfigDocStruct.txt", text.ToStdString(wxConvUTF8)))
        Host().Message(_("Could not open this file for saving doc struct."),
                       ConfigDump_Folder() + "/KavelConfigDocStruct.txt", IHost::StyleOk | IHost::IconWarning);
}

void ConfigDoc_DumpTree(const ConfigDoc& doc)
{
    if (!ConfigShell().DevMode())
        return;
    // After the total comes one line for each tree entry: label, block id in hex and icon number,
    // with "root:" in front of root entries.
    wxString text = wxString::Format("total: %d\r\n", static_cast<int>(doc.TreeEntries().size()));
    for (const ConfigTreeEntry& e : doc.TreeEntries())
        text += (e.root ? "root:" : "") + wxString::Format("%s,%x,%d\r\n", e.label, e.blockId, e.icon);
    const wxString path = ConfigDump_Folder() + "/KavelConfigDocViewStruct.txt";
    if (!WriteDump("KavelConfigDocViewStruct.txt", text.ToStdString(wxConvUTF8)))
        Host().Message(wxString::Format("Could not open this file %s", path), "ConfigDoc::InitCat_pageTreeName() Error",
                       IHost::StyleOk | IHost::IconWarning);
}
