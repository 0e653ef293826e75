// How the I/O configuration tool meets the main window: what it asks of it
// (the open project, the owner window, forgetting the tool's window), and the
// main window's side that keeps at most one tool window.
#pragma once

#include <wx/string.h>

class CIOConfigFrame;
class CLadderDoc;
class wxMenu;
class wxWindow;

class IIOConfigShell
{
public:
    virtual ~IIOConfigShell() = default;
    // The open ladder project, or null.
    virtual CLadderDoc* OpenProject() = 0;
    // The main window: the tool window's parent.
    virtual wxWindow* OwnerWindow() = 0;
    // The tool window is going: the main window forgets it (neither closes nor deletes it).
    virtual void ForgetIoConfigFrame() = 0;
};

// The main window's registration of its one tool window. The main window owns
// one and passes its OpenIoConfig, IoConfigRefresh and ClearIoConfigFrame here.
class CIOConfigSlot
{
public:
    explicit CIOConfigSlot(IIOConfigShell& shell) : shell_(shell) {}
    // The main window's members go before its child windows: a tool window
    // still open then no longer calls the main window.
    ~CIOConfigSlot();
    CIOConfigSlot(const CIOConfigSlot&) = delete;
    CIOConfigSlot& operator=(const CIOConfigSlot&) = delete;

    // Creates, registers and shows the tool window; does nothing while one is
    // registered (it is neither raised nor focused).
    void Open();
    // Passes a project notification code to the registered window.
    void Refresh(int code);
    // Forgets the registered window.
    void Clear() { frame_ = nullptr; }
    // The main window is going: its window no longer calls it, is destroyed and forgotten.
    void DestroyWithOwner();
    // Called first when the main window closes: the tool window is asked to
    // close (with its save question). False when it stays open; the main
    // window then vetoes its own close.
    bool CloseBeforeOwner();

    CIOConfigFrame* Frame() const { return frame_; }

private:
    IIOConfigShell& shell_;
    CIOConfigFrame* frame_ = nullptr;
};

// Appends "I/O Configuration..." (ID_TOOLS_IOCONFIG) to the main window's Tools menu.
void IOConfig_AppendToolsMenuItem(wxMenu& tools);
