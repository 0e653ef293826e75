// The document's project files: opening, saving, importing and exporting .devx,
// .dev6 and .dev files, and the packed forms of the project.
#include "ladder/doc/LadderDoc.h"

#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>

#include "ladder/doc/CrossReference.h"
#include "ladder/doc/files/DevForm.h"
#include "ladder/doc/files/DevxFile.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/BlockPages.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/ProjectConfig.h"
#include "ladder/doc/files/ProjectFileNames.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/project/ProjectClock.h"
#include "support/bytes/ByteIO.h"
#include "support/file/SafeFile.h"
#include "support/host/Host.h"
#include "support/pack/LadderBlock.h"

namespace {

const char* const kDevFilter = "Rungbench(*.dev)|*.dev";

// The format stays untranslated until here, because callers only mark it with wxTRANSLATE. It must
// hold exactly one %s, which the path fills.
void FileError(const char* format, const wxString& path)
{
    Host().Message(wxString::Format(wxGetTranslation(format), path), wxGetTranslation("file error"),
                   IHost::StyleOk | IHost::IconWarning);
}

bool ReadWhole(const wxString& path, std::string& bytes)
{
    if (SafeFile_Read(path, bytes))
        return true;
    FileError(wxTRANSLATE("Could not open %s."), path);
    return false;
}

bool WriteWhole(const wxString& path, const std::string& bytes)
{
    if (SafeFile_Write(path, bytes))
        return true;
    FileError(wxTRANSLATE("Could not save %s."), path);
    return false;
}

// Whether a file that did not read is a project file all the same (its
// header names one): then it is damaged, else it is no project.
bool LooksLikeProject(const std::string& bytes, bool devxByName)
{
    if (Devx_IsDevx(bytes.data(), bytes.size(), !devxByName))
        return true;
    // Bytes under a .devx name are never tried as a packed form, matching OpenFile, which reads
    // them as sections only. The size test keeps the four-byte read below inside the buffer.
    if (devxByName || bytes.size() < 4)
        return false;
    const uint32_t first = Get32LE(bytes.data());
    return first == LadderBlockHeader::kLadderVersion || first == DevForm_Version;
}

} // namespace

// Reading.

bool CLadderDoc::ReadProjectBytes(const std::string& bytes)
{
    // The first four bytes, little-endian, choose the form, so anything shorter is refused before
    // they are read. This method neither clears the document nor sets its state flags; OpenFile
    // and LoadKeepViews do that around it.
    if (bytes.size() < 4)
        return false;
    std::string plain;
    switch (Get32LE(bytes.data())) {
    case LadderBlockHeader::kLadderVersion: {
        if (!UnpackLadderBlock(bytes.data(), bytes.size(), plain))
            return false;
        // The reader works on the unpacked bytes, so plain is declared outside the switch and
        // outlives it.
        ByteReader in(plain.data(), plain.size());
        return ReadStreamV6(in);
    }
    case DevForm_Version: {
        if (!UnpackDevBuffer(bytes.data(), bytes.size(), plain))
            return false;
        ByteReader in(plain.data(), plain.size());
        return ReadStreamV5(in);
    }
    default:
        return false;
    }
}

// The project is read straight into this document. On failure the user gets a message and a new
// project, because a failed read can leave part of the file's content behind.
bool CLadderDoc::OpenFile(const wxString& path)
{
    const bool devxByName = ProjectFile_KindOf(path) == ProjectFileKind::Devx;
    std::string bytes;
    if (!ReadWhole(path, bytes)) {
        // A .devx file that cannot be opened still gets a new project.
        if (devxByName)
            host_->NewProject();
        return false;
    }
    bool result;
    // A .devx file under another name is still told by its header.
    if (devxByName || Devx_IsDevx(bytes.data(), bytes.size(), true)) {
        // ReadDevxBytes sets the state flags and sends the Opened notice itself, so only the other
        // branch does so here.
        result = ReadDevxBytes(bytes);
    } else {
        result = ReadProjectBytes(bytes);
        if (result) {
            SetModified(false);
            saved_ = true;
            compiled_ = false;
            NotifyIoConfig(IoConfigCode::Opened);
            open_ = true;
        }
    }
    // The name and title change only after a successful read, so a file that failed never becomes
    // the save target.
    if (result) {
        SetFileName(path);
        SetTitle(wxFileName(path).GetFullName());
        // A project without a configuration gets an empty one at once, as its
        // save would make it, so its compile finds one.
        if (!ProjectConfig_Get())
            ProjectConfig_Create();
        return true;
    }
    ReportUnreadable(path, LooksLikeProject(bytes, devxByName));
    host_->NewProject();
    return false;
}

void CLadderDoc::ReportUnreadable(const wxString& path, bool damaged)
{
    const wxString text = damaged ? wxGetTranslation("Could not read %s: the project file is damaged.")
                                  : wxGetTranslation("Could not read %s: it is not a project file.");
    Host().Message(wxString::Format(text, path), wxGetTranslation("file error"), IHost::StyleOk | IHost::IconWarning);
}

// Unlike OpenFile, this reports only a file that cannot be opened. Bad content just returns false,
// and no new project is started.
bool CLadderDoc::ReadDevx(const wxString& path)
{
    std::string bytes;
    if (!ReadWhole(path, bytes))
        return false;
    if (!ReadDevxBytes(bytes))
        return false;
    SetFileName(path);
    SetTitle(wxFileName(path).GetFullName());
    return true;
}

bool CLadderDoc::ReadDevxBytes(const std::string& bytes)
{
    std::vector<DevxSectionRef> sections;
    if (!Devx_ReadSections(bytes.data(), bytes.size(), sections))
        return false;
    // Sections are applied in file order as they are met. If the configuration loads and the
    // ladder section then fails, the result is false but the new configuration stays, so the
    // caller must deal with a half-read document.
    for (const DevxSectionRef& s : sections) {
        const char* data = bytes.data() + s.offset;
        if (s.type == DevxSection::Config) {
            IProjectConfig* config = ProjectConfig_Create();
            if (!config || !config->LoadImage(data, s.length))
                return false;
        } else if (s.type == DevxSection::Ladder) {
            std::string plain;
            if (!UnpackLadderBlock(data, s.length, plain))
                return false;
            ByteReader in(plain.data(), plain.size());
            if (!ReadStreamV6(in))
                return false;
            open_ = true;
        }
    }
    // With no ladder program open there is no stream to name the controller model, so it is looked
    // up from the configuration's core name.
    if (!open_)
        if (IProjectConfig* config = ProjectConfig_Get())
            model_ = static_cast<uint32_t>(PlcModule_FindIdByName(config->PlcCoreName()));
    SetModified(false);
    saved_ = true;
    compiled_ = false;
    NotifyIoConfig(IoConfigCode::Opened);
    return true;
}

// Writing.

bool CLadderDoc::PackV6(std::string& out)
{
    out.clear();
    ByteWriter stream;
    // The whole stream is written to memory before it is wrapped, and a failed stream skips the
    // packing. ReadProjectBytes undoes the two steps in reverse order.
    return WriteStreamV6(stream) && PackBlockV6(stream.buffer().data(), stream.size(), out);
}

bool CLadderDoc::PackV5(std::string& out)
{
    out.clear();
    ByteWriter stream;
    return WriteStreamV5(stream) && PackDevBuffer(stream.buffer().data(), stream.size(), out);
}

// The file is assembled in memory, configuration first and ladder second, and written in one go at
// the end. An earlier failure therefore returns before the target path is touched.
bool CLadderDoc::WriteDevx(const wxString& path)
{
    DevxWriter file;
    // A project opened from a .dev or .dev6 file gets a configuration here.
    IProjectConfig* config = ProjectConfig_Create();
    std::string block;
    if (!config || !config->MakeDeviceImage(block)) {
        FileError(wxTRANSLATE("Could not save %s."), path);
        return false;
    }
    if (!block.empty())
        file.Add(DevxSection::Config, block);
    // Without an open program or a model below the not-set id, the file carries no ladder section.
    // ReadDevxBytes accepts such a file and takes the model from the configuration.
    if (open_ && model_ < static_cast<uint32_t>(PlcModule_IdNotSet())) {
        if (!PackV6(block) || !file.Add(DevxSection::Ladder, block)) {
            FileError(wxTRANSLATE("Could not save %s."), path);
            return false;
        }
    }
    return WriteWhole(path, file.Bytes());
}

bool CLadderDoc::SaveFile(const wxString& path)
{
    bool result = false;
    std::string bytes;
    switch (ProjectFile_KindOf(path)) {
    case ProjectFileKind::Devx:
        // WriteDevx shows its own error message, as WriteWhole does below, so a false result needs
        // none here.
        result = WriteDevx(path);
        break;
    case ProjectFileKind::Dev6:
    case ProjectFileKind::Dev: {
        const bool packed = ProjectFile_KindOf(path) == ProjectFileKind::Dev6 ? PackV6(bytes) : PackV5(bytes);
        if (!packed)
            FileError(wxTRANSLATE("Could not save %s."), path);
        else
            result = WriteWhole(path, bytes);
        break;
    }
    case ProjectFileKind::Other:
        return false;
    }
    if (!result)
        return false;
    // Reached only after a complete write. A failed save keeps the modified mark and the old file
    // name.
    SetModified(false);
    SetFileName(path);
    SetTitle(wxFileName(path).GetFullName());
    return true;
}

// Import and export.

bool CLadderDoc::OpenKeepViews(const wxString& path)
{
    std::string bytes;
    return ReadWhole(path, bytes) && LoadKeepViews(bytes);
}

bool CLadderDoc::LoadKeepViews(const std::string& bytes)
{
    // The reset below clears the model and the stream read may change both values, so they are
    // kept aside and put back after a successful read.
    const uint32_t model = model_;
    const int target = codeGenTarget_;

    NotifyIoConfig(IoConfigCode::Cleared);
    crossRef_->Detach();
    if (blocks_)
        blocks_->RemoveAll();
    memoryTables_.reset();
    symbols_.reset();
    statusTables_.reset();
    // The ladder and statement views are not in this list and stay open across the load.
    for (const char* key : {ViewKey::Symbol, ViewKey::Status, ViewKey::Cross, ViewKey::Memory, ViewKey::SysBlock})
        if (host_->IsViewOpen(key))
            host_->CloseView(key);
    header_.Reset(ProjectClock_Now());
    param_ = DefaultPlcParam();
    compiled_ = false;
    model_ = static_cast<uint32_t>(PlcModule_IdNotSet());
    open_ = false;
    host_->RefreshWorkspace();

    // The old content is already gone at this point, so a failure leaves an emptied document and
    // not the previous project.
    if (!ReadProjectBytes(bytes))
        return false;

    // The project keeps its own controller: importing a program made for model B into a project
    // for model A leaves it at model A, and SetTargetType is then run for A.
    model_ = model;
    codeGenTarget_ = target;
    SetTargetType(model);
    // The content now differs from the project's own file, whose name is kept, so it counts as
    // modified and unsaved, where OpenFile marks it the other way round.
    SetModified(true);
    saved_ = false;
    compiled_ = false;
    NotifyIoConfig(IoConfigCode::Opened);
    open_ = true;
    host_->OnDocChanged();
    return true;
}

bool CLadderDoc::ImportDev()
{
    const wxString path = host_->ChooseOpenFile(wxGetTranslation(wxString::FromUTF8("import Rungbench文件")),
                                                wxString(), wxString(), "dev", kDevFilter);
    // A cancelled dialog gives an empty path and returns false without a message, before anything
    // is cleared.
    return !path.empty() && OpenKeepViews(path);
}

bool CLadderDoc::ExportDev()
{
    wxString folder, name;
    // The dialog proposes the project's folder and bare name: for C:\plc\pump.devx it offers
    // C:\plc and pump, with dev as the extension.
    if (!path_.empty())
        wxFileName::SplitPath(path_, &folder, &name, nullptr);
    const wxString path = host_->ChooseSaveFile(wxGetTranslation("Export as"), folder, name, "dev", kDevFilter);
    if (path.empty())
        return false;
    // The program is packed with the default target. The project's own target is put back before
    // the result is tested, so a failed pack cannot leave the default behind. The file name and
    // modified mark stay as they were, since this writes only a copy.
    const int target = codeGenTarget_;
    codeGenTarget_ = CodeGen::Default;
    std::string bytes;
    const bool packed = PackV5(bytes);
    codeGenTarget_ = target;
    if (!packed) {
        FileError(wxTRANSLATE("Could not save %s."), path);
        return false;
    }
    return WriteWhole(path, bytes);
}

void CLadderDoc::CloseViews()
{
    // This list includes the ladder and statement views that LoadKeepViews spares, but not the
    // system block view.
    for (const char* key : {ViewKey::Symbol, ViewKey::Status, ViewKey::Cross, ViewKey::Memory, ViewKey::Ladder,
                            ViewKey::Stl})
        if (host_->IsViewOpen(key))
            host_->CloseView(key);
    locked_ = false;
    host_->OnDocChanged();
}
