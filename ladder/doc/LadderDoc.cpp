/*
 * Holds the state of one open ladder project and runs its new, save, save-as and close flows,
 * leaving windows, dialogs and the recent-file list to the host. Closing starts in QuerySave, may
 * pass through Save or SaveAs, and ends in ClearContents, which closes the views before the data
 * they show is deleted. ClearContents leaves the symbol, memory and status tables null and the
 * model unset. A model must then be set before InitNew, which calls ResetModel to build fresh
 * containers. The walks and the context answers check their containers for null, because they can
 * be called between those two states.
 */
#include "ladder/doc/LadderDoc.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include "ladder/InstallPoints.h"
#include "ladder/doc/BlockPages.h"
#include "ladder/doc/CrossReference.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/files/ProjectFileNames.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/rungs/MemImageMonitor.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "ladder/model/project/ProjectClock.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungText.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "support/host/Host.h"

namespace {

// A cross reference that records nothing, for documents without views.
class CNullCrossReference : public ICrossReference
{
public:
    // ClearEntries and ClearUsage are not overridden because ICrossReference already gives them
    // empty bodies.
    void AddEntry(const CCrossRefEntry&) override {}
    void Detach() override {}
    void Update(bool) override {}
};

} // namespace

CLadderDoc::CLadderDoc(ILadderDocHost* host)
    : host_(host ? host : &SilentLadderDocHost()),
      param_(DefaultPlcParam()),
      blocks_(std::make_unique<CProgramBlocks>(this)),
      symbols_(std::make_unique<CSymbolTables>(this))
{
    // ClearContents and SetModified use crossRef_ without a null check, so a host that supplies no
    // cross reference gets the recording-nothing one.
    crossRef_ = host_->CreateCrossReference(*this);
    if (!crossRef_)
        crossRef_ = std::make_unique<CNullCrossReference>();
    // Installed last, so that questions arriving through LadderContext meet a document whose
    // blocks, symbol tables and cross reference are in place.
    InstallLadderContext(this);
}

CLadderDoc::~CLadderDoc()
{
    // Must come first: it still calls into crossRef_ and blocks_, which are released below.
    ClearContents();
    ReplaceMemImage(nullptr);
    crossRef_.reset();
    blocks_.reset();
    // The document stays the context while its parts are deleted, so they can still ask it. It
    // withdraws only its own registration, since a document constructed later may have taken its
    // place.
    if (&LadderContext() == this)
        InstallLadderContext(nullptr);
}

void CLadderDoc::ReplaceMemImage(std::unique_ptr<IPlcMemImage> image)
{
    // Readers of the current image never meet the one being deleted.
    if (CurrentMemImage() == memImage_.get())
        InstallCurrentMemImage(image.get());
    // The assignment deletes the previous image, so it has to follow the switch above.
    memImage_ = std::move(image);
}

// Flows.

bool CLadderDoc::QuerySave()
{
    if (!modified_)
        return true;
    wxString name;
    GetDisplayName(name);
    wxString caption = host_->AppDisplayName();
    if (caption.empty())
        caption = wxGetTranslation("Warning");
    const wxString format = wxGetTranslation(
        wxString::FromUTF8("Do you want to save changes to project %s?\n\t\t当前文档未保存，是否保存%s?"));
    // The format has two %s places, one per language, and both take the same name. A translation
    // has to keep both.
    const wxString text = wxString::Format(format, name, name);
    switch (Host().Message(text, caption, IHost::StyleYesNoCancel | IHost::IconQuestion)) {
    case IHost::No:
        // Dropping the changes clears the flag, so a second QuerySave in the same closing flow
        // does not ask again.
        SetModified(false);
        return true;
    case IHost::Yes:
        // A failed save, or a cancelled file selector inside it, returns false and so stops the
        // caller from closing.
        return Save();
    case IHost::Cancel:
        return false;
    default:
        return true;
    }
}

bool CLadderDoc::Close()
{
    if (!QuerySave())
        return false;
    Discard();
    return true;
}

bool CLadderDoc::Save()
{
    if (!modified_ && saved_)
        return true;
    bool renamed = false;
    bool result;
    // A path alone does not mean there is a file to write back to, because InitNew stores the
    // untitled name in path_. Without saved_ the user is asked for a name.
    if (!path_.empty() && saved_) {
        // The path written can differ from the stored one, for example when it has no extension.
        // It is then entered in the recent files below, once the write has succeeded.
        const wxString path = MakeSavePath(path_);
        renamed = path != path_;
        SetTitle(wxFileName(path).GetFullName());
        SetFileName(path);
        result = SaveFile(path);
    } else {
        result = SaveAs();
    }
    if (!result)
        return false;
    saved_ = true;
    if (renamed)
        host_->AddRecentFile(path_);
    return true;
}

bool CLadderDoc::SaveAs()
{
    wxString folder, name, ext;
    // The current path seeds the selector; without one, folder, name and extension stay empty.
    if (!path_.empty())
        wxFileName::SplitPath(path_, &folder, &name, &ext);
    const wxString chosen =
        host_->ChooseSaveFile(wxGetTranslation("Save as"), folder, name, ext, GetSaveFileFilter());
    if (chosen.empty())
        return false;
    // A name typed without an extension is saved as .devx, as Save does; the
    // selector asked about the name as typed, so the question is asked again
    // for the name saved to.
    wxString path = chosen;
    if (wxFileName(chosen).GetExt().empty()) {
        path = MakeSavePath(chosen);
        if (wxFileName::Exists(path) &&
            Host().Message(wxString::Format(wxGetTranslation("%s already exists.\nDo you want to replace it?"), path),
                           wxGetTranslation("Save as"), IHost::StyleYesNo | IHost::IconQuestion) != IHost::Yes)
            return false;
    } else if (ProjectFile_KindOf(chosen) == ProjectFileKind::Other) {
        Host().Message(
            wxString::Format(wxGetTranslation("Could not save %s: a project is saved as a .devx, .dev6 or .dev file."),
                             chosen),
            wxGetTranslation("file error"), IHost::StyleOk | IHost::IconWarning);
        return false;
    }
    // SetFileName and SetTitle run before the write, so the old values are kept for putting back
    // if it fails.
    const wxString oldPath = path_;
    const wxString oldTitle = title_;
    SetFileName(path);
    SetTitle(wxFileName(path).GetFullName());
    if (!SaveFile(path)) {
        // Nothing was written: the project keeps the name it had.
        SetFileName(oldPath);
        SetTitle(oldTitle);
        return false;
    }
    saved_ = true;
    host_->AddRecentFile(path);
    return true;
}

bool CLadderDoc::CloseProject()
{
    const bool result = QuerySave();
    if (result) {
        ClearContents();
        // Assigned directly because the frame title is refreshed once, by SetFileName at the end.
        modified_ = false;
        saved_ = false;
        open_ = false;
        locked_ = false;
        codeGenTarget_ = CodeGen::Default;
        // The closed project's name goes with it: the frame keeps the title of
        // no project while a file is read into the document, and after.
        title_.clear();
        // Empties the folder, base name and extension along with the path and refreshes the frame
        // title, so title_ and modified_ must be cleared before it.
        SetFileName(wxString());
    }
    return result;
}

bool CLadderDoc::InitNew()
{
    // The new project's record: created now, whatever the document held before.
    header_.Reset(ProjectClock_Now());
    const wxString name = MakeUntitledName();
    SetFileName(name);
    SetTitle(name);
    bool result = true;
    // Runs only when a model has been set. ClearContents unsets it, so SetPlcType has to come
    // after the clearing and before InitNew. Without a model only the header, names and flags
    // change, and the result is true.
    if (model_ < static_cast<uint32_t>(PlcModule_IdNotSet())) {
        ResetModel();
        // The memory and status tables exist only from ResetModel on; before it these pointers may
        // be null.
        memoryTables_->Reset();
        statusTables_->Reset();
        symbols_->Reset();
        result = blocks_->CreateDefaultBlocks();
        NotifyIoConfig(IoConfigCode::Opened);
    }
    open_ = true;
    locked_ = false;
    return result;
}

bool CLadderDoc::Discard()
{
    ClearContents();
    SetModified(false);
    saved_ = true;
    path_.clear();
    open_ = false;
    UpdateFrameTitle();
    return true;
}

bool CLadderDoc::GetDisplayName(wxString& name) const
{
    // Prefers the title to the path, the opposite of GetFrameTitle, so messages show a short name.
    // The result is true in every case.
    if (!title_.empty())
        name = title_;
    else if (!path_.empty())
        name = wxFileName(path_).GetFullName();
    else
        name = wxGetTranslation("unnamed");
    return true;
}

bool CLadderDoc::ClearContents()
{
    NotifyIoConfig(IoConfigCode::Cleared);
    if (host_->IsViewOpen(ViewKey::SysBlock))
        host_->DestroyViewPages(ViewKey::SysBlock);
    // Views go before the containers are released below, so no open page is left showing a deleted
    // table.
    for (const char* key : {ViewKey::Symbol, ViewKey::Status, ViewKey::Cross, ViewKey::Memory})
        if (host_->IsViewOpen(key))
            host_->CloseView(key);
    crossRef_->Detach();
    // The block container is emptied but kept, while the three table containers below become null
    // until ResetModel.
    if (blocks_)
        blocks_->RemoveAll();
    memoryTables_.reset();
    symbols_.reset();
    statusTables_.reset();
    host_->ReleaseConfigDoc();
    header_.Reset(ProjectClock_Now());
    param_ = DefaultPlcParam();
    compiled_ = false;
    // From here CurPlcType reports that there is no project model. The memory image, path and
    // title are not touched here.
    model_ = static_cast<uint32_t>(PlcModule_IdNotSet());
    open_ = false;
    host_->RefreshWorkspace();
    return true;
}

void CLadderDoc::ResetModel()
{
    // The new containers exist before the old ones go, so nothing that asks the
    // document during the deletes finds a freed list.
    auto oldBlocks = std::move(blocks_);
    blocks_ = std::make_unique<CProgramBlocks>(this);
    oldBlocks.reset();
    auto oldSymbols = std::move(symbols_);
    symbols_ = std::make_unique<CSymbolTables>(this);
    oldSymbols.reset();
    ReplaceMemImage(host_->CreateMemImage(static_cast<int>(model_)));
    // ReplaceMemImage switches the current image only if it was this document's own. This call
    // makes the new one current whichever was installed before.
    InstallCurrentMemImage(memImage_.get());
    memoryTables_ = std::make_unique<CMemoryTables>(this);
    statusTables_ = std::make_unique<CStatusTables>(this);
}

// Flags and names.

void CLadderDoc::SetModified(bool modified)
{
    modified_ = modified;
    // Clearing the flag leaves compiled_ and the cross reference as they are; only a change makes
    // them out of date.
    if (modified) {
        compiled_ = false;
        crossRef_->Update(false);
    }
    UpdateFrameTitle();
}

void CLadderDoc::SetViewMode(bool on)
{
    // Set before the blocks are told, so a page that asks IsMonitoring while handling the code
    // gets the new state.
    monitor_ = on;
    if (blocks_)
        blocks_->NotifyAll(on ? ViewCode::MonitorOn : ViewCode::MonitorOff);
}

wxString CLadderDoc::GetFrameTitle() const
{
    return (path_.empty() ? title_ : path_) + (modified_ ? "*" : "");
}

void CLadderDoc::UpdateFrameTitle()
{
    host_->SetFrameTitle(GetFrameTitle());
}

void CLadderDoc::SetTitle(const wxString& title)
{
    title_ = title;
    UpdateFrameTitle();
}

void CLadderDoc::SetFileName(const wxString& path)
{
    path_ = path;
    // On Windows, C:\plc\pump.devx gives the folder C:\plc\, the base name pump and the extension
    // devx without its dot.
    const wxFileName name(path);
    folder_ = name.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    baseName_ = name.GetName();
    extension_ = name.GetExt();
    UpdateFrameTitle();
}

bool CLadderDoc::SetTargetType(uint32_t model)
{
    if (memImage_)
        memImage_->SetPlcType(static_cast<int>(model));
    // Stored before the operands are parsed again, so that CurPlcType answers with the new model
    // during the parse. SetPlcType, by contrast, only stores the number.
    model_ = model;
    ReparseAllOperands();
    SetModified(true);
    return true;
}

void CLadderDoc::NotifyIoConfig(int code)
{
    host_->IoConfigRefresh(code);
}

// Walks.

void CLadderDoc::DeleteAllComments()
{
    if (!blocks_)
        return;
    for (CProgramBlock* b : blocks_->AllBlocks())
        b->DeleteComments();
    // Sent once after the loop, so views refresh when every block has lost its comments.
    blocks_->NotifyAll(ViewCode::TextsChanged);
    blocks_->SetModified(true);
}

void CLadderDoc::ReparseAllOperands()
{
    if (!blocks_)
        return;
    for (CProgramBlock* b : blocks_->AllBlocks())
        b->ReparseOperands();
    blocks_->NotifyAll(ViewCode::Refresh);
}

void CLadderDoc::ForAllBlocks(std::vector<CCrossRefEntry>& results, const wxString& text, int flag)
{
    if (!blocks_)
        return;
    for (const CProgramBlocks::List* list :
         {&blocks_->MainList(), &blocks_->SubroutineList(), &blocks_->InterruptList()})
        for (CProgramBlock* b : *list)
            if (CNetworkList* networks = b->GetNetworks())
                networks->VisitElements(results, text, flag);
}

void CLadderDoc::ForEachBlockCollect()
{
    if (!blocks_)
        return;
    // One monitor over the document's image serves the whole pass; blocks without a network list
    // are skipped.
    CMemImageMonitor monitor(memImage_.get());
    for (CProgramBlock* b : blocks_->AllBlocks())
        if (CNetworkList* networks = b->GetNetworks())
            networks->EvaluatePowerFlow(&monitor);
}

void CLadderDoc::ResolveAll()
{
    if (blocks_)
        blocks_->UpdateSymbolRows();
    if (symbols_)
        symbols_->AfterLoad();
}

// ILadderContext and ISymbolTablesHost.

int CLadderDoc::CurPlcType() const
{
    // Translates the document's own "not set" value into the one the ladder model expects; other
    // ids pass through unchanged.
    if (model_ == static_cast<uint32_t>(PlcModule_IdNotSet()))
        return LadderContext_NoProjectModel;
    return static_cast<int>(model_);
}

bool CLadderDoc::HasSubroutine(uint32_t number) const
{
    // False also when there is no block container.
    return blocks_ && blocks_->FindSubroutine(number);
}

void CLadderDoc::RecountAllSymbolUse()
{
    if (blocks_)
        blocks_->UpdateSymbolRows();
}

void CLadderDoc::NotifyAllBlocks(int code)
{
    if (blocks_)
        blocks_->NotifyAll(code);
}

std::vector<std::pair<wxString, wxString>> CLadderDoc::ProgramBlockNames() const
{
    std::vector<std::pair<wxString, wxString>> names;
    // Each pair holds the block's name first and its short name second; without blocks the list is
    // empty.
    if (blocks_)
        for (const CProgramBlock* b : blocks_->AllBlocks())
            names.emplace_back(b->GetName(), b->GetShortName());
    return names;
}

void CLadderDoc::ShowSymbolTablePage(CSymbolTable& table, bool activate)
{
    host_->ShowSymbolTablePage(table, activate);
}

void CLadderDoc::CloseSymbolTablePage(CSymbolTable& table)
{
    host_->CloseSymbolTablePage(table);
}

void CLadderDoc::EnsureSymbolView()
{
    host_->OpenView(ViewKey::Symbol);
}

void CLadderDoc::CloseSymbolView()
{
    CloseTableView(ViewKey::Symbol);
}

void CLadderDoc::EnsureTableView(const wxString& key)
{
    host_->OpenView(key);
}

void CLadderDoc::CloseTableView(const wxString& key)
{
    // Closing a view that is not open does nothing, so callers need not check first.
    if (host_->IsViewOpen(key))
        host_->CloseView(key);
}

void CLadderDoc::ShowTablePage(CMemoryTable& table, bool activate)
{
    host_->ShowTablePage(table, activate);
}

void CLadderDoc::ShowTablePage(CStatusTable& table, bool activate)
{
    host_->ShowTablePage(table, activate);
}

bool CLadderDoc::AskMemoryRange(MemoryRange& range)
{
    // Passes the stored model id as it is, not the translated value CurPlcType gives when no model
    // is set.
    return host_->AskMemoryRange(static_cast<int>(GetPlcType()), range);
}

void CLadderDoc::RetitleTable(CMemoryTable& table)
{
    host_->RetitleMemoryTable(table);
}
