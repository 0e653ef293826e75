// The program blocks of a project: one main block, up to 128 subroutines and up
// to 128 interrupt routines, each list owning its blocks in ascending number.
#pragma once

#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;
class CLadderDoc;
class CProgramBlock;

class CProgramBlocks
{
public:
    using List = std::vector<CProgramBlock*>;

    explicit CProgramBlocks(CLadderDoc* document = nullptr);
    // Deletes every block (no view handling).
    virtual ~CProgramBlocks();

    CProgramBlocks(const CProgramBlocks&) = delete;
    CProgramBlocks& operator=(const CProgramBlocks&) = delete;

    CLadderDoc* GetDocument() const { return document_; }
    const List& MainList() const { return main_; }
    const List& InterruptList() const { return interrupts_; }
    const List& SubroutineList() const { return subroutines_; }
    // Every block: main, interrupt, then subroutine list.
    List AllBlocks() const;
    // Capacity of a type's list: 1 main block, 128 of the others (0 for other types).
    static int Capacity(int type);

    // A new block of type 1..3 with the lowest free number; null when the type
    // is unknown or its list is full.
    CProgramBlock* CreateBlock(int type);
    // Gives a block (owned from now on) the lowest free number of its list; false
    // (the caller keeps it) for an unknown type or a full list.
    bool AddBlock(CProgramBlock* block);
    // Appends a block read elsewhere (owned from now on) keeping its number;
    // false (the caller keeps it) for an unknown type or a full list. The caller
    // sorts the lists after the last block.
    bool AdoptBlock(CProgramBlock* block);
    void SortLists();
    bool IsNumberUsed(int type, uint32_t number) const;
    CProgramBlock* FindSubroutine(uint32_t number) const;
    // Asks for a new number; false when cancelled or the number is taken (the
    // block's own number counts as taken).
    bool ChangeBlockNumber(CProgramBlock* block);
    // Detaches the block's pages, removes and deletes it; false when it is not
    // one of the lists' blocks.
    bool DeleteBlock(CProgramBlock* block);
    // Main, SBR-0 and INT-0, each with one empty rung.
    bool CreateDefaultBlocks();
    void DeleteAllBlocks();
    // Closes the instruction-list and ladder frames and deletes every block.
    void RemoveAll();

    // Project stream section: the subroutine, interrupt and main lists, each a
    // count and its blocks. Load adds the blocks read to the lists, keeping
    // their numbers, and sorts each list; false at the first block that fails
    // to read or does not fit its list.
    bool Save(ByteWriter& out) const;
    bool Load(ByteReader& in);

    void NotifyAll(int code);
    void SetModified(bool modified);
    void UpdateSymbolRows();

    // Show a block (null: the one the other frame shows, else the main block)
    // in the ladder child frame or the instruction-list frame, with every
    // block's page added; a locked project only opens or raises the frame.
    void ShowBlock(CProgramBlock* block);
    void ShowBlockStl(CProgramBlock* block);

private:
    List* ListOf(int type);
    const List* ListOf(int type) const;
    void AfterBlocksChanged(bool full);
    void ShowInFrame(const char* key, CProgramBlock* block, bool select);
    void ShowBlockIn(const char* key, const char* otherKey, CProgramBlock* block);

    List main_;
    List interrupts_;
    List subroutines_;
    CLadderDoc* document_;
};
