// The open ladder project: its program blocks, header and parameter records,
// symbol, status and memory tables, controller memory image and cross
// reference, with the file name, title and document flags, and the new, save,
// save-as and close flows. The main frame holds at most one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "ladder/doc/ProjectRecords.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/rungs/CrossRefEntry.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "ladder/model/symbols/MemoryTables.h"

class CMemoryTables;
class CProgramBlocks;
class CStatusTables;
class ICrossReference;
class ILadderDocHost;
class IPlcMemImage;
class ByteReader;
class ByteWriter;

class CLadderDoc : public ILadderContext, public ISymbolTablesHost, public ITableViewsHost
{
public:
    // The document answers the ladder model's questions (LadderContext) from now
    // on. A null host is one without windows.
    explicit CLadderDoc(ILadderDocHost* host = nullptr);
    ~CLadderDoc() override;

    CLadderDoc(const CLadderDoc&) = delete;
    CLadderDoc& operator=(const CLadderDoc&) = delete;

    // Virtual operations, in the order of the document's interface.
    // True when the caller may go on: nothing to save, saved, or the user said No.
    virtual bool QuerySave();
    virtual bool Close();
    virtual bool Save();
    virtual bool SaveAs();
    // Not supported: false.
    virtual bool Revert() { return false; }
    virtual bool CloseProject();
    virtual bool InitNew();
    // The project files and the project streams. Version 6 has the section
    // directory, version 5 the same parts back to back. Writing appends to an empty writer and stamps
    // the header's and the blocks' save times. Reading starts at the reader's
    // beginning and changes the document in place; a failed read leaves it
    // partly filled.
    virtual bool OpenFile(const wxString& path);
    virtual bool ReadStreamV6(ByteReader& in);
    virtual bool ReadStreamV5(ByteReader& in);
    virtual bool SaveFile(const wxString& path);
    // The .dev form and the ladder block of the project.
    virtual bool PackV5(std::string& out);
    virtual bool PackV6(std::string& out);
    virtual bool WriteStreamV6(ByteWriter& out);
    virtual bool WriteStreamV5(ByteWriter& out);
    // Project files: .devx (device configuration and ladder block), .dev6 (the
    // ladder block) and .dev (the .dev form). Files are written whole or not at
    // all; a file that cannot be read or written is reported to the user.
    bool ReadDevx(const wxString& path);
    bool WriteDevx(const wxString& path);
    // Loads a .dev or .dev6 file, or the same bytes, into the document in place of
    // its program, keeping its controller and code-generation target; the project
    // is then modified and keeps its path and title. A failed read leaves the
    // program cleared.
    bool OpenKeepViews(const wxString& path);
    bool LoadKeepViews(const std::string& bytes);
    // Asks for a .dev file and loads it with OpenKeepViews.
    bool ImportDev();
    // Asks for a path and writes the project there as .dev (target "compile_default"
    // in its header); the document's path, title and modified flag stay.
    bool ExportDev();
    // Closes the project's views and clears the locked flag.
    void CloseViews();
    virtual bool Discard();
    virtual bool GetDisplayName(wxString& name) const;
    virtual bool ClearContents();

    // Recreates the blocks, symbol tables, memory image and table lists for the model.
    void ResetModel();

    // Stream sections: the header (its times, model, target and password form
    // are brought up to date first) and the parameter record (older records of
    // 188 and 108 bytes are read too).
    bool WriteHeader(ByteWriter& out);
    bool ReadHeader(ByteReader& in);
    bool WritePlcParam(ByteWriter& out);
    bool ReadPlcParam(ByteReader& in);

    // Header texts, stored as CP936 in their fields and cut on a character
    // boundary to the field size less one; each marks the project modified.
    // False, and nothing changed, for a text without a CP936 form.
    bool SetVersionText(const wxString& text);
    bool SetCompany(const wxString& text);
    bool SetAuthor(const wxString& text);
    bool SetIoConfigText(const wxString& text);
    // The comment field holds the user's comment and, from the first
    // "RamRes={\n" on, the RAM-resource block. Each setter keeps the other
    // part; false, and nothing changed, when the result does not fit the field.
    bool SetComment(const wxString& text);
    bool SetRamResText(const wxString& text);
    // The user's comment / the RAM-resource block as CP936 text (at most 1023
    // bytes); valid until the next call.
    const char* GetComment();
    const char* GetRamResText();
    // Stores the hashed form of a password (its first 32 bytes); an empty text
    // removes the password.
    bool SetPassword(const wxString& text);
    // True when the typed text opens the project (always without a password);
    // old files' text form is accepted.
    bool CheckPassword(const wxString& typed) const;
    // Takes over a parameter record uploaded from the controller: "Z", a byte,
    // the record (170 bytes of version 2 or 188 of version 1), and 0xA5 at 173
    // for version 2 and later. False, and nothing changed, for a buffer too
    // short for its version or with the wrong markers.
    bool LoadPlcParam(const uint8_t* buffer, size_t length);

    // Flags.
    bool IsOpen() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    bool IsLocked() const override { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    bool IsModified() const { return modified_; }
    // Setting also clears the compiled flag and marks the cross reference out of
    // date; both refresh the frame title.
    void SetModified(bool modified) override;
    bool IsSaved() const { return saved_; }
    void SetSaved(bool saved) { saved_ = saved; }
    bool IsCompiled() const { return compiled_; }
    void SetCompiled(bool compiled) { compiled_ = compiled; }
    bool IsMonitoring() const { return monitor_; }
    // Monitoring on or off: view code 11 or 12 to every block.
    void SetViewMode(bool on);

    // Names. The frame title is the path (or the title) and "*" while modified.
    void SetTitle(const wxString& title);
    // Stores the path and splits it into folder (with its trailing separator),
    // base name and extension.
    void SetFileName(const wxString& path);
    wxString GetFilePath() const { return path_; }
    wxString GetTitle() const { return title_; }
    wxString GetDirectory() const { return folder_; }
    wxString GetBaseName() const { return baseName_; }
    wxString GetExtension() const { return extension_; }
    // The title the frame shows.
    wxString GetFrameTitle() const;

    // Controller model (PlcModule_IdNotSet() while none is set).
    uint32_t GetPlcType() const { return model_; }
    void SetPlcType(uint32_t model) { model_ = model; }
    // Changes the model of an open project: the image follows, every operand is
    // parsed again and the project is modified; true.
    bool SetTargetType(uint32_t model);

    // Code-generation target (a CodeGen value): what a compile of the project
    // selects unless it is given another, and what its header carries when
    // saved. CodeGen::Default for a new document and after CloseProject.
    int CodeGenTarget() const { return codeGenTarget_; }
    void SetCodeGenTarget(int target) { codeGenTarget_ = target; }

    // Records.
    ProjectHeaderRec& Header() { return header_; }
    const ProjectHeaderRec& Header() const { return header_; }
    PlcParamRec& PlcParam() { return param_; }
    const PlcParamRec& PlcParam() const { return param_; }

    // Owned objects; the lists and the image may be null (see ResetModel and ClearContents).
    CProgramBlocks* GetBlocks() const { return blocks_.get(); }
    CSymbolTables* GetSymbolTables() const { return symbols_.get(); }
    CMemoryTables* GetMemoryTables() const { return memoryTables_.get(); }
    CStatusTables* GetStatusTables() const { return statusTables_.get(); }
    IPlcMemImage* GetMemImage() const { return memImage_.get(); }
    ICrossReference& GetCrossReference() const { return *crossRef_; }
    // Operand texts the last compile found in use (the compiler fills it).
    wxArrayString& UsedOperands() { return usedOperands_; }
    ILadderDocHost& GetHost() const { return *host_; }

    // A state code for the I/O configuration tool.
    void NotifyIoConfig(int code);

    // Walks over all blocks.
    void DeleteAllComments();
    void ReparseAllOperands();
    // The find dialog's search (main, subroutine, interrupt list).
    void ForAllBlocks(std::vector<CCrossRefEntry>& results, const wxString& text, int flag);
    // The monitor's refresh: every rung recomputes its power flow from the image.
    void ForEachBlockCollect();
    void ResolveAll();

    // ILadderContext.
    // The model set, or LadderContext_NoProjectModel while none is (a file being read
    // sets it before the project is open).
    int CurPlcType() const override;
    bool HasSubroutine(uint32_t number) const override;
    CSymbolTables* SymbolTables() const override { return symbols_.get(); }

    // ISymbolTablesHost.
    void RecountAllSymbolUse() override;
    void NotifyAllBlocks(int code) override;
    std::vector<std::pair<wxString, wxString>> ProgramBlockNames() const override;
    void ShowSymbolTablePage(CSymbolTable& table, bool activate) override;
    void CloseSymbolTablePage(CSymbolTable& table) override;
    void EnsureSymbolView() override;
    void CloseSymbolView() override;

    // ITableViewsHost.
    void EnsureTableView(const wxString& key) override;
    void CloseTableView(const wxString& key) override;
    void ShowTablePage(CMemoryTable& table, bool activate) override;
    void ShowTablePage(CStatusTable& table, bool activate) override;
    bool AskMemoryRange(MemoryRange& range) override;
    void RetitleTable(CMemoryTable& table) override;

private:
    void UpdateFrameTitle();
    // The closing steps of a read: symbol rows, symbol tables, format word.
    void AfterStreamRead();
    bool ReadAreaSection(ByteReader& in);
    bool SetHeaderText(size_t offset, size_t size, const wxString& text);
    // The comment field as text: false when its bytes are not CP936.
    bool CommentText(wxString& text) const;
    bool StoreComment(const wxString& text);
    bool ReadDevxBytes(const std::string& bytes);
    bool ReadProjectBytes(const std::string& bytes);
    // Tells the user which file could not be read and why.
    void ReportUnreadable(const wxString& path, bool damaged);
    void ReplaceMemImage(std::unique_ptr<IPlcMemImage> image);

    ILadderDocHost* host_;
    uint32_t model_ = PlcModule_IdNotSet();
    int codeGenTarget_ = CodeGen::Default;
    bool open_ = false;
    bool locked_ = false;
    wxString path_;
    wxString title_;
    wxString folder_;
    wxString baseName_;
    wxString extension_;
    bool modified_ = false;
    bool saved_ = false;
    bool compiled_ = false;
    bool monitor_ = false;
    ProjectHeaderRec header_;
    PlcParamRec param_;
    char commentBuffer_[ProjectHeaderRec::CommentSize] = {};
    char ramResBuffer_[ProjectHeaderRec::CommentSize] = {};
    std::unique_ptr<IPlcMemImage> memImage_;
    wxArrayString usedOperands_;
    std::unique_ptr<CProgramBlocks> blocks_;
    std::unique_ptr<CMemoryTables> memoryTables_;
    std::unique_ptr<CSymbolTables> symbols_;
    std::unique_ptr<CStatusTables> statusTables_;
    std::unique_ptr<ICrossReference> crossRef_;
};
