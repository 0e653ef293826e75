// The configuration document: the one open device configuration. The values
// live in the parameter image; the document holds the device model's type,
// file name, title, modified flag, the category pages of the model and the
// entries of the workspace tree. At most one exists at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/datetime.h>
#include <wx/string.h>

#include "ladder/model/project/ConfigDocInfo.h"

class CTagList;
class DocCat_page;

// One entry of the workspace tree: a category root or a page.
struct ConfigTreeEntry {
    bool root = false;
    wxString label;       // translated category title, or the page's name
    uint32_t blockId = 0; // category << 16 for a root
    int icon = 0;         // index in the configuration-page image set
};

class ConfigDoc
{
public:
    explicit ConfigDoc(const wxString& plcType);
    virtual ~ConfigDoc();
    ConfigDoc(const ConfigDoc&) = delete;
    ConfigDoc& operator=(const ConfigDoc&) = delete;

    // Forgets the singleton and deletes the document.
    virtual bool Destroy();
    virtual bool Save();
    virtual bool SaveAs();
    virtual bool OnNewDocument();
    virtual bool Open(const wxString& path);
    virtual bool OnUploadDocument();
    virtual bool DetachViews();
    virtual bool WriteFile(const wxString& path);
    // False only when the user cancels or a wanted save does not happen.
    virtual bool CloseQuery();

    DocCat_page* FindPage(uint32_t blockId) const;
    DocCat_page* FindPageByCode(uint32_t blockId) const { return FindPage(blockId); }
    DocCat_page* FindPageByName(const wxString& name) const;
    void SetPageName(uint32_t blockId, const wxString& name);
    void SetModified(bool modified) { modified_ = modified; }
    bool IsModified() const { return modified_; }
    void SetTitle(const wxString& title) { title_ = title; }
    const wxString& GetTitle() const { return title_; }
    const wxString& GetFileName() const { return fileName_; }
    const wxString& PlcType() const { return plcType_; }
    bool HasModel() const { return hasModel_ != 0; }

    // Appends the structure line of every category page.
    bool DumpPages(wxString& text) const;
    void SaveRef();
    void RefreshViews(int unused = 0);
    void BuildPages();
    void InitCat_pageTreeName();

    // The compressed configuration block of project files.
    bool LoadImage(const void* block, size_t length);
    bool MakeDeviceImage(std::string& block);

    const std::vector<std::unique_ptr<DocCat_page>>& Pages() const { return pages_; }
    const std::vector<ConfigTreeEntry>& TreeEntries() const { return tree_; }

private:
    void TakeModel(const wxString& type);

    std::vector<ConfigTreeEntry> tree_;
    int32_t hasModel_ = 0;
    wxString fileName_;
    wxString title_;
    wxString plcType_;
    bool modified_ = false;
    std::vector<std::unique_ptr<DocCat_page>> pages_;
};

// The document, created for `plcType` when none exists (the type is ignored otherwise).
ConfigDoc* ConfigDoc_Create(const wxString& plcType);
ConfigDoc* ConfigDoc_Get();
// ConfigDoc_PlcTypeName, the document's type, is the ladder model's question
// (ladder/model/project/ConfigDocInfo.h); ConfigDoc_InstallServices answers it.
wxString ConfigDoc_GetTitle();
// Deletes the document when there is one.
void ConfigDoc_Release();
// The tag list of the document's category page of the tags block, or null.
CTagList* TagList_GetCurrent();
// The "NewProject%d" and "UploadProject%d" counters back to 1 (tests).
void ConfigDoc_ResetTitleCounters();

// Asks for the file to save to (message, default name, default extension,
// wildcard); empty when cancelled. The GUI installs the file dialog; without
// one SaveAs is cancelled.
using ConfigSaveChooser = std::function<wxString(const wxString& message, const wxString& name,
                                                 const wxString& extension, const wxString& wildcard)>;
// Installed with InstallConfigSaveChooser (config/InstallPoints.h).

// Factory defaults into a 48,704-byte parameter image.
void DevParam_SetDefaults(uint8_t* image);
// The texts the defaults put into the e-mail blocks.
extern const char* const DevParam_DefaultSmtpHost;
extern const char* const DevParam_DefaultAccount;
extern const char* const DevParam_DefaultSender;
extern const char* const DevParam_DefaultFooter;

// "20yy-mm-dd hh:mm:ss" of a 6-byte device time record.
void DevTime_ToStr(wxString& out, const uint8_t record[6]);
// The PC's local time as the 9-byte record the device takes; answers 9.
int DevTime_FromPc(uint8_t* buffer);
