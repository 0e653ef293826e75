// The content of the workspace tree: the communication node, the device
// configuration with its pages, the open project with its blocks and tables,
// and the instruction tree of the project's controller model. The tree window
// shows what these functions build; every node says what it is (its kind), the
// key the find operations compare and what it points at.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

class CLadderDoc;
class CProgramBlock;

// Kinds of the project tree's nodes; the number also indexes the popup masks.
namespace TreeKind {
enum : int {
    Project = 0,
    BlockFolder = 1,
    SymbolFolder = 2,
    StatusFolder = 3,
    MemoryFolder = 4,
    SystemBlock = 5,
    ConfigPage = 6,
    CrossReference = 7,
    Communication = 8, // also the SD-file nodes of file-browser mode
    MainBlock = 9,
    InterruptBlock = 10,
    SubroutineBlock = 11,
    SystemSymbols = 12,
    UserSymbols = 13,
    StatusChart = 14,
    MemoryTable = 15,
    Plain = 16, // hidden root, configuration group, the "空" placeholder
};
}

// Kinds of the instruction tree's nodes; the number indexes the instruction popup masks.
namespace InsKind {
enum : int {
    Root = 0,
    Favorites = 1,
    Category = 2,
    Libraries = 3,
    CallFolder = 4,
    Entry = 6,
};
}

// Images of the tree's image list.
namespace TreeImage {
enum : int {
    Project = 0,
    BlockFolder = 1,
    Block = 2,
    LockedBlock = 3,
    SymbolFolder = 4,
    UserSymbols = 5,
    SystemSymbols = 6,
    StatusFolder = 7,
    StatusChart = 8,
    MemoryFolder = 9,
    MemoryTable = 10,
    CrossReference = 11,
    Communication = 12,
    SystemBlock = 13,
    LockedProject = 14,
    Box = 17,
    BoxDisabled = 18,
    Contact = 19,
    ContactDisabled = 20,
    Coil = 21,
    CoilDisabled = 22,
    InsRoot = 23,
    Favorites = 30,
    Libraries = 40,
    Call = 43,
    LockedCall = 44,
    // The pictures of the configuration entries follow the fixed ones.
    FixedCount = 45,
};
}

// The number a configuration node carries: this mark + its list position.
constexpr uint32_t WorkspacePageTag = 0x55AA00;

// One entry of the configuration document's tree list: a group (category) or
// a page, with its block code and the index of its picture in the
// configuration-page picture set.
struct WorkspaceConfigEntry {
    bool group = false;
    wxString label;
    uint32_t code = 0;
    int picture = 0;
};

struct WorkspaceNode {
    bool instruction = false; // an instruction-tree node
    int kind = TreeKind::Plain;
    wxString label;
    wxString key;
    int image = 0;
    // Project nodes: the document, the block container, a block or a table.
    void* object = nullptr;
    // Configuration nodes: WorkspacePageTag + list position.
    uint32_t tag = 0;
    // Configuration nodes: the picture index of their entry (-1 for others).
    int picture = -1;
    // Instruction entries.
    int elementId = 0;
    bool enabled = false;
    std::vector<WorkspaceNode> children;

    // The first child with that key and tree (instruction or project); null when none.
    const WorkspaceNode* Child(const wxString& childKey, bool instructionNode = false) const;
};

struct WorkspaceSource {
    CLadderDoc* doc = nullptr;
    bool hasConfig = false; // a configuration document exists
    std::vector<WorkspaceConfigEntry> config;
    bool fileBrowserMode = false;
};

// Builds the tree under a hidden root. False when there is no document (the
// root then holds the communication and file nodes only).
bool WorkspaceTree_Build(const WorkspaceSource& source, WorkspaceNode& root);

// "<title up to its last '.'>(PlcCore:<model>)".
wxString WorkspaceTree_ProjectLabel(const CLadderDoc& doc);
// "Main(OB0)", "Pump(SBR3)", "SBR-3(SBR3)": display name and short name.
wxString WorkspaceTree_BlockLabel(const CProgramBlock& block);

// The instruction root of a model with its category folders and entries, and
// the subroutine calls of the document.
WorkspaceNode InstructionTree_Build(int model, const CLadderDoc* doc);
// The call entries of the document's subroutines; none without a document.
std::vector<WorkspaceNode> InstructionTree_CallEntries(const CLadderDoc* doc);
// The id a call entry inserts: element-type count + 200 + the subroutine's number.
int InstructionTree_CallId(uint32_t number);
// The first id that inserts a CALL.
int InstructionTree_FirstCallId();
