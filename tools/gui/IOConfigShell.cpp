/*
 * Keeps the one tool window registered from Open until the window has itself forgotten or the
 * owner goes; a null pointer means there is none, and each call then has nothing to pass on.
 */
#include "tools/gui/IOConfigShell.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include "tools/gui/IOConfigFrame.h"
#include "tools/gui/IOConfigIds.h"

CIOConfigSlot::~CIOConfigSlot()
{
    if (frame_)
        frame_->DetachShell();
}

void CIOConfigSlot::DestroyWithOwner()
{
    if (frame_) {
        // Detached before Destroy, so the dying window cannot call back into an owner that is
        // going.
        frame_->DetachShell();
        frame_->Destroy();
    }
    frame_ = nullptr;
}

void CIOConfigSlot::Open()
{
    if (frame_)
        return;
    frame_ = CIOConfigFrame::Create(shell_.OwnerWindow(), shell_);
    frame_->Show();
}

void CIOConfigSlot::Refresh(int code)
{
    if (frame_)
        IOConfig_Notify(frame_, code);
}

bool CIOConfigSlot::CloseBeforeOwner()
{
    if (!frame_)
        return true;
    frame_->Close(false);
    // A window that closed has told the shell to forget it.
    return frame_ == nullptr;
}

void IOConfig_AppendToolsMenuItem(wxMenu& tools)
{
    tools.Append(ID_TOOLS_IOCONFIG, _("I/O Configuration..."), _("Edit the list of remote I/O devices."));
}
