#include "editor/canvas/LadderStatusBar.h"

namespace {
ILadderStatusBar* g_statusBar = nullptr;
}

ILadderStatusBar* GetLadderStatusBar()
{
    return g_statusBar;
}

void SetLadderStatusBar(ILadderStatusBar* bar)
{
    g_statusBar = bar;
}
