// The compile driver: binds the compiler to the open project, compiles its
// program blocks network by network in the order main, interrupts,
// subroutines, has the selected target produce the controller images, builds
// the parameter and device parameter images, prints each step in the output
// pane and, at debug level 5 and above, writes dumps and images into the
// developer folder.
#pragma once

#include <wx/string.h>

class CCompileSession;
class CLadderDoc;
class CNetworkList;
class CProgramBlock;
class LDCopileUtilites;

// The driver of one compile session.
class LDCompileDriver
{
public:
    explicit LDCompileDriver(CCompileSession& session);
    LDCompileDriver(const LDCompileDriver&) = delete;
    LDCompileDriver& operator=(const LDCompileDriver&) = delete;

    // Binds the session to the open project of its host and resets every
    // compile state; false (after a line in the output pane) when no project
    // is open.
    bool Prepare();
    // The whole-project compile into the session's images: 0, Compile_Failed,
    // or the code of the first failing block.
    int compile_x_all();
    // One block without code generation: its instruction list, checks and marks.
    int compile_x_block(CProgramBlock* block);

    // One block, with its result line: 0, 73 when the target refused the block,
    // else what compile_x gave.
    int compile_Block(CProgramBlock* block);
    // The networks of one block and the end-of-block checks: 0, Compile_Failed,
    // or what a network's emission gave.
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

    CCompileSession& Session() { return s_; }

private:
    // Empties the compile's API references and flags and takes the debug
    // level's and the developer mode's choices from the host.
    void ResetApiReferences();
    int CompileBlocks();
    bool LinkLabels();
    void FillRamResCfg();

    CCompileSession& s_;
    LDCopileUtilites& c_;
};

// A whole-project compile of the session's open project (Prepare, then the
// compile); the session keeps its images.
int Compile_RunAll(CCompileSession& session);

// The entries the rest of the program compiles through, each in a session of
// its own. The whole-project entry then makes the session's images the
// process-wide ones; its argument has no effect.
int g_Copile_x_all(int any);
// The whole-project entry for the code-generation target `target` (CodeGen)
// instead of the project's.
int Compile_AllForTarget(int target);
int g_Copile_x_block(CProgramBlock* block);
