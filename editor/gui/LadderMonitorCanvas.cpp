/*
 * Supplies the monitor canvas, from an installed factory or else as a simple scrolled window. That
 * window keeps no cursor of its own: it reads and writes the selected element of the program
 * block, found through the enclosing panel.
 */
#include "editor/gui/LadderMonitorCanvas.h"

#include "editor/gui/LadderPanel.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/model/elements/Element.h"

namespace {
LadderMonitorCanvasFactory& Factory()
{
    // Built at the first call, so a factory can be installed even during static initialisation.
    static LadderMonitorCanvasFactory factory;
    return factory;
}
} // namespace

void SetLadderMonitorCanvasFactory(LadderMonitorCanvasFactory factory)
{
    Factory() = std::move(factory);
}

ILadderMonitorCanvas* CreateLadderMonitorCanvas(wxWindow* parent, const wxPoint& pos, const wxSize& size)
{
    if (Factory())
        return Factory()(parent, pos, size);
    return new CLadderMonitorStandIn(parent, pos, size);
}

CLadderMonitorStandIn::CLadderMonitorStandIn(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxScrolledWindow(parent, wxID_ANY, pos, size, wxHSCROLL | wxVSCROLL | wxBORDER_NONE)
{
    SetScrollbars(50, 50, 100, 100);
}

CProgramBlock* CLadderMonitorStandIn::Block() const
{
    // The canvas may sit inside a splitter, so the search climbs all parents instead of testing
    // just the nearest.
    for (wxWindow* w = GetParent(); w; w = w->GetParent())
        if (auto* panel = dynamic_cast<CLadderPanel*>(w))
            return panel->GetProgramBlock();
    return nullptr;
}

void CLadderMonitorStandIn::UpdateVirtualSize(bool repaint)
{
    if (repaint)
        Refresh();
}

CElement* CLadderMonitorStandIn::GetCurrentElement()
{
    CProgramBlock* block = Block();
    return block ? block->GetSelectedElement() : nullptr;
}

CElement* CLadderMonitorStandIn::SetView(int x, int y, CElement* element)
{
    ++setViewCalls;
    lastView = wxPoint(x, y);
    Scroll(x, y);
    return SetCurrentElement(element, false);
}

CElement* CLadderMonitorStandIn::SetCurrentElement(CElement* element, bool /*refresh*/)
{
    CProgramBlock* block = Block();
    if (!block)
        return nullptr;
    // The old element is unmarked before the new one is marked; in the reverse order, selecting
    // the same element again would leave it unmarked.
    CElement* old = block->GetSelectedElement();
    if (old)
        old->SetCellState(false);
    block->SetSelectedElement(element);
    if (element)
        element->SetCellState(true);
    return old;
}

int CLadderMonitorStandIn::OnViewHint(int code)
{
    if (code == 1 || code == 10)
        Refresh();
    return 0;
}
