// Where the ladder canvas reports the position under the mouse: the main
// frame's status bar. The shell installs it at start-up; without it the texts
// go nowhere.
#pragma once

class ILadderStatusBar
{
public:
    virtual ~ILadderStatusBar() = default;
    // Rung number (-1 none), row and column (StatusColumn codes below 0).
    virtual void SetStatusPosition(int rung, int row, int column) = 0;
};

ILadderStatusBar* GetLadderStatusBar();
// Installed with InstallLadderStatusBar (editor/InstallPoints.h).
