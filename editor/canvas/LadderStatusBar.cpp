/*
 * Keeps one status bar pointer, null until installed, and hands back the previous one when
 * replaced.
 */
#include "editor/canvas/LadderStatusBar.h"

#include <utility>

#include "editor/InstallPoints.h"

namespace {
ILadderStatusBar* g_statusBar = nullptr;
}

ILadderStatusBar* GetLadderStatusBar()
{
    return g_statusBar;
}

ILadderStatusBar* InstallLadderStatusBar(ILadderStatusBar* bar)
{
    return std::exchange(g_statusBar, bar);
}
