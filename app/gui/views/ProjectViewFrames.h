// The project views the main frame opens by key: the ladder frame ("ld"), the
// cross-reference frame ("cross"), the instruction-list frame ("stlv") and the memory view
// ("memory"), installed over the frame's stand-ins; every other key keeps the factory it had.
#pragma once

#include "app/gui/ShellWindows.h"
#include "editor/gui/LadderChildFrame.h"
#include "editor/gui/views/StlChildFrame.h"

// The ladder frame as the main frame drives it through its block pages.
class CLadderViewFrame : public CLadderChildFrame, public IBlockPagesView
{
public:
    using CLadderChildFrame::CLadderChildFrame;

    void AddBlockPage(CProgramBlock& block, bool select) override { CLadderChildFrame::AddBlockPage(block, select); }
    CProgramBlock* ShownBlock() const override { return CLadderChildFrame::ShownBlock(); }
    void DestroyPages() override { CLadderChildFrame::DestroyPages(); }
    void SendViewCode(int code) override { OnViewHint(code); }
};

// The instruction-list frame as the main frame drives it through its block pages.
class CStlViewFrame : public CStlChildFrame, public IBlockPagesView
{
public:
    using CStlChildFrame::CStlChildFrame;

    void AddBlockPage(CProgramBlock& block, bool select) override { CStlChildFrame::AddBlockPage(block, select); }
    CProgramBlock* ShownBlock() const override { return CStlChildFrame::ShownBlock(); }
    void DestroyPages() override { CStlChildFrame::DestroyPages(); }
    // The instruction list has no find bar.
    void SendViewCode(int) override {}
};

// Installs the frames into ShellWindows().makeViewFrame.
void InstallProjectViewFrames();
