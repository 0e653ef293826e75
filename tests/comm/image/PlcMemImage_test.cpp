// The controller memory image: values and texts by operand kind, the used mask,
// bounds, the block store by area, and the monitoring list against the simulator.
#include "comm/image/BlockStore.h"
#include "comm/image/PlcMemImage.h"
#include "comm/link/MonitorRequests.h"
#include "ladder/InstallPoints.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/codes/OperandTypes.h"
#include "tests/comm/ShippedModels.h"
#include "tests/comm/link/LinkFixture.h"
#include "tests/ladder/model/ModuleTestEnv.h"

#include <algorithm>
#include <cstring>

using namespace linktest;
namespace OT = OperandType;
namespace OK = OperandKind;

namespace {

// Has to stay the model that operands are parsed for without a project, or the texts and the image
// would use different address maps.
constexpr int kModel = 8;

// An operand of a kind, parsed for the current model (8 without a project).
struct Operand {
    Operand(int kind, const char* text) : param(kind, nullptr)
    {
        param.SetText(text);
        param.Parse();
    }
    CElementParam param;
};

// Fixture with an image for kModel, installed as the current one so that free functions such as
// StoreReadBlock and MonReq_Build find it. The installed pointer does not own the image; the
// fixture does.
class MemImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        image = std::make_unique<CPlcMemImage>(kModel);
        InstallCurrentMemImage(image.get());
    }
    // Takes the image out of use before the fixture's members are destroyed, so that no dangling
    // pointer stays installed.
    void TearDown() override { InstallCurrentMemImage(nullptr); }
    int Addr(int type, uint32_t address) { return PlcModule_OperandAddr(kModel, type, address); }
    void Put(int address, std::vector<uint8_t> bytes)
    {
        ASSERT_TRUE(image->StoreValues(static_cast<uint32_t>(address), bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    wxString Text(const Operand& o)
    {
        // Starts from a text that no case expects, so a call that reports success without writing
        // is told apart from the empty text a constant gives.
        wxString t = "unchanged";
        EXPECT_TRUE(image->GetValueText(t, o.param));
        return t;
    }

    ShippedModels models;
    std::unique_ptr<CPlcMemImage> image;
};

TEST_F(MemImage, ValuesAndTexts)
{
    ASSERT_GT(image->RamSize(), 0);
    ASSERT_LE(image->RamSize(), CPlcMemImage::kRegionSize);
    // Values lie low byte first: FE FF is 0xFFFE, which reads as 65534 unsigned and -2 signed. The
    // two VW100 cases share these bytes and differ in operand kind alone.
    Put(Addr(OT::VW, 100), {0xFE, 0xFF});
    Put(Addr(OT::Tcur, 5), {0xFE, 0xFF});
    Put(Addr(OT::VD, 200), {0x00, 0x00, 0xC0, 0x3F});  // 1.5f
    Put(Addr(OT::VD, 300), {0x78, 0x56, 0x34, 0x12});
    // A bit address is turned into the address of the byte that holds it. I0.3 is bit 3 of its
    // byte, hence 0x08.
    Put(Addr(OT::I, 3), {0x08});
    struct Case {
        const char* name;
        int kind;
        const char* text;
        uint32_t value;
        const char* shown;
    };
    // A signed word is widened to 32 bits in the value itself, so 0xFFFE becomes 0xFFFFFFFE. A
    // timer keeps 0xFFFE as its value and is signed only in its text. A constant has a value but
    // an empty text.
    const std::vector<Case> cases = {
        {"signed VW", OK::TAB_INTINPUT, "VW100", 0xFFFFFFFE, "-2"},
        {"unsigned VW", OK::TAB_WORDINPUT, "VW100", 0xFFFE, "65534"},
        {"timer: its current value, shown signed", OK::TAB_TIMINDEX, "T5", 0xFFFE, "-2"},
        {"real VD", OK::TAB_REALINPUT, "VD200", 0x3FC00000, "1.5"},
        {"double word", OK::TAB_DWORDINPUT, "VD300", 0x12345678, "305419896"},
        {"bit", OK::TAB_BOOLINPUT, "I0.3", 1, "1"},
        {"other bit", OK::TAB_BOOLINPUT, "I0.2", 0, "0"},
        {"constant", OK::TAB_INTINPUT, "100", 100, ""},
    };
    for (const Case& c : cases) {
        Operand o(c.kind, c.text);
        ASSERT_FALSE(o.param.IsMarkedInvalid()) << c.name;
        EXPECT_EQ(image->GetValue(o.param), c.value) << c.name;
        EXPECT_EQ(Text(o), c.shown) << c.name;
    }
    EXPECT_EQ(image->GetBit(OT::I, 3), 1);
    EXPECT_EQ(SignExtend16(0x7FFF), 0x7FFFu);
    // Bits above the low 16 are dropped first: 0x18000 leaves 0x8000, whose sign bit then fills
    // the upper half.
    EXPECT_EQ(SignExtend16(0x18000), 0xFFFF8000u);
}

TEST_F(MemImage, AccessesStayInsideTheRam)
{
    const int ram = image->RamSize();
    const uint8_t b[4] = {1, 2, 3, 4};
    // Four bytes from ram - 4 end exactly at the last byte, the highest start that fits; one
    // further is refused whole.
    EXPECT_TRUE(image->StoreValues(static_cast<uint32_t>(ram - 4), b, 4));
    EXPECT_FALSE(image->StoreValues(static_cast<uint32_t>(ram - 3), b, 4)) << "past the end";
    // Taken as a signed number this address would be -16 and would slip under a check against the
    // upper end alone.
    EXPECT_FALSE(image->StoreValues(0xFFFFFFF0u, b, 4));
    EXPECT_EQ(image->GetBit(OT::V, 0xFFFFFF), 0);
    // The 3 and 4 come from the store that fitted. Had the refused one written even its first
    // bytes, 2 and 3 would stand here. What lies past the end reads as 0.
    EXPECT_EQ(image->Values(static_cast<uint32_t>(ram - 2), 4), (std::vector<uint8_t> {3, 4, 0, 0}));
    // A RAM reply past the end is refused as a bad reply.
    EXPECT_NE(StoreReadBlock(b, static_cast<uint16_t>(ram - 2), 4, AREA_RAM), REPLY_STORE_OK);
    EXPECT_EQ(StoreReadBlock(b, 0, 4, AREA_RAM), REPLY_STORE_OK);
    InstallCurrentMemImage(nullptr);
    // A missing image has a result of its own, distinct from the one for a bad reply.
    EXPECT_EQ(StoreReadBlock(b, 0, 4, AREA_RAM), REPLY_STORE_NO_IMAGE);
}

TEST_F(MemImage, UsedMaskFromTheProgramsOperands)
{
    wxArrayString texts;
    for (const char* t : {"V1500.2", "VW1600", "VD1700", "VB1800", "bad text", "T5"})
        texts.Add(t);
    // Marks the bytes each text refers to, as many as its width: one bit for V1500.2, two bytes
    // for VW, four for VD, one for VB. The unreadable text must not stop the others from being
    // marked.
    image->ApplyTextList(texts);
    const std::vector<uint8_t> mask = image->UsedMask();
    ASSERT_EQ(static_cast<int>(mask.size()), image->RamSize());
    // Bit operands are addressed by bit number: 1500 * 8 + 2 = 12002, which is bit 2 of byte 1500,
    // so the mask holds 1 << 2 = 0x04.
    EXPECT_EQ(mask[Addr(OT::V, 1500 * 8 + 2)], 0x04) << "one bit";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(mask[Addr(OT::VW, 1600) + i], 0xFF);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mask[Addr(OT::VD, 1700) + i], 0xFF);
    EXPECT_EQ(mask[Addr(OT::VB, 1800)], 0xFF);
    EXPECT_EQ(mask[Addr(OT::VB, 1801)], 0x00);
    EXPECT_EQ(mask[Addr(OT::VB, 1499)], 0x00) << "V is marked only up to 1024 bytes";
    EXPECT_EQ(mask[Addr(OT::VB, 1023)], 0xFF);
    // The analogue outputs by their own count (the model has more inputs than outputs).
    const int aqw = PlcModule_AreaBase(kModel, OT::AQW);
    const int outputs = PlcModule_AreaSize(kModel, OT::AQW);
    // The check past the outputs further down means something only if the two counts differ, as it
    // is there to catch the input count used for the outputs.
    ASSERT_LT(outputs, PlcModule_AreaSize(kModel, OT::AIW));
    for (int i = 0; i < 2 * outputs; ++i)
        EXPECT_EQ(mask[aqw + i], 0xFF) << i;
    // Tells whether an address is marked whatever the program uses. The byte areas count in bytes,
    // with V cut at 1024; timer and counter bits take an eighth of a byte each, and their current
    // values and the analogue inputs two bytes each. For 256 timers that would be 32 and 512
    // bytes.
    auto inAlwaysMarked = [&](int a) {
        for (int t : {OT::IB, OT::QB, OT::MB, OT::SMB, OT::SB, OT::VB}) {
            const int base = PlcModule_AreaBase(kModel, t);
            const int n = t == OT::VB ? 1024 : PlcModule_AreaSize(kModel, t);
            if (a >= base && a < base + n)
                return true;
        }
        const int counts[] = {PlcModule_AreaSize(kModel, OT::T) / 8, PlcModule_AreaSize(kModel, OT::C) / 8,
                              2 * PlcModule_AreaSize(kModel, OT::T), 2 * PlcModule_AreaSize(kModel, OT::C),
                              2 * PlcModule_AreaSize(kModel, OT::AIW)};
        const int bases[] = {PlcModule_AreaBase(kModel, OT::T), PlcModule_AreaBase(kModel, OT::C),
                             PlcModule_AreaBase(kModel, OT::Tcur), PlcModule_AreaBase(kModel, OT::Ccur),
                             PlcModule_AreaBase(kModel, OT::AIW)};
        for (int i = 0; i < 5; ++i)
            if (a >= bases[i] && a < bases[i] + counts[i])
                return true;
        return false;
    };
    // The first byte behind the analogue outputs. Another area that is marked in any case may
    // begin right there, so the check is made only where none does.
    const int after = aqw + 2 * outputs;
    if (!inAlwaysMarked(after))
        EXPECT_EQ(mask[after], 0x00) << "not twice the input count";

    // A new model clears everything.
    Put(Addr(OT::VW, 100), {1, 2});
    // Changing the model drops the mask and the values together, as addresses of one model mean
    // nothing in another. With no byte marked, building the monitoring list gives no requests.
    EXPECT_TRUE(image->SetPlcType(3));
    EXPECT_EQ(image->GetPlcType(), 3);
    const std::vector<uint8_t> cleared = image->UsedMask();
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), 0), static_cast<long>(cleared.size()));
    EXPECT_EQ(image->Values(0, 8), std::vector<uint8_t>(8, 0));
    MonReq_Build();
    EXPECT_EQ(MonReq_Count(), 0u);
}

TEST(MemImageModels, RamLargerThanTheRegionsIsRefused)
{
    testutil::TempDir dir;
    ASSERT_TRUE(moduletest::WritePackage(dir.file("Big.datz"), moduletest::ModelMembers("Big", 50, "vb,40000\n")));
    ShippedModels models(wxString::FromUTF8(dir.path() + "/"));
    // Confirms that the package was loaded and is too large, so that the refusal below is due to
    // the size and not to an unknown model.
    ASSERT_GT(PlcModule_RamSize(50), CPlcMemImage::kRegionSize);
    CPlcMemImage image(8);
    // A refused model does not leave the earlier one in force: the RAM size falls to 0, and even a
    // one-byte store at address 0 then fails.
    EXPECT_FALSE(image.SetPlcType(50));
    EXPECT_EQ(image.RamSize(), 0);
    const uint8_t b = 1;
    EXPECT_FALSE(image.StoreValues(0, &b, 1));
}

TEST_F(MemImage, MonitoringRuns)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> used;    // address, count
        std::vector<std::pair<int, int>> reads;   // address, count
    };
    const int ram = image->RamSize();
    // A request reads at most 128 bytes and covers a single unbroken run. The 131 bytes from 10
    // are split into 128 and 3, the second starting at 10 + 128 = 138. Bytes 2 to 4 are unmarked
    // in the gap case, so they are not read along.
    const std::vector<Case> cases = {
        {"bytes 10 to 140", {{10, 131}}, {{10, 128}, {138, 3}}},
        {"the last RAM byte", {{ram - 1, 1}}, {{ram - 1, 1}}},
        {"two runs with a gap", {{0, 2}, {5, 1}}, {{0, 2}, {5, 1}}},
        {"exactly 128", {{300, 128}}, {{300, 128}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        image->Clear();
        for (const auto& u : c.used)
            image->MarkUsed(u.first, u.second);
        MonReq_Build();
        std::vector<std::pair<int, int>> reads;
        // Passing null gives the first request and passing a request gives the one after it, with
        // null behind the last.
        for (StrModbusReq* r = MonReq_Next(nullptr); r; r = MonReq_Next(r)) {
            EXPECT_EQ(r->pdu[0], FC_BLOCK_READ);
            EXPECT_EQ(r->pdu[1], AREA_RAM);
            // The count is in byte 2 and the address in bytes 3 and 4, high byte first: 300 is
            // sent as 01 2C, and 1 << 8 | 0x2C gives 300 again.
            reads.emplace_back(r->pdu[3] << 8 | r->pdu[4], r->pdu[2]);
        }
        EXPECT_EQ(reads, c.reads) << c.name;
    }
    MonReq_Clear();
    InstallCurrentMemImage(nullptr);
    MonReq_Build();
    EXPECT_EQ(MonReq_Count(), 0u) << "no image, no list";
}

TEST(BlockStore, ByArea)
{
    // Area 4 appends; area 5 goes into the uploaded parameter block at its address.
    TransferSrcBuf() = "ab";
    const uint8_t four[3] = {'c', 'd', 'e'};
    EXPECT_EQ(StoreReadBlock(four, 0, 3, AREA_SOURCE), REPLY_STORE_OK);
    EXPECT_EQ(TransferSrcBuf(), "abcde");
    UploadedParamBlock_Clear();
    const uint8_t five[2] = {0x11, 0x22};
    EXPECT_EQ(StoreReadBlock(five, 172, 2, AREA_PARAM2), REPLY_STORE_OK);
    EXPECT_EQ(UploadedParamBlock()[172], 0x11);
    // Two bytes at the last address: the first is stored, the second has no room, and the reply
    // still counts as good.
    EXPECT_EQ(StoreReadBlock(five, kUploadParamBlockSize - 1, 2, AREA_PARAM2), REPLY_STORE_OK);
    EXPECT_EQ(UploadedParamBlock().back(), 0x11) << "what falls past the end is dropped";
    // Area 10 at address 0 without a valid header: length 0, bytes stored all the same.
    std::vector<uint8_t> wire(16, static_cast<uint8_t>(~0x33));
    EXPECT_EQ(StoreReadBlock(wire.data(), 0, 16, AREA_CONTROLLER_SOURCE), REPLY_STORE_OK);
    EXPECT_EQ(ControllerSourceLength(), 0u);
    // Bytes of this area arrive inverted, so 0xCC on the wire is stored as 0x33. Address 0 also
    // starts the buffer afresh, which is why "abcde" from the first check is gone.
    EXPECT_EQ(TransferSrcBuf(), std::string(16, '\x33'));
    // With a valid header the length is taken, and the next reply appends.
    uint8_t head[16] = {0x01, 0x00, 0x55, 0xAA};
    for (uint8_t& b : head)
        b = static_cast<uint8_t>(~b);
    EXPECT_EQ(StoreReadBlock(head, 0, 16, AREA_CONTROLLER_SOURCE), REPLY_STORE_OK);
    // The length stands in the first two bytes, high byte first: 01 00 is 256. It is the announced
    // length, not the number of bytes received so far.
    EXPECT_EQ(ControllerSourceLength(), 256u);
    EXPECT_EQ(StoreReadBlock(wire.data(), 16, 2, AREA_CONTROLLER_SOURCE), REPLY_STORE_OK);
    // An address other than 0 appends: 16 + 2 = 18.
    EXPECT_EQ(TransferSrcBuf().size(), 18u);
    // Area 11: the device parameter packet, length from its header.
    uint8_t packet[8] = {0x34, 0x01, 0x55, 0xAA, 0, 0, 'P', 'M'};
    for (uint8_t& b : packet)
        b = static_cast<uint8_t>(~b);
    EXPECT_EQ(StoreReadBlock(packet, 0, 8, AREA_DEVICE_PARAMS), REPLY_STORE_OK);
    // Here the length is low byte first, the reverse of the source header: 34 01 is 0x134. The
    // buffer holds just the 8 bytes that have arrived, already inverted back.
    EXPECT_EQ(DeviceParamSourceLength(), 0x134u);
    EXPECT_EQ(GetDevParamBuf().size(), 8u);
    EXPECT_EQ(GetDevParamBuf()[6], 'P');
    // Any other area: dropped, and the reply counts as good.
    EXPECT_EQ(StoreReadBlock(five, 0, 2, 7), REPLY_STORE_OK);
    // The source header empties the source image first.
    const uint8_t src[16] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    // This header is taken as it is, without inverting: 9 stays 9. The 18 bytes held before are
    // replaced, not added to.
    EXPECT_EQ(StoreSrcHead(src), REPLY_STORE_OK);
    EXPECT_EQ(TransferSrcBuf(), std::string(16, '\x09'));
}

using Monitoring = LinkOnSimulator;

TEST_F(Monitoring, PassesAndFailuresAtTheSimulator)
{
    ShippedModels models;
    CPlcMemImage image(kModel);
    InstallCurrentMemImage(&image);
    Serve(MB_MODE_RTU);
    ASSERT_TRUE(link().TryOpen());
    sim.device().Update([](ctrlsim::ControllerState& c) {
        // Gives neighbouring bytes different values, so a reply stored at the wrong offset would
        // show: byte 10 holds 70, and byte 40 holds 280 - 256 = 24.
        for (int i = 0; i < 300; ++i)
            c.ram[i] = static_cast<uint8_t>(i * 7);
    });
    image.MarkUsed(10, 131);
    MonReq_Build();
    int asks = 0;
    for (StrModbusReq* r = MonReq_Next(nullptr); r; r = MonReq_Next(r)) {
        EXPECT_TRUE(MonReq_Ask(r));
        ++asks;
    }
    EXPECT_EQ(asks, 2);
    // Two requests were answered but one event is posted, since it counts passes through the list
    // and not replies.
    EXPECT_EQ(events.Count(CMD_MONITOR_PASS, 0), 1) << "one pass";
    const std::vector<uint8_t> values = image.Values(10, 131);
    for (int i = 0; i < 131; ++i)
        ASSERT_EQ(values[i], static_cast<uint8_t>((10 + i) * 7)) << i;
    // Two failures are retried; three post 6078.
    sim.DropReplies(2);
    // A request gets three attempts in all. With two replies dropped the third attempt succeeds
    // and nothing is posted; with three dropped the request fails and the controller is reported
    // off line once.
    EXPECT_TRUE(MonReq_Ask(MonReq_Next(nullptr)));
    EXPECT_EQ(events.Count(CMD_PLC_OFFLINE, 0), 0);
    sim.DropReplies(3);
    EXPECT_FALSE(MonReq_Ask(MonReq_Next(nullptr)));
    EXPECT_EQ(events.Count(CMD_PLC_OFFLINE, 0), 1);
    MonReq_Clear();
    events.Clear();
    EXPECT_EQ(MonReq_Next(nullptr), nullptr);
    EXPECT_TRUE(events.Events().empty()) << "an empty list posts nothing";
    // The image is a local variable, so it must be uninstalled before it goes out of scope.
    InstallCurrentMemImage(nullptr);
}

// The retries of a request stay on the open of the link it was first asked
// on: a link found closed at the first attempt and opened again before the
// next may lead to another controller, which is not read.
TEST_F(Monitoring, RetriesStayOnTheOpenOfTheFirstAttempt)
{
    ShippedModels models;
    CPlcMemImage image(kModel);
    InstallCurrentMemImage(&image);
    Serve(MB_MODE_TCP);
    ASSERT_TRUE(link().TryOpen());
    image.MarkUsed(10, 4);
    MonReq_Build();
    StrModbusReq* r = MonReq_Next(nullptr);
    ASSERT_NE(r, nullptr);
    // The request was built while the link was open but is first asked on a closed one, so the
    // reopening falls between its attempts.
    link().Close();
    // What the link opened again leads to holds other values.
    sim.device().Update([](ctrlsim::ControllerState& c) { std::fill(c.ram.begin(), c.ram.begin() + 20, 0x5A); });
    ReopeningHost reopening;
    reopening.reopen = [&] { return link().TryOpen(); };
    // Forgets the requests of the first open, so that what is looked at below was sent after this
    // point.
    sim.ClearRequests();
    EXPECT_FALSE(MonReq_Ask(r));
    EXPECT_TRUE(reopening.claimed);
    EXPECT_TRUE(link().IsLinkOpen());
    // The controller now holds 0x5A in these bytes, so zeros here prove that no reply of the
    // reopened link reached the image.
    EXPECT_EQ(image.Values(10, 4), std::vector<uint8_t>(4, 0)) << "nothing read on the link opened again";
    EXPECT_EQ(sim.Requests().back().pdu[0], 0x45) << "the open's last request, then none";
    EXPECT_EQ(events.Count(CMD_PLC_OFFLINE, 0), 0) << "the link opened again is not taken off line";
    // Asked anew, the request reads it.
    EXPECT_TRUE(MonReq_Ask(r));
    // Giving up does not spoil the request: the same object, asked again, starts on the link that
    // is open now.
    EXPECT_EQ(image.Values(10, 4), std::vector<uint8_t>(4, 0x5A));
    MonReq_Clear();
    InstallCurrentMemImage(nullptr);
}

// The project document asks its host for the image and publishes it; the
// monitor's replies reach what the ladder model reads.
class ImageHost : public ILadderDocHost
{
public:
    std::unique_ptr<IPlcMemImage> CreateMemImage(int model) override { return CreatePlcMemImage(model); }
};

TEST_F(Monitoring, ImageOfTheProjectDocument)
{
    ShippedModels models;
    ImageHost docHost;
    auto doc = std::make_unique<CLadderDoc>(&docHost);
    // The model is set before InitNew, and the image that the host makes for the document is then
    // for that model.
    doc->SetTargetType(kModel);
    ASSERT_TRUE(doc->InitNew());
    CPlcMemImage* image = CurrentPlcMemImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPlcType(), kModel);
    Serve(MB_MODE_TCP);
    ASSERT_TRUE(link().TryOpen());
    const int q = PlcModule_OperandAddr(kModel, OT::Q, 0);
    // 0x05 sets bits 0 and 2 of the first output byte. Bit 1 stays clear between them, so the
    // three reads below would show bits that were shifted or mixed up.
    sim.device().Update([&](ctrlsim::ControllerState& c) { c.ram[q] = 0x05; });
    wxArrayString texts;
    texts.Add("Q0.2");
    image->ApplyTextList(texts);
    MonReq_Build();
    for (StrModbusReq* r = MonReq_Next(nullptr); r; r = MonReq_Next(r))
        ASSERT_TRUE(MonReq_Ask(r));
    // Reads through the published interface, not through the pointer used to fill the image, to
    // show that both lead to the same data.
    const IPlcMemImage* published = CurrentMemImage();
    EXPECT_EQ(published->GetBit(OT::Q, 0), 1);
    EXPECT_EQ(published->GetBit(OT::Q, 1), 0);
    EXPECT_EQ(published->GetBit(OT::Q, 2), 1);
    MonReq_Clear();
    // The image goes with the document and is withdrawn from publication. `image` and `published`
    // must not be used after this.
    doc.reset();
    EXPECT_EQ(CurrentMemImage(), nullptr);
}

} // namespace
