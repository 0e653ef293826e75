// The program-block records of the project stream.
#include <memory>

#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/project/ProjectClock.h"
#include "ladder/model/project/StreamText.h"
#include "support/bytes/ByteIO.h"

namespace {

// The lists in stream order.
constexpr int StreamListOrder[] = {BlockType::Subroutine, BlockType::Interrupt, BlockType::Main};

// The record of a list without rungs or symbols.
void SaveEmptyNetworks(ByteWriter& out)
{
    out.u32le(0);
    out.u32le(0);
}

} // namespace

bool CProgramBlock::Save(ByteWriter& out)
{
    saveTime_ = ProjectClock_Now();
    // The type goes in the upper 16 bits: a type value of 1 with number 3 would give 0x00010003.
    // Load ignores the upper half, because the list being read already fixes the type.
    out.u32le((static_cast<uint32_t>(type_) << 16) | number_);
    out.u32le(spare_);
    out.u32le(saveTime_);
    if (!WriteStreamText(out, userName_) || !WriteStreamText(out, text1_) || !WriteStreamText(out, text2_))
        return false;
    if (!active_) {
        // Load expects a network list after the texts, so an empty one is written when the block
        // has none.
        SaveEmptyNetworks(out);
        return true;
    }
    return active_->Save(out);
}

bool CProgramBlock::Load(ByteReader& in)
{
    number_ = in.u32le() & 0xFF;
    spare_ = in.u32le();
    saveTime_ = in.u32le();
    if (!in.ok() || !ReadStreamText(in, userName_) || !ReadStreamText(in, text1_) || !ReadStreamText(in, text2_))
        return false;
    auto list = std::make_unique<CNetworkList>(this, type_);
    // On failure the block keeps its previous list, but its number, save time and spare word have
    // already been overwritten.
    if (!list->Load(in)) {
        list->Clear();
        return false;
    }
    if (list->GetRungCount() == 0)
        list->AppendRungs(1);
    SetNetworks(std::move(list));
    return true;
}

bool CProgramBlocks::Save(ByteWriter& out) const
{
    for (int type : StreamListOrder) {
        const List& list = *ListOf(type);
        // The count goes before the blocks because Load has no other mark for the end of a list.
        out.u32le(static_cast<uint32_t>(list.size()));
        for (CProgramBlock* block : list)
            if (!block->Save(out))
                return false;
    }
    return true;
}

bool CProgramBlocks::Load(ByteReader& in)
{
    for (int type : StreamListOrder) {
        const uint32_t count = in.u32le();
        if (!in.ok())
            return false;
        // A count past the end of the stream ends at the first block it cannot read.
        for (uint32_t i = 0; i < count; ++i) {
            auto block = std::make_unique<CProgramBlock>(type, this);
            // The unique_ptr still owns the block during adoption and deletes it if reading or
            // adopting fails; release() then hands it over on success.
            if (!block->Load(in) || !AdoptBlock(block.get())) {
                // Blocks adopted before the failure stay, so the lists are sorted here too.
                SortLists();
                return false;
            }
            block.release();
        }
        SortLists();
    }
    return true;
}
