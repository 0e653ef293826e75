// The two list reads of the SD card: the queue is emptied first, then the list is
// read again; against the simulator and with the link closed.
#include "comm/device/DeviceFs.h"
#include "comm/device/FsListRead.h"
#include "tests/comm/link/LinkFixture.h"

using namespace linktest;

namespace {

class FsListRead : public LinkOnSimulator
{
protected:
    void TearDown() override
    {
        FsFileList().clear();
        fs_QueueClear();
        LinkOnSimulator::TearDown();
    }
    // Stale entries and a queued key from an earlier read.
    static void Stale()
    {
        FsFileList().clear();
        FsFileList().push_back(std::make_unique<Cfsname>(0x990101u, 5));
        fs_QueueClear();
        fs_QueueAdd(0x990101u);
    }
};

} // namespace

TEST_F(FsListRead, ClosedLinkLeavesListAndQueueEmpty)
{
    Stale();
    EXPECT_FALSE(fs_ReadFileList());
    EXPECT_TRUE(FsFileList().empty());
    EXPECT_TRUE(FsUploadQueue().empty());
    Stale();
    EXPECT_FALSE(fs_ReadSdDirList("M0:\\SimCtrl\\202203\\*.*"));
    EXPECT_TRUE(FsFileList().empty());
    EXPECT_TRUE(FsUploadQueue().empty());
}

TEST_F(FsListRead, WholeCardAndOneFolderSorted)
{
    if (!InProcess())
        GTEST_SKIP() << "sets the simulator's card";
    sim.device().Update([](ctrlsim::ControllerState& s) {
        for (uint32_t key : {0x220305u, 0x220301u, 0x220402u})
            s.sd.files[key] = ctrlsim::Bytes(8, 1);
    });
    Serve(MB_MODE_TCP);
    ASSERT_TRUE(link().TryOpen());
    Stale();
    ASSERT_TRUE(fs_ReadFileList());
    EXPECT_TRUE(FsUploadQueue().empty());
    std::vector<uint32_t> keys;
    for (const auto& e : FsFileList())
        keys.push_back(e->key);
    EXPECT_EQ(keys, (std::vector<uint32_t>{0x220301u, 0x220305u, 0x220402u}));
    Stale();
    ASSERT_TRUE(fs_ReadSdDirList("M0:\\SimCtrl\\202203\\*.*"));
    EXPECT_TRUE(FsUploadQueue().empty());
    ASSERT_EQ(FsFileList().size(), 2u);
    EXPECT_STREQ(FsFileList()[0]->path, "M0:\\SimCtrl\\202203\\220301");
    EXPECT_TRUE(FsFileList()[1]->hasPath);
}
