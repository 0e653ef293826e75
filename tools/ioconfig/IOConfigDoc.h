// The document of the I/O configuration tool: the device list and the file it
// was read from or written to, with New, Open, Save, Save As and Close and the
// question before unsaved changes are dropped. It reaches its one window only
// through IIOConfigDocOwner; message boxes go through Host().
#pragma once

#include <memory>
#include <wx/string.h>

#include "tools/ioconfig/IOConfigFile.h"

class wxTextFile;

// Codes the document sends its window.
namespace IOConfigNotifyCode {
enum : int {
    Rebuild = 2, // rebuild the rows from the device list
};
}

class IIOConfigDocOwner
{
public:
    virtual ~IIOConfigDocOwner() = default;
    // The window's title operation.
    virtual void ShowDocTitle(const wxString& title) = 0;
    // A notification code for the window (IOConfigNotifyCode).
    virtual void NotifyDoc(int code) = 0;
    // The save-file selector (title, preset name, extension "txt", pattern
    // "*.txt", prompt before overwriting); "" when cancelled.
    virtual wxString ChooseSaveFile(const wxString& title, const wxString& name) = 0;
};

class CIOConfigDoc
{
public:
    // A null owner is a document without a window (SaveAs then cancels).
    explicit CIOConfigDoc(IIOConfigDocOwner* owner);
    virtual ~CIOConfigDoc();
    CIOConfigDoc(const CIOConfigDoc&) = delete;
    CIOConfigDoc& operator=(const CIOConfigDoc&) = delete;

    // The save question, then OnCloseDocument; false when the user cancelled.
    virtual bool Close();
    virtual bool Save();
    virtual bool SaveAs();
    // Not supported: false.
    virtual bool Revert() { return false; }
    // Always false; callers ignore it.
    virtual bool OnNewDocument();
    // True unless the save question was cancelled; a file that cannot be read
    // leaves the document titled "Invalid file format" without a file name.
    virtual bool OnOpenDocument(const wxString& path);
    virtual bool OnSaveDocument(const wxString& path);
    virtual bool OnCloseDocument();
    // True when the caller may go on: nothing to save, saved, or the user said No.
    virtual bool OnSaveModified();
    virtual wxString GetPrintableName() const;
    virtual bool DeleteContents();

    // Sets the modified flag and keeps the " *" at the title's end in step.
    void Modify(bool modified);
    void SetTitle(const wxString& title);
    void NotifyFrame(int code);
    // Reads the lines of an open file into the device list; stops at the first
    // bad line with its message. `path` names the file in messages.
    bool ReadDevices(const wxTextFile& file, const wxString& path, const wxString& caption);
    bool WriteDevices(const wxString& path, IIOConfigOutput& out);

    IODeviceList& Devices() { return devices_; }
    const IODeviceList& Devices() const { return devices_; }
    const wxString& GetFileName() const { return fileName_; }
    const wxString& GetTitle() const { return title_; }
    bool IsModified() const { return modified_; }
    bool IsSaved() const { return saved_; }

protected:
    // Where a save writes (IOConfigFile_OpenOutput); null when it cannot be opened.
    virtual std::unique_ptr<IIOConfigOutput> OpenOutput(const wxString& path);

private:
    IIOConfigDocOwner* owner_;
    IODeviceList devices_;
    wxString fileName_;
    wxString title_;
    bool modified_ = false;
    bool saved_ = false;
};

// The caption of the tool's message boxes: the application's name, or
// `fallback` when it has none.
wxString IOConfig_Caption(const wxString& fallback);
