/*
 * Creates the ladder monitor canvas through a factory slot that starts empty: while it is empty a
 * CLadderDebugCanvas is built, and installing a factory returns the previous one so that a caller
 * can put it back.
 */
#include "editor/gui/monitor/LadderMonitorCanvas.h"

#include <utility>

#include "editor/InstallPoints.h"
#include "editor/gui/monitor/LadderDebugCanvas.h"

namespace {
LadderMonitorCanvasFactory& Factory()
{
    static LadderMonitorCanvasFactory factory;
    return factory;
}
} // namespace

LadderMonitorCanvasFactory InstallLadderMonitorCanvasFactory(LadderMonitorCanvasFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}

ILadderMonitorCanvas* CreateLadderMonitorCanvas(wxWindow* parent, const wxPoint& pos, const wxSize& size)
{
    if (Factory())
        return Factory()(parent, pos, size);
    return new CLadderDebugCanvas(parent, pos, size);
}
