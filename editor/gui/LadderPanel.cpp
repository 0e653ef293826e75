/*
 * Hosts one program block's page: a variable grid above a canvas, in a splitter. Outside a swap
 * either editCanvas or monitorCanvas is set, and that pointer decides where layout, view codes and
 * element display go. ViewHint swaps the canvases, carrying the scroll position and current
 * element across. Editing commands need both a program block and the edit canvas, so they do
 * nothing during monitoring.
 */
#include "editor/gui/LadderPanel.h"

#include <wx/splitter.h>

#include "editor/editing/LadderEditor.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LocalVarGrid.h"
#include "editor/gui/monitor/LadderMonitorCanvas.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"

wxBEGIN_EVENT_TABLE(CLadderPanel, wxPanel)
    EVT_SIZE(CLadderPanel::OnSize)
    EVT_CLOSE(CLadderPanel::OnClose)
    EVT_MENU(LadderCommand::InsertDialog, CLadderPanel::OnEditCommand)
    EVT_MENU(LadderCommand::DeleteAtCursor, CLadderPanel::OnEditCommand)
    EVT_MENU_RANGE(LadderCommand::WireFirst, LadderCommand::WireLast, CLadderPanel::OnEditCommand)
    EVT_MENU_RANGE(LadderCommand::QuickFirst, LadderCommand::QuickLast, CLadderPanel::OnEditCommand)
    EVT_MENU_RANGE(LadderCommand::PickerFirst, LadderCommand::PickerLast, CLadderPanel::OnEditCommand)
    EVT_MENU(LadderCommand::PlaceInstruction, CLadderPanel::OnEditCommand)
    EVT_MENU(LadderCommand::Consumed, CLadderPanel::OnConsumed)
    EVT_MENU_RANGE(LadderCommand::ConsumedFirst, LadderCommand::ConsumedLast, CLadderPanel::OnConsumed)
wxEND_EVENT_TABLE()

CLadderPanel::CLadderPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const CLadderDoc* document)
    : wxPanel(parent, id, pos, size, style | wxCLIP_CHILDREN, "panel")
{
    splitter = new wxSplitterWindow(this, wxID_ANY);
    localGrid = new local_val_view(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    const wxSize client = GetClientSize();
    wxWindow* canvas;
    if (document && document->IsMonitoring()) {
        monitorCanvas = CreateLadderMonitorCanvas(splitter, wxPoint(0, 0), client);
        canvas = monitorCanvas->GetWindow();
    } else {
        editCanvas = new CLadderCanvas(splitter, wxPoint(0, 0), client);
        canvas = editCanvas;
    }
    // The grid starts 80 DIPs high, converted to pixels for the display.
    splitter->SplitHorizontally(localGrid, canvas, FromDIP(80));
    Layout();
}

CLadderPanel::~CLadderPanel()
{
    // The link is cleared only if the block still points here; another panel may have taken the
    // block over.
    if (programBlock && programBlock->GetLadderPage() == this)
        programBlock->SetLadderPage(nullptr);
    editCanvas = nullptr;
}

bool CLadderPanel::Layout()
{
    const wxSize client = GetClientSize();
    if (splitter)
        splitter->SetSize(0, 0, client.x, client.y);
    // The edit canvas is tested first, so while both pointers are set during a swap the monitor
    // canvas is not updated here.
    if (editCanvas)
        editCanvas->UpdateVirtualSize(true);
    else if (monitorCanvas)
        monitorCanvas->UpdateVirtualSize(true);
    return true;
}

void CLadderPanel::SetProgramBlock(CProgramBlock* block)
{
    // The previous block lets go of this panel before the new one is linked. Null just detaches
    // the panel, after which ViewHint returns 0 and the editing commands do nothing.
    if (programBlock && programBlock != block && programBlock->GetLadderPage() == this)
        programBlock->SetLadderPage(nullptr);
    programBlock = block;
    if (block) {
        block->SetLadderPage(this);
        localGrid->BindTable(block->GetNetworks());
        if (editCanvas) {
            editCanvas->MarkLayoutDirty();
            editCanvas->Refresh();
        }
    }
}

CElement* CLadderPanel::ShowElement(CElement* element)
{
    if (editCanvas) {
        editCanvas->SetCurrentElement(element);
        return element;
    }
    if (monitorCanvas) {
        monitorCanvas->SetCurrentElement(element, true);
        return element;
    }
    return nullptr;
}

// The event is queued, not sent, so the parent acts on it after the current handler has returned
// and can then remove the panel. The client data tells the parent which page to close.
void CLadderPanel::PostClose()
{
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent close(wxEVT_MENU, BlockPageCloseCommand);
        close.SetClientData(this);
        wxPostEvent(parent, close);
    }
}

int CLadderPanel::ViewHint(int code)
{
    // A panel whose block was detached ignores view codes.
    if (!programBlock)
        return 0;
    if (code == ViewCode::MonitorOn)
        return EnterMonitor();
    if (code == ViewCode::MonitorOff) {
        LeaveMonitor();
        return 0;
    }
    // The edit canvas's result is not passed on; callers get an answer from the monitor canvas
    // alone.
    if (editCanvas)
        editCanvas->OnViewHint(code);
    if (monitorCanvas)
        return monitorCanvas->OnViewHint(code);
    return 0;
}

// Does nothing when the edit canvas is already gone, so a repeated monitor-on code is harmless.
int CLadderPanel::EnterMonitor()
{
    if (!editCanvas)
        return 0;
    // The view start is read before the swap: the hidden canvas may lose it.
    int x = 0, y = 0;
    editCanvas->GetViewStart(&x, &y);
    CElement* current = editCanvas->GetCurrentElement();
    if (!monitorCanvas) {
        monitorCanvas = CreateLadderMonitorCanvas(splitter, wxPoint(0, 0), GetClientSize());
        splitter->ReplaceWindow(editCanvas, monitorCanvas->GetWindow());
        Layout();
        // Layout has just served the edit canvas, which is still set, so the new canvas needs its
        // own update.
        monitorCanvas->UpdateVirtualSize(true);
    }
    CLadderCanvas* old = editCanvas;
    // ReplaceWindow takes the old canvas out of the splitter without deleting it, so it is
    // destroyed here. The pointer is cleared first, so nothing called during destruction can reach
    // the dying window through it.
    editCanvas = nullptr;
    old->Destroy();
    // The view is restored last, once the new canvas has its size and scroll range.
    monitorCanvas->SetView(x, y, current);
    return 0;
}

// The same swap in reverse; without a monitor canvas there is nothing to leave.
void CLadderPanel::LeaveMonitor()
{
    if (!monitorCanvas)
        return;
    int x = 0, y = 0;
    monitorCanvas->GetViewStart(&x, &y);
    // The element is read while the monitor canvas still exists, then handed to the edit canvas at
    // the end.
    CElement* current = monitorCanvas->GetCurrentElement();
    if (!editCanvas) {
        editCanvas = new CLadderCanvas(splitter, wxPoint(0, 0), GetClientSize());
        splitter->ReplaceWindow(monitorCanvas->GetWindow(), editCanvas);
        Layout();
        editCanvas->UpdateVirtualSize(true);
    }
    wxWindow* old = monitorCanvas->GetWindow();
    monitorCanvas = nullptr;
    old->Destroy();
    editCanvas->SetView(x, y, current);
}

void CLadderPanel::OnSize(wxSizeEvent& /*event*/)
{
    Layout();
}

void CLadderPanel::OnClose(wxCloseEvent& /*event*/) {}

bool CLadderPanel::EditReady() const
{
    return programBlock && editCanvas;
}

bool CLadderPanel::CanvasHasFocus() const
{
    return editCanvas && wxWindow::FindFocus() == editCanvas;
}

// The first matching test handles the command. The range commands pass their id on so the editor
// can tell them apart, while PlaceInstruction carries its argument in the event's integer.
void CLadderPanel::OnEditCommand(wxCommandEvent& event)
{
    // The editing operations of the canvas; nothing while monitoring.
    if (!EditReady())
        return;
    CLadderEditor& editor = editCanvas->Editor();
    const int id = event.GetId();
    if (id == LadderCommand::InsertDialog)
        editor.InsertDialog();
    else if (id == LadderCommand::DeleteAtCursor)
        editor.DeleteAtCursor();
    else if (id >= LadderCommand::WireFirst && id <= LadderCommand::WireLast)
        editor.WireCommand(id);
    else if (id >= LadderCommand::QuickFirst && id <= LadderCommand::QuickLast)
        editor.QuickInstruction(id);
    else if (id >= LadderCommand::PickerFirst && id <= LadderCommand::PickerLast)
        editor.OpenPickerByCommand(id);
    else if (id == LadderCommand::PlaceInstruction)
        editCanvas->PlaceInstructionChecked(event.GetInt());
    editCanvas->Refresh();
}

// Handling these commands without skipping them stops them from travelling up to the parent
// windows.
void CLadderPanel::OnConsumed(wxCommandEvent& /*event*/) {}

void CLadderPanel::OnCopy()
{
    // Copy, cut and paste need the focus on the canvas itself, so a command meant for the variable
    // grid does not touch the ladder. Undo has no such condition.
    if (!EditReady() || !CanvasHasFocus())
        return;
    editCanvas->Copy();
}

void CLadderPanel::OnCut()
{
    if (!EditReady() || !CanvasHasFocus())
        return;
    editCanvas->Cut();
}

void CLadderPanel::OnPaste()
{
    if (!EditReady() || !CanvasHasFocus())
        return;
    editCanvas->Paste();
}

void CLadderPanel::OnUndo()
{
    if (!EditReady())
        return;
    editCanvas->Undo();
}

void CLadderPanel::UpdateCopyUI(wxUpdateUIEvent& event)
{
    // EditReady comes first because it also proves that programBlock is not null.
    event.Enable(EditReady() && programBlock->CanCopy());
}

void CLadderPanel::UpdateCutUI(wxUpdateUIEvent& event)
{
    event.Enable(EditReady() && programBlock->CanCut());
}

void CLadderPanel::UpdatePasteUI(wxUpdateUIEvent& event)
{
    event.Enable(EditReady() && programBlock->CanPaste());
}

void CLadderPanel::UpdateUndoUI(wxUpdateUIEvent& event)
{
    event.Enable(EditReady() && programBlock->CanUndo());
}
