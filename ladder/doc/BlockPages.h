// The pages that show a program block: its ladder page in the ladder child
// frame and its instruction-list page. The editor and the views implement them.
#pragma once

#include "ladder/model/project/ViewCodes.h"

class CElement;
class CLadderCanvas;
class CProgramBlock;
class local_val_view;

// Command id a page closes itself on (posted by CProgramBlock::DetachViews).
constexpr int BlockPageCloseCommand = 6131;

class ILadderPage
{
public:
    virtual ~ILadderPage() = default;
    // View codes of ViewCode.
    virtual void OnViewHint(int code) = 0;
    // Attaches the page to a block, or (null) detaches it.
    virtual void SetProgramBlock(CProgramBlock* block) = 0;
    // The block the page shows; null when none.
    virtual CProgramBlock* GetProgramBlock() const { return nullptr; }
    // Moves the cursor of the page's canvas to the element; the element shown or null.
    virtual CElement* ShowElement(CElement* element) = 0;
    // Posts BlockPageCloseCommand to the page.
    virtual void PostClose() = 0;
    // The page's editor canvas (null while monitoring) and local variable view.
    virtual CLadderCanvas* GetLadderCanvas() const { return nullptr; }
    virtual local_val_view* GetViewGrid() const { return nullptr; }
};

class IStlPage
{
public:
    virtual ~IStlPage() = default;
    virtual void SetProgramBlock(CProgramBlock* block) = 0;
    // Rebuilds the block's instruction-list text.
    virtual void Regenerate() = 0;
    virtual void PostClose() = 0;
};

// Codes sent to the I/O configuration tool.
namespace IoConfigCode {
enum : int {
    Opened = 2,  // after a new or opened project
    Cleared = 3, // when the project is cleared
};
}
