// The device parameter transfer: batches from the configuration's pages, pieces,
// failures and their texts, the raised time-out, the whole-device steps, and
// download and upload at the simulator.
#include "comm/device/DevParamTransfer.h"
#include "comm/device/DeviceRequests.h"
#include "tests/comm/device/FakeDevParamConfig.h"
#include "tests/comm/link/LinkFixture.h"

#include <numeric>

using namespace linktest;

namespace {

// The first number of an ID travels as the third ID byte of a request and the second number as the
// second byte: kSub1 goes out as 00 01 02.
constexpr uint32_t kPage1 = DevBlockId(2, 0, 0), kSub1 = DevBlockId(2, 1, 0), kSub2 = DevBlockId(2, 2, 0);
constexpr uint32_t kPage2 = DevBlockId(5, 0, 0);

// Runs the transfer on a fake configuration. Each test has its own config member, whose image is
// the source of a download and the target of an upload.
class DevParams : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        // The error list is shared by all tests, and they compare it whole, so lines of an earlier
        // test must not remain.
        DevParamErrorList_Clear();
    }
    // Pages 2 (with two sub-blocks) and 5 of blocks of 20, 30, 40 and 50 bytes.
    void TwoPages()
    {
        config.AddBlock(kPage1, 20);
        config.AddBlock(kSub1, 30);
        config.AddBlock(kSub2, 40);
        config.AddBlock(kPage2, 50);
        // The order here is the order on the wire: a page's main block, its sub-blocks, then the
        // next page.
        config.pages = {{kPage1, {kSub1, kSub2}, false}, {kPage2, {}, false}};
        // Successive bytes differ and repeat only after 256, so a block filled from the wrong
        // place in the image is noticed.
        for (size_t i = 0; i < config.next; ++i)
            config.image[i] = static_cast<uint8_t>(i * 3 + 1);
    }
    void Online()
    {
        Serve(MB_MODE_RTU);
        ASSERT_TRUE(link().TryOpen());
        // Opening the link may leave requests in the log; the tests count from here.
        sim.ClearRequests();
    }
    // Operation and piece byte of each 0x48 request the simulator saw.
    std::vector<std::string> Blocks()
    {
        // The six bytes after the function code are three of the block ID, two of the operation
        // and the piece byte. Requests with other function codes are left out.
        std::vector<std::string> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests()) {
            if (r.pdu[0] == 0x48)
                out.push_back(ctrlsim::Hex(r.pdu.data() + 1, 6));
        }
        return out;
    }

    FakeDevParamConfig config;
};

// An area is cut into pieces of 128 bytes. The low seven bits of the piece byte count from 0 and
// 0x80 says that more follow: 300 bytes go as 128, 128 and 44, numbered 0x80, 0x81 and 0x02. An
// area of exactly 128 bytes needs one piece, and an empty one needs no request.
TEST_F(DevParams, PiecesOfTheTagArea)
{
    struct Case {
        uint32_t size;
        std::vector<uint8_t> pieces;
    };
    for (const Case& c : {Case {300, {0x80, 0x81, 0x02}}, Case {128, {0x00}}, Case {0, {}}, Case {129, {0x80, 0x01}}}) {
        FakeDevParamConfig local;
        local.AddBlock(FakeDevParamConfig::kTagArea, c.size);
        local.pages = {{FakeDevParamConfig::kTagArea, {}, false}};
        DevParamBatch batch;
        // False means that the batch was built. TransferDevParam_ has the opposite sense and
        // returns true on success.
        EXPECT_FALSE(_eMMBFunc_devPm_mmbcmd_MakeArrays(batch, false, local.ParamImage()));
        std::vector<uint8_t> pieces;
        for (const auto& r : batch)
            pieces.push_back(r->pdu[6]);
        EXPECT_EQ(pieces, c.pieces) << c.size;
        if (c.size == 300) {
            // Seven bytes of header stand before the data of a piece.
            EXPECT_EQ(batch[0]->reqLen, 7 + 128);
            EXPECT_EQ(batch[2]->reqLen, 7 + 44) << "the last piece carries the rest";
        }
    }
    // The command area by its index byte: index 0 goes in pieces, another index not at all.
    FakeDevParamConfig local;
    local.AddBlock(FakeDevParamConfig::kCommandArea, 200);
    // The 200 bytes of the area make both requests, 128 and 72 bytes; the other two IDs of this
    // page add none.
    local.pages = {{kPage1, {FakeDevParamConfig::kCommandArea, DevBlockId(3, 6, 1)}, true}};
    DevParamBatch batch;
    EXPECT_FALSE(_eMMBFunc_devPm_mmbcmd_MakeArrays(batch, true, local.ParamImage()));
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[0]->pdu[6], 0x80);
    EXPECT_EQ(batch[1]->pdu[6], 0x01);
    // When reading, the data is in the reply, so the expected length grows instead of the request
    // length.
    EXPECT_EQ(batch[0]->expLen, 7 + 128);
}

// Seven bits number 128 pieces, so the largest area is 128 x 128 = 16384 bytes. One byte more
// would need a piece number 128, which collides with the flag 0x80.
TEST_F(DevParams, AreaLargerThanThePieceNumbersCountIsRefused)
{
    FakeDevParamConfig local;
    local.AddBlock(FakeDevParamConfig::kTagArea, 16385);
    local.AddBlock(kPage2, 10);
    local.pages = {{FakeDevParamConfig::kTagArea, {}, false}, {kPage2, {}, false}};
    DevParamBatch batch;
    // Refusing an area does not fail the build: the area is left out with a line to the host, and
    // the pages after it are still added.
    EXPECT_FALSE(_eMMBFunc_devPm_mmbcmd_MakeArrays(batch, false, local.ParamImage()));
    ASSERT_EQ(batch.size(), 1u) << "only the other page";
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_NE(host.lines[0].Find("16385"), wxNOT_FOUND) << host.lines[0];
    // The same page list at the exact limit, with only the size changed.
    local.sizes[FakeDevParamConfig::kTagArea] = 16384;
    batch.clear();
    _eMMBFunc_devPm_mmbcmd_MakeArrays(batch, false, local.ParamImage());
    EXPECT_EQ(batch.size(), 129u) << "128 pieces and the other page";
}

TEST_F(DevParams, DownloadAndUpload)
{
    TwoPages();
    Online();
    EXPECT_FALSE(comApp_DevParamDownload()) << "false: it did not fail";
    // Operation 0x0007 writes a block. The closing step 0x000D is sent once, after the last block.
    EXPECT_EQ(Blocks(), (std::vector<std::string> {"00 00 02 00 07 00", "00 01 02 00 07 00", "00 02 02 00 07 00",
                                                   "00 00 05 00 07 00", "00 02 00 00 0D 00"}))
        << "the blocks, then step 13";
    const ctrlsim::ControllerState s = sim.device().State();
    // The state of the simulator is compared, so this proves what arrived and not merely what was
    // sent.
    for (uint32_t id : {kPage1, kSub1, kSub2, kPage2})
        EXPECT_EQ(s.blocks.at(id), config.Block(id, config.image)) << std::hex << id;

    // Upload into a cleared image: the simulator's blocks come back.
    std::vector<uint8_t> sent(config.image.begin(), config.image.begin() + config.next);
    // Without clearing, an upload that wrote nothing would still find the right bytes in the
    // image.
    std::fill(config.image.begin(), config.image.end(), 0);
    sim.ClearRequests();
    EXPECT_FALSE(comApp_DevParamUpload());
    EXPECT_EQ(std::vector<uint8_t>(config.image.begin(), config.image.begin() + config.next), sent);
    // One read for each block; an upload has no closing step.
    EXPECT_EQ(Blocks().size(), 4u);

    // One page into the reference copy.
    EXPECT_FALSE(comApp_DevParamSingleDebugUpload(kPage1));
    // The single page goes to the reference copy, and the image stays the value to compare with.
    // Checking a sub-block shows that the page is read with its sub-blocks.
    EXPECT_EQ(config.Block(kSub2, config.reference), config.Block(kSub2, config.image));
    EXPECT_EQ(config.Block(kPage2, config.reference), std::vector<uint8_t>(50, 0)) << "only that page";
    // True means failure for the comApp_ transfers.
    EXPECT_TRUE(comApp_DevParamSingleDebugUpload(DevBlockId(9, 0, 0))) << "no such page";
    EXPECT_TRUE(DevParamErrorList().empty());
}

TEST_F(DevParams, WholeDownloadSettingStartsWithStep12)
{
    TwoPages();
    // The setting adds step 12 (0x0C) in front of the four blocks, and step 13 still ends the
    // download: 1 + 4 + 1 = 6 requests.
    config.wholeDownload = 1;
    Online();
    EXPECT_FALSE(comApp_DevParamDownload());
    const std::vector<std::string> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks.front(), "00 02 00 00 0C 00");
    EXPECT_EQ(blocks.back(), "00 02 00 00 0D 00");
    // Taken from the whole log, so no other request goes out ahead of step 12.
    EXPECT_EQ(sim.Requests().front().pdu.size(), 7u + 100u) << "step 12 carries the product record";
}

// The percentage counts the requests finished before the refusal. kSub2 is third of four, so 2 / 4
// = 50%; kPage2 is fourth, so 3 / 4 = 75%.
TEST_F(DevParams, FailuresTheirTextsAndLines)
{
    TwoPages();
    Online();
    struct Case {
        uint32_t refused;  // the block whose write the device refuses
        const char* text;
        const char* line;
    };
    for (const Case& c : {Case {kSub2, "Device Param  Transfer error, 50% datas has transfered, check commcunication cable.",
                                "TransferDevParam_ error, all packs:4, only 2 ok"},
                          Case {kPage2, "Device Param  Transfer error, 75% datas has transfered, check commcunication cable.",
                                "TransferDevParam_ error, all packs:4, only 3 ok"}}) {
        DevParamErrorList_Clear();
        host.messages.clear();
        sim.device().Update([&](ctrlsim::ControllerState& s) {
            // The refusal of the previous case must go, or the second case would already stop at
            // kSub2.
            s.refusedOps.clear();
            s.refusedOps.insert({c.refused, 7});
        });
        DevParamBatch batch;
        ASSERT_FALSE(_eMMBFunc_devPm_mmbcmd_MakeArrays(batch, false, config.ParamImage()));
        ASSERT_EQ(batch.size(), 4u);
        sim.ClearRequests();
        EXPECT_FALSE(TransferDevParam_(batch, config.ParamImage()));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.text);
        // The callback's line of the refusal, then the summary.
        EXPECT_EQ(DevParamErrorList(),
                  (std::vector<wxString> {"eMMBFunc_devPm_CB,key" + wxString::Format("%X", c.refused) + ",op7.0x80\r\n",
                                          c.line}));
        // The refused request itself was sent, so it is counted too.
        EXPECT_EQ(Blocks().size(), c.refused == kSub2 ? 3u : 4u) << "nothing after the failure";
    }
}

// A request whose every reply is damaged fails after its three retries.
TEST_F(DevParams, DamagedReplies)
{
    TwoPages();
    Online();
    DevParamBatch batch;
    DevParam_AddBlockReq(kPage2, batch, true, config.ParamImage());
    DevParam_AddBlockReq(kPage1, batch, true, config.ParamImage());
    // The status read runs before the log is cleared and before replies are damaged, so it uses up
    // none of the four damaged replies.
    ASSERT_TRUE(comm_PlcStatusRead());
    sim.ClearRequests();
    // Exactly the first attempt and its three retries. A request for the second block would get a
    // good reply and show in the count.
    sim.CorruptNextChecksum(4);
    EXPECT_FALSE(TransferDevParam_(batch, config.ParamImage()));
    EXPECT_EQ(DevParamErrorList(), (std::vector<wxString> {"TransferDevParam_ error, all packs:2, only 0 ok"}));
    EXPECT_EQ(sim.RequestCount(), 4u) << "four attempts of the first, nothing of the second";
}

// A host that notes the link's response time-out at every progress update.
TEST_F(DevParams, ResponseTimeoutDuringATransfer)
{
    TwoPages();
    Serve(MB_MODE_RTU);
    // Just below the 3000 ms minimum, at it, and above it: only 2999 is raised, and 4000 must not
    // be lowered.
    for (uint16_t configured : {2999, 3000, 4000}) {
        // The link is opened again so that the new setting takes effect.
        link().Close();
        link().Settings().TimerOutRec = configured;
        ASSERT_TRUE(link().TryOpen());
        TimeoutWatch watch;
        DevParamBatch batch;
        _eMMBFunc_devPm_mmbcmd_MakeArrays(batch, true, config.ParamImage());
        EXPECT_TRUE(TransferDevParam_(batch, config.ParamImage()));
        // Without this check the loop below would pass on an empty list and prove nothing.
        ASSERT_FALSE(watch.timeouts.empty());
        for (uint32_t t : watch.timeouts)
            EXPECT_EQ(t, std::max<uint32_t>(configured, 3000)) << configured;
        EXPECT_EQ(link().ResponseTimeout(), configured) << "set back";
        // An empty batch succeeds, and the time-out is raised and set back as well.
        batch.clear();
        watch.timeouts.clear();
        EXPECT_TRUE(TransferDevParam_(batch, config.ParamImage()));
        EXPECT_EQ(link().ResponseTimeout(), configured);
    }
}

TEST_F(DevParams, WithoutDocumentOrLink)
{
    // Off line: false, no notice, no line.
    TwoPages();
    DevParamBatch batch;
    // Building a batch needs the configuration only, so it works without an open link.
    _eMMBFunc_devPm_mmbcmd_MakeArrays(batch, false, config.ParamImage());
    EXPECT_FALSE(TransferDevParam_(batch, config.ParamImage()));
    EXPECT_TRUE(host.progress.empty());
    EXPECT_TRUE(DevParamErrorList().empty());
    // No configuration document: nothing is built, nothing sent, and it is said.
    Online();
    // The link is open here, so the missing document is the only reason for the failures.
    config.hasDocument = false;
    EXPECT_TRUE(comApp_DevParamDownload());
    EXPECT_TRUE(comApp_DevParamUpload());
    EXPECT_TRUE(Blocks().empty());
    // One message for each of the two calls.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "error! exec _eMMBFunc_devPm_mmbcmd_MakeArrays(...) when pDoc is Null.");
}

TEST_F(DevParams, ProductBlock)
{
    Online();
    sim.device().Update([](ctrlsim::ControllerState& s) {
        // The record is padded with zeros after the 11 characters, and the text must end at the
        // first zero.
        s.blocks[kDevBlockProduct].assign(100, 0);
        std::memcpy(s.blocks[kDevBlockProduct].data(), "KV-DAM-Test", 11);
    });
    EXPECT_FALSE(comApp_DevParamReadFails());
    EXPECT_EQ(comApp_DevParamStateText(), "KV-DAM-Test");
    // Four lost replies use up the first attempt and its three retries, so the read fails for
    // good.
    sim.DropReplies(4);
    EXPECT_EQ(comApp_DevParamStateText(), "") << "a failed read";
}

} // namespace
