// What the project document and its program blocks ask of the application:
// the main frame and its child views (found by key), the file and number
// dialogs, the clipboard, the recent-file list, and the objects other layers
// own (memory image, cross reference, configuration document). The shell
// implements it with real windows; every answer here is that of a program
// without windows. Message boxes go through Host().
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

class CLadderDoc;
class CProgramBlock;
class CMemoryTable;
class CStatusTable;
struct MemoryRange;
class CSymbolTable;
class ICrossReference;
class IPlcMemImage;

// Keys of the main frame's child views.
namespace ViewKey {
inline const char* const Ladder = "ld";
inline const char* const Stl = "stlv";
inline const char* const Symbol = "symbol";
inline const char* const Status = "status";
inline const char* const Cross = "cross";
inline const char* const Memory = "memory";
inline const char* const SysBlock = "sysblock";
} // namespace ViewKey

// Clipboard formats the ladder editor writes.
constexpr int ElementClipFormat = 32; // one element
constexpr int RungClipFormat = 33;    // the selected rungs

class ILadderDocHost
{
public:
    virtual ~ILadderDocHost() = default;

    // Application.
    virtual wxString AppDisplayName() const { return wxString(); }
    virtual void AddRecentFile(const wxString& /*path*/) {}

    // Main frame.
    virtual void SetFrameTitle(const wxString& /*title*/) {}
    // Forwards a code to the I/O configuration tool frame when it is open.
    virtual void IoConfigRefresh(int /*code*/) {}
    // Status-bar fields and workspace tree.
    virtual void RefreshWorkspace() {}
    // Closes or saves the open project as the user chooses and starts a new one.
    virtual void NewProject() {}
    // After a project was loaded into the document: the welcome page closes, the
    // status bar and workspace tree are refreshed.
    virtual void OnDocChanged() {}

    // Child views by key (ViewKey).
    virtual bool IsViewOpen(const wxString& /*key*/) const { return false; }
    // Opens the view or activates it; on a locked project it shows the locked frame.
    virtual void OpenView(const wxString& /*key*/) {}
    // Selects the view's page in the main notebook.
    virtual void ActivateView(const wxString& /*key*/) {}
    virtual void ShowView(const wxString& /*key*/, bool /*show*/) {}
    // Asks the view to close (not forced).
    virtual void CloseView(const wxString& /*key*/) {}
    // Destroys the view window. The window goes after the current event, as
    // wxWindow::Destroy does, so pages still reachable now stay valid until then.
    virtual void DestroyView(const wxString& /*key*/) {}
    // Destroys the pages of a view ("ld", "sysblock").
    virtual void DestroyViewPages(const wxString& /*key*/) {}
    // Sends a code to the view frame ("ld": ViewCode::RefreshFind, ViewCode::CloseFind).
    virtual void SendViewCode(const wxString& /*key*/, int /*code*/) {}
    // Adds a block's page to the "ld" or "stlv" frame, or selects it when select
    // is true; the page sets the block's page pointer.
    virtual void AddBlockPage(const wxString& /*key*/, CProgramBlock& /*block*/, bool /*select*/) {}
    // The block the "ld" or "stlv" frame shows (null when none).
    virtual CProgramBlock* ShownBlock(const wxString& /*key*/) const { return nullptr; }
    // Pages of the "symbol" view.
    virtual void ShowSymbolTablePage(CSymbolTable& /*table*/, bool /*activate*/) {}
    virtual void CloseSymbolTablePage(CSymbolTable& /*table*/) {}
    // Adds a table's page to the "memory" or "status" view (opening the view
    // when it is absent) or shows it, selected when activate is true.
    virtual void ShowTablePage(CMemoryTable& /*table*/, bool /*activate*/) {}
    virtual void ShowTablePage(CStatusTable& /*table*/, bool /*activate*/) {}
    // The memory table's page in the "memory" view and its workspace tree node
    // take the table's title.
    virtual void RetitleMemoryTable(CMemoryTable& /*table*/) {}

    // Dialogs.
    // The save-file selector with overwrite prompt; "" when cancelled.
    virtual wxString ChooseSaveFile(const wxString& /*message*/, const wxString& /*folder*/, const wxString& /*name*/,
                                    const wxString& /*extension*/, const wxString& /*filter*/)
    {
        return wxString();
    }
    // The open-file selector; "" when cancelled.
    virtual wxString ChooseOpenFile(const wxString& /*message*/, const wxString& /*folder*/, const wxString& /*name*/,
                                    const wxString& /*extension*/, const wxString& /*filter*/)
    {
        return wxString();
    }
    // The memory settings dialog for a new memory table of the model; false when cancelled.
    virtual bool AskMemoryRange(int /*model*/, MemoryRange& /*range*/) { return false; }
    // The number entry dialog; false when cancelled.
    virtual bool AskNumber(const wxString& /*message*/, const wxString& /*prompt*/, const wxString& /*caption*/,
                           long /*value*/, long /*min*/, long /*max*/, long& /*result*/)
    {
        return false;
    }
    // 1 when the clipboard offers one of the formats, 0 when not, -1 when it
    // cannot be opened.
    virtual int ClipboardOffers(const std::vector<int>& /*formats*/) { return -1; }

    // Objects of other layers.
    // The controller memory image for a model (null: the project has none).
    virtual std::unique_ptr<IPlcMemImage> CreateMemImage(int model);
    // The cross reference of a new document (null: one that records nothing).
    virtual std::unique_ptr<ICrossReference> CreateCrossReference(CLadderDoc& doc);
    // Destroys the device configuration document when one exists (ProjectConfig_Release).
    virtual void ReleaseConfigDoc();
};

// A host without windows.
ILadderDocHost& SilentLadderDocHost();
