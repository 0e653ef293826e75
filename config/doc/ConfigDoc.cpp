/*
 * Keeps the single configuration document and moves its values between files, project blocks and
 * the process-wide live image. Loading checks the header, loads the device model, fills the live
 * image and then builds the category pages and the workspace tree; the model has to come first
 * because both are made from its block lists. Saving goes the other way, from the live image
 * through CfgFile_Write. The document owns its pages, so a rebuild or its deletion ends the life
 * of every page pointer handed out earlier.
 */
#include "config/doc/ConfigDoc.h"

#include <cstring>
#include <utility>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "config/InstallPoints.h"
#include "config/doc/CfgFile.h"
#include "config/doc/ConfigImport.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/catalogue/DocCatPage.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/DevSeries.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/ModelLoader.h"
#include "ladder/compiler/RetentiveRanges.h"
#include "support/file/SafeFile.h"
#include "support/host/Host.h"
#include "support/pack/LadderBlock.h"
#include "support/time/Clock.h"
#include "support/bytes/ByteIO.h"

const char* const DevParam_DefaultSmtpHost = "smtp.example.com";
const char* const DevParam_DefaultAccount = "controller@example.com";
const char* const DevParam_DefaultSender = "controller@example.com";
const char* const DevParam_DefaultFooter =
    "Sent by a Kavel controller\nThis is an automatic message\nPlease do not reply to it\nKavelStudio\n";

namespace {

ConfigDoc* g_doc = nullptr;
int g_newCounter = 1;
int g_uploadCounter = 1;
ConfigSaveChooser g_saveChooser;

void Fill(uint8_t* at, size_t count, const std::vector<uint8_t>& entry)
{
    for (size_t i = 0; i < count; ++i)
        std::memcpy(at + i * entry.size(), entry.data(), entry.size());
}

// Copies no terminating zero; the text ends properly only because the caller has cleared the image
// first.
void PutBytes(uint8_t* at, const char* text)
{
    std::memcpy(at, text, std::strlen(text));
}

// The title's file-name part.
wxString FilePart(const wxString& title)
{
    return wxFileName(title).GetFullName();
}

// Loads the model of a type; a type without a model is told to the user once.
// An installed model that cannot be used is told by the loader, with its file
// and what is wrong with it.
void LoadModelOrTell(const wxString& type)
{
    // An empty type leaves the model loaded before in place, without a message.
    if (type.empty())
        return;
    if (!cfgMachine_ModelPath(type).empty()) {
        cfgMachine_LoadModel(type);
        return;
    }
    Host().Message(wxString::Format(_("No device model is installed for the type %s: the configuration is read, and "
                                      "the pages and limits of the device model loaded before stay."),
                                    type),
                   _("config file error"), IHost::StyleOk | IHost::IconWarning);
}

void VersionBox(int32_t version)
{
    Host().Message(wxString::Format(_("App support file version %d, this file version is %d"), CfgHeader_Version,
                                    version),
                   _("App version is too low!"), IHost::StyleOk | IHost::IconWarning);
}

} // namespace

// ---- free functions -------------------------------------------------------------------

ConfigDoc* ConfigDoc_Create(const wxString& plcType)
{
    // g_doc is assigned only after the constructor returns, so code called during construction
    // still gets null from ConfigDoc_Get.
    if (!g_doc)
        g_doc = new ConfigDoc(plcType);
    return g_doc;
}

ConfigDoc* ConfigDoc_Get()
{
    return g_doc;
}

wxString ConfigDoc_GetTitle()
{
    return g_doc ? g_doc->GetTitle() : wxString();
}

void ConfigDoc_Release()
{
    if (g_doc)
        g_doc->Destroy();
}

void ConfigDoc_ResetTitleCounters()
{
    g_newCounter = 1;
    g_uploadCounter = 1;
}

ConfigSaveChooser InstallConfigSaveChooser(ConfigSaveChooser chooser)
{
    // Gives back the chooser installed before, so a caller can restore it later.
    return std::exchange(g_saveChooser, std::move(chooser));
}

void DevParam_SetDefaults(uint8_t* image)
{
    // Must come first: the texts below rely on these zeros for their terminators, and fields not
    // named below default to 0.
    std::memset(image, 0, DevParam_ImageBytes);
    const uint8_t mcu[6] = {0x05, 0xC8, 0x0C, 0x00, 0x00, 0x00};
    std::memcpy(image, mcu, sizeof mcu);
    const uint8_t retentive[10] = {0x00, 0x9C, 0x00, 0x64, 0x00, 0x03, 0x14, 0x00, 0x0C, 0x00};
    std::memcpy(image + 6, retentive, sizeof retentive);
    // 256 entries of 6 bytes fill the 1536-byte region at 0x19E exactly; likewise 8 by 6 fills the
    // 48 bytes at 0x2814 and 64 by 10 the 640 bytes at 0x2844.
    Fill(image + 0x19E, 256, {0xFF, 0, 0, 0, 0, 0});
    Fill(image + 0x79E, 16, {0xFF, 0, 0, 0});
    image[0x27DE] = 1;
    PutBytes(image + 0x27DE + 22, "Kavel");
    PutBytes(image + 0x27DE + 38, "Dolmar");
    Fill(image + 0x2814, 8, {0x02, 0x43, 0x01, 0, 0, 0});
    Fill(image + 0x2844, 64, {0x06, 0x00, 0x03, 0x00, 0xF6, 0x01, 0, 0, 0, 0});
    // E-mail: host, port 25, account and sender; no password (the user gives one).
    uint8_t* mail = image + 0x2AC4;
    // The copies are not length-checked. Counting the terminator, the host has 32 bytes before the
    // port, the account 48 (34 to 81) and the sender 32 before the footer at 0x2B36.
    PutBytes(mail, DevParam_DefaultSmtpHost);
    // Only the low byte of the port is set; byte 33 stays 0 from the clearing.
    mail[32] = 25;
    PutBytes(mail + 34, DevParam_DefaultAccount);
    PutBytes(mail + 82, DevParam_DefaultSender);
    PutBytes(image + 0x2B36, DevParam_DefaultFooter);
    uint8_t* soe = image + 0x3370;
    Put32LE(soe + 12, 1);
    Put32LE(soe + 16, 31);
    Put32LE(soe + 24, 50000);
    Put32LE(soe + 92, 1000);
}

void DevTime_ToStr(wxString& out, const uint8_t r[6])
{
    // The first byte is the year within the century: 24, 3, 5, 7, 8, 9 gives "2024-03-05
    // 07:08:09".
    out = wxString::Format("20%.2d-%.2d-%.2d %.2d:%.2d:%.2d", r[0], r[1], r[2], r[3], r[4], r[5]);
}

int DevTime_FromPc(uint8_t* b)
{
    const wxDateTime now = Clock_DateTime();
    const wxDateTime::Tm t = now.GetTm();
    const unsigned ms = t.msec;
    b[0] = 1;
    // Yields the years since 2000, because 2000 + 48 is a multiple of 256: 2024 is 0x7E8, its low
    // byte 232 plus 48 is 280, and the cast to a byte leaves 24.
    b[1] = static_cast<uint8_t>((t.year & 0xFF) + 48);
    // wxDateTime counts months from 0, the record from 1.
    b[2] = static_cast<uint8_t>(t.mon + 1);
    b[3] = static_cast<uint8_t>(t.mday);
    b[4] = static_cast<uint8_t>(t.hour);
    b[5] = static_cast<uint8_t>(t.min);
    b[6] = static_cast<uint8_t>(t.sec);
    // Milliseconds go high byte first, unlike the little-endian words of the image: 999 is stored
    // as 0x03, 0xE7.
    b[7] = static_cast<uint8_t>(ms >> 8);
    b[8] = static_cast<uint8_t>(ms);
    return 9;
}

// ---- the document ------------------------------------------------------------------

ConfigDoc::ConfigDoc(const wxString& plcType) : plcType_(plcType)
{
    InstallDevTimeSource(DevTime_FromPc);
    DevParam_SetDefaults(DevParam_LiveImage());
    // Without a type the document has default values but no pages, and OnNewDocument and
    // OnUploadDocument refuse until Open or LoadImage brings a type.
    if (plcType.empty())
        return;
    DevParam_SetDefaults(DevParam_LiveImage());
    LoadModelOrTell(plcType);
    BuildPages();
    // Says that a type was given, not that its model is installed; LoadModelOrTell only tells the
    // user when it is not.
    hasModel_ = 1;
}

ConfigDoc::~ConfigDoc()
{
    pages_.clear();
    // The comparison keeps the deletion of some other document from clearing the singleton.
    if (g_doc == this)
        g_doc = nullptr;
}

// The document must have been created with new, and neither it nor its pages may be used after the
// call.
bool ConfigDoc::Destroy()
{
    if (g_doc == this)
        g_doc = nullptr;
    delete this;
    return true;
}

bool ConfigDoc::Save()
{
    return fileName_.empty() ? SaveAs() : WriteFile(fileName_);
}

bool ConfigDoc::SaveAs()
{
    if (!g_saveChooser)
        return false;
    wxString path = g_saveChooser(_("Save as"), FilePart(title_), "cfg", "*.cfg");
    if (path.empty())
        return false;
    // Only a name without an extension gets one: "plant" becomes "plant.cfg", while "plant.txt"
    // stays.
    if (wxFileName(path).GetExt().empty())
        path += ".cfg";
    return WriteFile(path);
}

bool ConfigDoc::OnNewDocument()
{
    if (!hasModel_)
        return false;
    // Works on the live image from byte 6, where the defaults put their ten retentive bytes.
    compile_RetentiveRanges(DevParam_LiveImage() + 6, nullptr);
    // With no file name, the next Save goes through SaveAs instead of overwriting the file used
    // before.
    fileName_.clear();
    title_ = wxString::Format("NewProject%d", g_newCounter++);
    return true;
}

bool ConfigDoc::OnUploadDocument()
{
    if (!hasModel_)
        return false;
    fileName_.clear();
    title_ = wxString::Format("UploadProject%d", g_uploadCounter++);
    return true;
}

bool ConfigDoc::DetachViews()
{
    // The pages drop their view pointers but stay alive, so RefreshViews then passes over them.
    for (auto& p : pages_)
        p->SetView(nullptr);
    return true;
}

bool ConfigDoc::WriteFile(const wxString& path)
{
    // Also refills the shared header buffer with the current version and this document's type.
    const std::string bytes = CfgFile_Write(plcType_, DevParam_LiveImage());
    // A new file is private (a configuration can hold device secrets); an old one keeps its mode.
    const int mode = wxFileName::FileExists(path) ? 0644 : 0600;
    wxString why;
    if (!SafeFile_Write(path, bytes, mode, &why)) {
        wxLogInfo("%s: %s", path, why);
        Host().Message(_("Could not open this file for saving."), path, IHost::StyleOk | IHost::IconWarning);
        return false;
    }
    // Name, title and modified flag change only after a successful write, so a failed save still
    // counts as unsaved.
    fileName_ = path;
    title_ = path;
    modified_ = false;
    return true;
}

bool ConfigDoc::Open(const wxString& path)
{
    std::string file;
    if (!SafeFile_Read(path, file)) {
        Host().Message(_("Could not open this file for reading."), path, IHost::StyleOk | IHost::IconWarning);
        return false;
    }
    // The document, model and live image are untouched until the header is accepted; a refused
    // file leaves the open configuration as it was.
    const uint8_t* header = reinterpret_cast<const uint8_t*>(file.data());
    const CfgHeaderCheck check = CfgHeader_Read(header, file.size());
    if (check != CfgHeaderCheck::Ok) {
        if (check == CfgHeaderCheck::TooNew)
            VersionBox(CfgHeader_VersionOf(header));
        Host().Message(_("Could not open this file, this file type is not match!"), path,
                       IHost::StyleOk | IHost::IconWarning);
        return false;
    }
    const wxString type = CfgHeader_TypeOf(header);
    LoadModelOrTell(type);
    // Copies by the regions of the file's own version, and has to precede BuildPages so that new
    // pages find the loaded values.
    const size_t missing = CfgFile_ReadRegions(file, DevParam_LiveImage());
    if (missing)
        wxLogWarning("%s is %d bytes shorter than its version %d needs; those bytes keep their previous content", path,
                     static_cast<int>(missing), static_cast<int>(CfgHeader_VersionOf(header)));
    BuildPages();
    plcType_ = type;
    if (!type.empty()) {
        hasModel_ = 1;
        // Keeps the reserved header bytes of the file: CfgHeader_Fill does not write them, so the
        // next save carries them on.
        std::memcpy(CfgHeader_Buffer().bytes, header, CfgHeader_Bytes);
    }
    fileName_ = path;
    title_ = path;
    return true;
}

bool ConfigDoc::CloseQuery()
{
    if (modified_) {
        const int answer =
            Host().Message(wxString::Format(_("The file has modify. save file?\n%s"), FilePart(title_)), _("Confirm"),
                           IHost::StyleYesNoCancel | IHost::IconWarning);
        if (answer == IHost::Cancel)
            return false;
        // A failed or cancelled save stops the closing; the answer No goes on and drops the
        // changes.
        if (answer == IHost::Yes && !Save())
            return false;
    }
    DetachViews();
    // Deletes this object, so after a true result the caller must not touch the document.
    Destroy();
    return true;
}

DocCat_page* ConfigDoc::FindPage(uint32_t blockId) const
{
    for (const auto& p : pages_)
        if (p->m_BlockId == blockId)
            return p.get();
    return nullptr;
}

DocCat_page* ConfigDoc::FindPageByName(const wxString& name) const
{
    // The first match wins. Names are translated, so a lookup that must work in any language
    // should use the block id.
    for (const auto& p : pages_)
        if (p->m_Name == name)
            return p.get();
    return nullptr;
}

void ConfigDoc::SetPageName(uint32_t blockId, const wxString& name)
{
    // An unknown id is ignored. The tree holds its own copy of the label, which stays unchanged
    // until InitCat_pageTreeName runs again.
    if (DocCat_page* p = FindPage(blockId))
        p->m_Name = name;
}

void ConfigDoc::SaveRef()
{
    // The reference image is complete before the pages are told, so OnSaveRef can already read it.
    std::memcpy(DevParam_RefImage(), DevParam_LiveImage(), DevParam_ImageBytes);
    for (auto& p : pages_)
        p->OnSaveRef();
}

void ConfigDoc::RefreshViews(int)
{
    for (auto& p : pages_)
        if (p->m_pView)
            p->m_pView->LoadFromDoc();
}

void ConfigDoc::BuildPages()
{
    // Destroys the old pages; pointers from FindPage or TagList_GetCurrent must be fetched again
    // afterwards.
    pages_.clear();
    for (int category = 1; category <= 10; ++category) {
        CatBlockList list;
        cfgMachine_CatBlocksAll(category, list);
        for (int sub = 0; sub < 15; ++sub) {
            const CatBlockEntry& row = list.entries[sub];
            const int count = ModelCount::Bounded(row.count, 256);
            // A zero count or an unregistered block gives null, and the loop below then makes no
            // page.
            const DocCatRegistry* r = count ? DocCatRegistry_Find(static_cast<int32_t>(row.blockId)) : nullptr;
            for (int i = 0; r && i < count; ++i) {
                // The instance number is merged into the low bits of the id: base 0x20300 with a
                // count of 3 gives 0x20300, 0x20301 and 0x20302. The base must have those bits
                // clear, or ids would collide.
                std::unique_ptr<DocCat_page> page(r->factory(nullptr, row.blockId | static_cast<uint32_t>(i), r->kind));
                if (!page)
                    continue;
                page->MakeName(count > 1);
                pages_.push_back(std::move(page));
            }
        }
    }
    ConfigDoc_DumpStruct(*this);
    InitCat_pageTreeName();
}

bool ConfigDoc::DumpPages(wxString& text) const
{
    for (const auto& p : pages_)
        p->DumpLine(text);
    return true;
}

void ConfigDoc::InitCat_pageTreeName()
{
    std::vector<ConfigTreeEntry> tree;
    for (int category = 1; category <= 10; ++category) {
        CatBlockList list;
        // Asks for cfgMachine_CatBlocks where BuildPages asks for cfgMachine_CatBlocksAll, so the
        // tree is not derived from pages_ and need not match it.
        cfgMachine_CatBlocks(category, list);
        std::vector<ConfigTreeEntry> entries;
        for (const CatBlockEntry& row : list.entries) {
            const int count = ModelCount::Bounded(row.count, 256);
            const DocCatRegistry* r = count ? DocCatRegistry_Find(static_cast<int32_t>(row.blockId)) : nullptr;
            for (int i = 0; r && i < count; ++i) {
                // A throwaway page, made only to obtain the name and id; it is gone at the end of
                // the pass, and the entry keeps copies.
                std::unique_ptr<DocCat_page> page(r->factory(nullptr, row.blockId | static_cast<uint32_t>(i), r->kind));
                if (!page)
                    continue;
                page->MakeName(count > 1);
                entries.push_back({false, page->m_Name, page->m_BlockId, r->icon});
            }
        }
        // A category without pages gets no root either.
        if (entries.empty())
            continue;
        // The names are indexed from 0 and the icons from 1. Category 3 takes name 2, icon 3 and
        // the id 0x30000.
        tree.push_back({true, wxGetTranslation(DocCat_CatNames[category - 1]), static_cast<uint32_t>(category) << 16,
                        DocCat_CatIcons[category]});
        tree.insert(tree.end(), entries.begin(), entries.end());
    }
    // The new tree is built aside and swapped in whole, so the old entries stay readable until
    // then.
    tree_.swap(tree);
    ConfigDoc_DumpTree(*this);
}

bool ConfigDoc::LoadImage(const void* block, size_t length)
{
    std::string plain;
    if (!UnpackCfgBlock(block, length, plain))
        return false;
    const size_t head = std::min(plain.size(), CfgHeader_Bytes);
    std::memcpy(CfgHeader_Buffer().bytes, plain.data(), head);
    // A block too short for a header counts as success but leaves type, pages and live image
    // alone.
    if (plain.size() < CfgHeader_Bytes)
        return true;
    const uint8_t* header = CfgHeader_Buffer().bytes;
    const CfgHeaderCheck check = CfgHeader_Read(header, CfgHeader_Bytes);
    if (check == CfgHeaderCheck::TooNew)
        VersionBox(CfgHeader_VersionOf(header));
    if (check != CfgHeaderCheck::Ok)
        return false;
    const wxString type = CfgHeader_TypeOf(header);
    LoadModelOrTell(type);
    // Copied as one piece from image byte 0, not by regions as in Open. Bytes past the image size
    // are dropped, and a shorter block leaves the tail of the image as it was.
    const size_t image = std::min(plain.size() - CfgHeader_Bytes, DevParam_ImageBytes);
    std::memcpy(DevParam_LiveImage(), plain.data() + CfgHeader_Bytes, image);
    BuildPages();
    plcType_ = type;
    if (!type.empty())
        hasModel_ = 1;
    // A block has no file of its own, so the next Save has to ask for a name.
    fileName_.clear();
    title_.clear();
    return true;
}

bool ConfigDoc::MakeDeviceImage(std::string& block)
{
    // Packs the same bytes a saved file would hold, header included, which is the form LoadImage
    // unpacks.
    const std::string bytes = CfgFile_Write(plcType_, DevParam_LiveImage());
    return PackCfgBlock(bytes.data(), bytes.size(), 0, block);
}

CTagList* TagList_GetCurrent()
{
    ConfigDoc* doc = ConfigDoc_Get();
    if (!doc)
        return nullptr;
    // By its block: the page's name is translated.
    auto* tags = dynamic_cast<DocCat_tags*>(doc->FindPage(DevBlk::TagBlock));
    // Null also when the model has no tags page, since the cast of a null page is null. The page
    // holds the list pointer, so ask again after BuildPages.
    return tags ? tags->m_pTagList : nullptr;
}
