// The compile driver: binds the compiler to the open project, compiles its
// program blocks network by network in the order main, interrupts,
// subroutines, has the selected target produce the controller images, builds
// the parameter and device parameter images, prints each step in the output
// pane and, at debug level 5 and above, writes dumps and images into the
// developer folder.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "ladder/compiler/LabelTable.h"

class CLadderDoc;
class CNetworkList;
class CProgramBlock;
class LDCopileUtilites;

// The texts a compile leaves for the developer dumps: one entry per compiled
// block in each list, and the log of the parameter step.
struct CompileDumps {
    wxArrayString gridDumps;
    wxArrayString treeDumps;
    wxArrayString netIdDumps;
    wxArrayString netListDumps;
    wxString compileLog;
    void Clear();
};

class LDCompileDriver
{
public:
    explicit LDCompileDriver(LDCopileUtilites& compiler);
    LDCompileDriver(const LDCompileDriver&) = delete;
    LDCompileDriver& operator=(const LDCompileDriver&) = delete;

    // Binds the compiler to the open project and resets every compile state;
    // false (after a line in the output pane) when no project is open.
    bool Prepare();
    // The whole-project compile: 0, 99999, or the code of the first failing block.
    int compile_x_all();
    // One block without code generation: its instruction list, checks and marks.
    int compile_x_block(CProgramBlock* block);

    // One block, with its result line: 0, 73 when the target refused the block,
    // else what compile_x gave.
    int compile_Block(CProgramBlock* block);
    // The networks of one block and the end-of-block checks: 0, 99999, or what
    // a network's emission gave.
    int compile_x(CNetworkList& list);
    // Nesting state (not the edge counters) and the label table, before a block.
    void ResetBlockState();
    // The parameter step: the target's image finish builds the parameter image.
    int compile_SysParam();
    // The six images as files into `folder` (owner-only); a file that cannot be
    // written is skipped.
    void compile_WriteOutputs(const wxString& folder);
    // The six developer dumps into `folder`; a dump that cannot be written is
    // reported in a message box.
    void WriteDumps(const wxString& folder);

    // Forgets the project (after every compile entry: nothing of it is kept
    // until the next compile).
    void Unbind()
    {
        doc_ = nullptr;
        currentBlock_ = nullptr;
    }

    CLabelTable& Labels() { return labels_; }
    CompileDumps& Dumps() { return dumps_; }
    CLadderDoc* Document() const { return doc_; }

private:
    int CompileBlocks();
    bool LinkLabels();
    void FillRamResCfg();

    LDCopileUtilites& c_;
    CLabelTable labels_;
    CompileDumps dumps_;
    CLadderDoc* doc_ = nullptr;
    CProgramBlock* currentBlock_ = nullptr;
};

// The one driver, on the one compiler object.
LDCompileDriver& LDDriver();

// The entries the rest of the program compiles through. The argument of the
// whole-project entry has no effect.
int g_Copile_x_all(int any);
int g_Copile_x_block(CProgramBlock* block);
