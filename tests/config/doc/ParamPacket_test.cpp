// The device parameter packet: its check, the key list of a device model, the
// hash in both forms, the rebuild of an image from a received hash, and the
// developer dumps and round trip.
#include <cstring>
#include <functional>
#include <sys/stat.h>

#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/ConfigImport.h"
#include "config/doc/ParamPacket.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/blocks/McmdArea.h"
#include "config/doc/blocks/TagArea.h"
#include "config/shell/ConfigShell.h"
#include "config/tag/HashImage.h"
#include "config/tag/TagNameCheck.h"
#include "ladder/InstallPoints.h"
#include "ladder/compiler/CompileHost.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

// Checks that device parameters survive the trip from the live image through a key list and a hash
// to a checksummed packet, and back into a fresh image. A test first creates a document from a
// packed model, because that fixes which blocks exist and where they lie. FillFixture then writes
// known bytes straight into the live image, and the tests compare keys, lengths and restored bytes
// against them. The image, the document and the shell record are process-wide, so the fixture
// resets them around each test.
const char kPacketModel[] =
    "[NAME]\nDevice=D\n"
    "[MACHINE]\nMCU_EN=1\nCOMM_EN=1\nEMAIL_EN=1\nSOE_EN=1\nDLOGFS_EN=1\n"
    "[MCU]\nmcuEn=1\nRetenRage=1\ninfillter=1\noutFreeze=1\nsecret=1\n"
    "[COMM]\nuartCount=2\ntcpCount=3\nrouterTbls=2\ncmdGroup=3\ncmd_romSize=1024\ndnsGroup=2\neNetHw=1\n"
    "uart0=1|COM1|mbs,mbsr,mbm|0|8.1|0\nuart1=2|COM2|mbs\n"
    "tcp0=10|ETH1|mbsTcp,mbsrTcp|1|0|1\ntcp1=11|ETH2|mbsTcp,mbsrTcp|1|1\ntcp2=12|ETH3|mbsTcp,mbmTcp|-1|-1|2\n"
    "[EMAIL]\nviewEn=1\nemailEn=1\ntoCount=3\n"
    "[SOE]\ndien=1\naien=1\ndiChannelCount=8\naiChannelCount=10\n"
    "[DLOGFS]\nviewEn=1\ncount=2\n"
    "[taghash]\nsize=8192\n";

// Builds on the temporary configuration tree of ModelTest and adds the document, the tag name
// check and the shell record to what is reset. The static helpers address blocks by id, so they
// work only once ModelDoc has loaded a model.
class PacketTest : public ModelTest
{
protected:
    // The base goes first because it points KAVEL_HOME at the temporary directory and clears the
    // model tables. The shell record is replaced by a fresh one so that a developer mode switched
    // on elsewhere cannot leak in.
    void SetUp() override
    {
        ModelTest::SetUp();
        ConfigDoc_Release();
        TagName_Reset();
        ConfigShellRecord() = CConfigShellRecord();
    }
    // Runs in the reverse order of SetUp: the document goes before the base frees the models it
    // was created from.
    void TearDown() override
    {
        ConfigDoc_Release();
        TagName_Reset();
        ConfigShellRecord() = CConfigShellRecord();
        ModelTest::TearDown();
    }
    // Packs the text as model T of series S, scans the tree and opens a document on it. Callers
    // may drop the returned pointer, since TearDown releases the document through
    // ConfigDoc_Release.
    ConfigDoc* ModelDoc(const std::string& text = kPacketModel)
    {
        WriteModel("S", "T", text);
        cfgMachine_LoadAll();
        return ConfigDoc_Create("T");
    }
    // Finds a block from its table entry: start offset plus block size times the index held in the
    // id, so ComTcp | 2 lies two block sizes behind ComTcp | 0. The default image is looked up at
    // each call. The id must exist in the table, as the entry is used without a null check.
    static uint8_t* At(uint32_t id, uint8_t* image = DevParam_LiveImage())
    {
        const DevBlockInfo* b = DevParam_FindBlock(id);
        return image + b->offset + b->size * DevParam_Index(id);
    }
    // Copies as many bytes as the vector holds, with no check against the block size; a shorter
    // vector leaves the tail of the block as it was.
    static void Write(uint32_t id, const std::vector<uint8_t>& bytes)
    {
        std::memcpy(At(id), bytes.data(), bytes.size());
    }
    // Copies the terminating zero too, so the field reads as a C string whatever stood behind it.
    static void Text(uint8_t* at, const char* text) { std::memcpy(at, text, std::strlen(text) + 1); }
    // Gives a reproducible pattern: Run(0x10, 3) is 11 1E 2B in hex. The step of 13 is odd, so no
    // value repeats within 256 bytes, and a shifted or swapped copy shows up in the comparison.
    static std::vector<uint8_t> Run(uint8_t seed, size_t n)
    {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = static_cast<uint8_t>(seed + 13 * i + 1);
        return v;
    }
    // Every block of the fixture model filled with distinct values its key/value form carries.
    static void FillFixture()
    {
        Write(DevBlk::McuMcu, Run(0x10, 6));
        Write(DevBlk::McuInputFilter, Run(0x20, 8));
        Write(DevBlk::McuOutFreeze, Run(0x30, 18));
        Write(DevBlk::McuPwd, Run(0x40, 10));
        // The retentive block has 100 bytes: 30 compiled bytes, then five-byte range records,
        // group A from offset 30 and group B from 70. A record in use starts with 0x5A and holds
        // four more bytes. Here A has two records, at 30 and 35, and B has one.
        uint8_t* ret = At(DevBlk::McuRetentive);
        std::memset(ret, 0, 100);
        std::memcpy(ret, Run(0x50, 30).data(), 30);
        for (int a = 0; a < 2; ++a) {
            ret[30 + 5 * a] = 0x5A;
            std::memcpy(ret + 31 + 5 * a, Run(static_cast<uint8_t>(0x60 + a), 4).data(), 4);
        }
        ret[70] = 0x5A;
        std::memcpy(ret + 71, Run(0x70, 4).data(), 4);
        Write(DevBlk::ComUart | 0, {0x04, 0x43, 0x01, 0x05, 0x06, 0x07});
        Write(DevBlk::ComUart | 1, {0x02, 0x44, 0x02, 0x08, 0x09, 0x0A});
        // The first byte selects the channel's mode, and the mode decides which groups count as
        // used. The model line assigns the groups as router table, DNS group and command group,
        // with -1 for none: tcp2 ends in -1|-1|2 and so owns just command group 2.
        Write(DevBlk::ComTcp | 0, {0x08, 0x00, 0x03, 0x00, 0xF6, 0x01, 1, 2, 3, 4});
        Write(DevBlk::ComTcp | 1, {0x84, 0x00, 0x03, 0x00, 0xF7, 0x01, 5, 6, 7, 8});
        Write(DevBlk::ComTcp | 2, {0x82, 0x00, 0x04, 0x00, 0xF8, 0x01, 9, 10, 11, 12});
        std::vector<uint8_t> hw = Run(0x80, 54);
        // Clears the two 16-byte text fields at 22 and 38, so that the bytes behind "host1" and
        // "Maker" are zero and the whole 54 bytes can be compared after the round trip.
        std::memset(hw.data() + 22, 0, 32);
        std::memcpy(hw.data() + 22, "host1", 5);
        std::memcpy(hw.data() + 38, "Maker", 5);
        Write(DevBlk::ComTcpHw, hw);
        for (uint32_t r = 0; r < 2; ++r)
            Write(DevBlk::ComRouterTbl | r, Run(static_cast<uint8_t>(0x90 + r), DevParam_FindBlock(DevBlk::ComRouterTbl)->size));
        for (uint32_t d = 0; d < 2; ++d)
            Write(DevBlk::ComDnsIpTbl | d, Run(static_cast<uint8_t>(0xA0 + d), DevParam_FindBlock(DevBlk::ComDnsIpTbl)->size));
        // Command groups: head (owner, page, u16 length) and their bytes.
        for (int g = 0; g < 3; ++g) {
            uint8_t record[Mcmd_RecordBytes] = {};
            record[0] = static_cast<uint8_t>(0x40 | g); // replaced by the channel id on rebuild
            // The low byte of the length; the high byte stays zero from the initialiser. Group 2
            // therefore carries 10 bytes, which the round trip test looks for.
            record[2] = static_cast<uint8_t>(8 + g);
            std::memcpy(record + 4, Run(static_cast<uint8_t>(0xB0 + g), 8 + g).data(), 8 + g);
            // Command groups are written through the block operation instead of a plain copy into
            // the image, and are read back through Comm_Mcmd_Area_read.
            DevParamOpReq w(DevBlk::ComMbmCmd | static_cast<uint32_t>(g), DevOp::ap_w, record);
            ASSERT_TRUE(DevParam_Operate(DevParam_LiveImage(), w));
        }
        uint8_t* send = At(DevBlk::EmailSend);
        // The 114 bytes are text fields at 0, 34, 66 and 82 with two single bytes at 32 and 33.
        // Zeroing first keeps stale bytes behind the short strings out of the later comparison.
        std::memset(send, 0, 114);
        Text(send, "smtp.host");
        send[32] = 0x19;
        send[33] = 0x02;
        Text(send + 34, "account");
        Text(send + 66, "secret");
        Text(send + 82, "from@host");
        uint8_t* foot = At(DevBlk::EmailFoot);
        std::memset(foot, 0, 200);
        Text(foot, "footer\nline two\n");
        uint8_t* to = At(DevBlk::EmailTo);
        std::memset(to, 0, 242);
        // The count is followed, from offset 2, by one 40-byte slot per receiver. The block of 242
        // bytes has room for six, of which three are filled with toa@x, tob@x and toc@x.
        to[0] = 3;
        for (int k = 0; k < 3; ++k)
            Text(to + 2 + 40 * k, (std::string("to") + char('a' + k) + "@x").c_str());
        uint8_t* di = At(DevBlk::SoeDi);
        std::memset(di, 0, 12);
        std::memcpy(di, Run(0xC0, 8).data(), 8);
        uint8_t* ai = At(DevBlk::SoeAi);
        std::memset(ai, 0, 144);
        // The two groups share the model's ten analog channels as 4 + 6, and the masks at 8 and 76
        // have one bit set per channel: 0x0F for four, 0x3F for six. The second group's part
        // starts 68 bytes behind the first's.
        ai[0] = 4;
        ai[1] = 1;
        ai[4] = 6;
        ai[5] = 1;
        ai[8] = 0x0F;
        std::memcpy(ai + 12, Run(0xD0, 20).data(), 20);
        ai[76] = 0x3F;
        std::memcpy(ai + 80, Run(0xE0, 20).data(), 20);
        for (uint32_t l = 0; l < 2; ++l) {
            uint8_t* rec = At(DevBlk::DlogFs | l);
            std::memset(rec, 0, 104);
            std::memcpy(rec, Run(static_cast<uint8_t>(0x11 + l), 6).data(), 6);
            // The record count decides how much data follows from offset 8, at six bytes each: log
            // 0 has one record and 6 bytes, log 1 has two and 12. The rest stays zero.
            rec[6] = static_cast<uint8_t>(1 + l);
            std::memcpy(rec + 8, Run(static_cast<uint8_t>(0x21 + l), 6 * (1 + l)).data(), 6 * (1 + l));
        }
        ASSERT_TRUE(DevPm_TagHash_make(nullptr, "T1,vw0,first\r\nT2,v0.1,second\r\n", nullptr));
    }
    // Flattens the list into one string for substring checks: "-" marks an unused row and "^" a
    // child row, so "m.tcp0-^ " is an unused child. The trailing blank keeps one key from matching
    // the start of a longer one.
    static std::string Keys(const KeyList& list, bool usedOnly)
    {
        std::string out;
        for (const KeyListRow& r : list.rows)
            if (!usedOnly || r.used)
                out += r.key.ToStdString() + (r.used ? "" : "-") + (r.child ? "^" : "") + " ";
        return out;
    }
};

std::string K(uint32_t id)
{
    return DevParam_HashKeyName(id).ToStdString();
}

// Wraps a hash into a packet. A failure is recorded without stopping the test, and the caller then
// gets whatever the vector holds.
std::vector<uint8_t> Packet(const std::vector<uint8_t>& hash)
{
    std::vector<uint8_t> packet;
    EXPECT_EQ(DevParam_PacketFromHash(hash.data(), packet), 0);
    return packet;
}

} // namespace

TEST_F(PacketTest, PacketChecks)
{
    KeyList empty;
    std::vector<uint8_t> hash;
    ASSERT_EQ(KeyList_Hash(empty, hash), 0);
    EXPECT_EQ(testutil::Hex(hash.data(), hash.size()), "08 00 00 00 4B 56 00 00");
    const std::vector<uint8_t> small = Packet(hash);
    // Header fields are little endian: total length 0x0010, the marker 55 AA, the checksum, then
    // "PM". The sum covers the payload alone: 08 + 4B + 56 = A9.
    EXPECT_EQ(testutil::Hex(small.data(), small.size()), "10 00 55 AA A9 00 50 4D 08 00 00 00 4B 56 00 00");
    EXPECT_EQ(DevParam_UploadCheck(small), nullptr); // 17 bytes or fewer
    std::vector<uint8_t> none;
    EXPECT_EQ(DevParam_PacketFromHash(nullptr, none), -1);
    EXPECT_TRUE(none.empty());

    // The value is built with an explicit length because it contains zero bytes that would
    // otherwise end the string.
    ASSERT_EQ(HashImage_Build(HashMagic_Param, {{"mcu.mcu", std::string("\x05\xC8\x0C\0\0\0", 6)}, {"pd.name", "K"}}, hash), 0);
    const std::vector<uint8_t> good = Packet(hash);
    // A valid packet yields a pointer into the caller's own vector, just behind the eight header
    // bytes, so it is usable only while that vector lives unchanged.
    ASSERT_EQ(DevParam_UploadCheck(good), good.data() + 8);
    // python's sum of the payload.
    std::string payload(good.begin() + 8, good.end()), out;
    ASSERT_EQ(testutil::Run(testutil::Python() + " -c 'import sys;print(sum(sys.stdin.buffer.read())&0xFFFF)'", &out,
                            &payload),
              0);
    EXPECT_EQ(std::stoi(out), good[4] | good[5] << 8);
    EXPECT_EQ(DevParam_ImageLen(good.data(), good.size()), good.size());
    // Starting one byte late puts the marker in the wrong place, and seven bytes are less than a
    // header; both give length 0.
    EXPECT_EQ(DevParam_ImageLen(good.data() + 1, good.size() - 1), 0u);
    EXPECT_EQ(DevParam_ImageLen(good.data(), 7), 0u);

    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    // Each case damages a fresh copy of the valid packet in one respect. The last two also move
    // the low checksum byte by the amount the payload changed, +64 for "KV" to "kv" and -2 for the
    // length, so they aim past the checksum at the checks on the payload itself.
    const Damage cases[] = {
        {"checksum off by one", [](std::vector<uint8_t>& p) { ++p[4]; }},
        {"one byte longer", [](std::vector<uint8_t>& p) { p.push_back(0); }},
        {"magic", [](std::vector<uint8_t>& p) { p[2] = 0x56; }},
        {"tag", [](std::vector<uint8_t>& p) { p[6] = 'Q'; }},
        {"payload of the tag flavour", [](std::vector<uint8_t>& p) { p[12] = 'k'; p[13] = 'v'; p[4] = static_cast<uint8_t>(p[4] + ('k' - 'K') + ('v' - 'V')); }},
        {"payload length", [](std::vector<uint8_t>& p) { p[8] = static_cast<uint8_t>(p[8] - 2); p[4] = static_cast<uint8_t>(p[4] - 2); }},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> p = good;
        d.apply(p);
        EXPECT_EQ(DevParam_UploadCheck(p), nullptr) << d.what;
    }
}

TEST_F(PacketTest, KeyListOfTheModel)
{
    ModelDoc();
    FillFixture();
    KeyList list;
    ASSERT_FALSE(KeyList_Build(list, DevParam_LiveImage(), DevHash_Device));
    // uart0 in mbsr: router table used, no command group; uart1 has no groups;
    // tcp0 in mbsrTcp: router table only; tcp1 (0x84, upload) its DNS group;
    // tcp2 (0x82, master) its command group, keyed after it.
    const std::string all = Keys(list, false);
    EXPECT_NE(all.find("uart0 r.uart0^ m.uart0-^ uart1 "), std::string::npos) << all;
    EXPECT_NE(all.find("tcp0 r.tcp0^ m.tcp0-^ d.tcp0-^ tcp1 r.tcp1-^ d.tcp1^ tcp2 m.tcp2^ "), std::string::npos) << all;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // list begins with these two keys.
    EXPECT_EQ(all.rfind("pd.name mcu.mcu ", 0), 0u) << all;
    EXPECT_EQ(all.find("d.uart"), std::string::npos) << all;
    KeyList_Free(list);

    // The dump: used rows, then every row with the child tab and the marks.
    const wxString dump = DevParam_DumpText(DevHash_Device);
    EXPECT_TRUE(dump.StartsWith("/*--used-------------------------------------------*/\r\npd.name, lens:"));
    EXPECT_NE(dump.Find("\r\n\tr.tcp0, lens:"), wxNOT_FOUND);
    EXPECT_NE(dump.Find("\r\n\r\n/*--debug------------------------------------------*/\r\n"), wxNOT_FOUND);
    const wxString debug = dump.AfterFirst('\n').AfterFirst('/');
    wxString line;
    // Rows in use appear in both sections, but an unused one such as m.tcp0 appears just in the
    // second, where it is marked NoUsed.
    for (const wxString& l : wxSplit(dump, '\n'))
        if (l.StartsWith("\tm.tcp0"))
            line = l;
    EXPECT_TRUE(line.Matches("\tm.tcp0, lens:*, 0x*->NoUsed\r")) << line;
    for (const wxString& l : wxSplit(dump, '\n'))
        if (l.StartsWith("tags") || l.StartsWith("tag"))
            EXPECT_TRUE(l.EndsWith("->NoParam\r")) << l;
}

TEST_F(PacketTest, HashLimitsAndNoPages)
{
    // No category pages: the two section lines and a hash of pd.name and the controller blocks.
    ModelDoc("[NAME]\nDevice=D\n[MACHINE]\nMCU_EN=1\n[MCU]\nmcuEn=1\nsecret=1\n");
    const wxString dump = DevParam_DumpText(DevHash_Device);
    EXPECT_NE(dump.Find("/*--used"), wxNOT_FOUND);
    EXPECT_NE(dump.Find("/*--debug"), wxNOT_FOUND);
    const std::vector<uint8_t> hash = DevParam_HashMake(DevHash_Device);
    ASSERT_FALSE(hash.empty());
    EXPECT_NE(HashFile_Find(K(DevBlk::PdName).c_str(), hash.data()), nullptr);
    EXPECT_NE(HashFile_Find(K(DevBlk::McuMcu).c_str(), hash.data()), nullptr);
    const wxString used = dump.BeforeFirst('\r', nullptr).empty() ? wxString() : dump.AfterFirst('\n').BeforeFirst('\r');
    int keys = 0;
    // Rows of the debug section carry a "0x" value and are skipped, so the counter sees the used
    // rows alone. Each of them must be pd.name or a controller key.
    for (const wxString& l : wxSplit(dump.BeforeFirst('\t'), '\n')) {
        if (!l.Contains(", lens:") || l.Contains("0x"))
            continue;
        ++keys;
        EXPECT_TRUE(l.StartsWith(K(DevBlk::PdName)) || l.StartsWith("mcu.")) << l;
    }
    // The hash reports one bucket per key, so its count has to equal the number of used rows.
    EXPECT_EQ(keys, HashFile_Buckets(hash.data()));

    // 16,384 bytes build; more give -1 and the log line.
    KeyList list;
    KeyListRow row;
    static uint8_t big[16384] = {};
    row.key = "k";
    row.value = big;
    // An empty image takes 8 bytes, and one entry with a one-letter key takes 8 more besides its
    // value. A value of 16,368 bytes thus fills the limit exactly, and one byte more must fail.
    // The buffer is larger than both lengths, so neither reads past it.
    row.length = 16384 - 8 - 4 - 2 - 2;
    list.rows.push_back(row);
    std::vector<uint8_t> image;
    EXPECT_EQ(KeyList_Hash(list, image), 0);
    EXPECT_EQ(image.size(), 16384u);
    list.rows[0].length += 1;
    EXPECT_EQ(KeyList_Hash(list, image), -1);
    testutil::LogRecorder log;
    ConfigDoc_Release();
    // Without a document the call reports the problem through the host's message and still returns
    // 0 and logs "ok", so the return value alone does not tell that a hash was made.
    EXPECT_EQ(_DevParamALL_S_DevParam_KeyVal_Hash_Make(nullptr, DevHash_Device, wxString()), 0); // no document
    EXPECT_EQ(host.messages.back().caption, "commApp bug");
    bool okLine = false;
    for (const wxString& l : log.lines)
        okLine = okLine || l.EndsWith("Hash_Make ok");
    EXPECT_TRUE(okLine);
}

TEST_F(PacketTest, RoundTripThroughTheSourceForm)
{
    ModelDoc();
    FillFixture();
    // Kept as the reference, because the comparison below needs the state from which the packet
    // was built.
    std::vector<uint8_t> original(DevParam_LiveImage(), DevParam_LiveImage() + DevParam_ImageBytes);
    std::vector<uint8_t> packet;
    ASSERT_EQ(DevParamPacket_Build(packet), 0);
    const uint8_t* hash = DevParam_UploadCheck(packet);
    ASSERT_NE(hash, nullptr);

    // An independent decoder lists the packet's keys and value lengths: those
    // of the dump's used section, in its order.
    std::string decoded, bytes(packet.begin(), packet.end());
    ASSERT_EQ(testutil::Run(testutil::Python() + " " +
                                testutil::ShellQuote(testutil::TestsDir() + "/config/tools/param_packet.py") + " -",
                            &decoded, &bytes),
              0)
        << decoded;
    EXPECT_EQ(decoded.rfind("magic=ok\ntag=ok\nsum=ok\nkv=ok\n", 0), 0u) << decoded;
    std::string usedKeys;
    const wxString dump = DevParam_DumpText(DevHash_Source);
    // Drops the header line of the used section and stops at the slash that opens the debug
    // header. What remains are the used rows in dump order.
    for (const wxString& l : wxSplit(dump.AfterFirst('\n').BeforeFirst('/'), '\n')) {
        if (!l.Contains(", lens:"))
            continue;
        // Trimming on the left removes the tab in front of child rows, since the decoder prints
        // bare keys.
        const wxString key = wxString(l.BeforeFirst(',')).Trim(false);
        const wxString len = l.AfterFirst(':').BeforeFirst('\r');
        usedKeys += "key " + key.ToStdString() + " " + len.ToStdString() + "\n";
    }
    EXPECT_FALSE(usedKeys.empty());
    EXPECT_EQ(decoded.substr(decoded.find("key ")), usedKeys);

    std::vector<uint8_t> fresh(DevParam_ImageBytes);
    // Starts from defaults and not from a copy of the original, so a filled block can match only
    // if the packet really carried it.
    DevParam_SetDefaults(fresh.data());
    g_DevParam_Init_Form_DevHash_Or_DevHashSrc(hash, fresh.data());
    struct Row {
        uint32_t id;
        size_t bytes; // of the block that the value carries
    };
    // Lists blocks whose keys are in use. DNS table 0 is left out because it belongs to tcp0,
    // whose mode does not use it; table 1 belongs to tcp1, which does.
    const Row rows[] = {
        {DevBlk::McuMcu, 6},       {DevBlk::McuInputFilter, 8}, {DevBlk::McuOutFreeze, 18}, {DevBlk::McuPwd, 10},
        {DevBlk::McuRetentive, 100}, {DevBlk::ComUart | 0, 6},   {DevBlk::ComUart | 1, 6},  {DevBlk::ComTcp | 0, 10},
        {DevBlk::ComTcp | 1, 10},  {DevBlk::ComTcp | 2, 10},     {DevBlk::ComTcpHw, 54},    {DevBlk::ComRouterTbl | 1, 6},
        {DevBlk::ComRouterTbl | 0, 6}, {DevBlk::ComDnsIpTbl | 1, 4}, {DevBlk::EmailSend, 114}, {DevBlk::EmailFoot, 200},
        {DevBlk::EmailTo, 242},    {DevBlk::SoeDi, 12},          {DevBlk::SoeAi, 144},      {DevBlk::DlogFs | 0, 104},
        {DevBlk::DlogFs | 1, 104},
    };
    for (const Row& r : rows) {
        // The value length is capped at the block size of the loaded model, so the comparison
        // never runs into the neighbouring block.
        const size_t n = std::min<size_t>(r.bytes, DevParam_FindBlock(r.id)->size);
        EXPECT_EQ(testutil::Hex(At(r.id, fresh.data()), n), testutil::Hex(At(r.id, original.data()), n))
            << DevParam_KeyName(r.id);
    }
    // The command group of tcp2 comes back with the channel id in its first byte.
    uint8_t group[Mcmd_RecordBytes];
    ASSERT_TRUE(Comm_Mcmd_Area_read(fresh.data() + DevParam_FindBlock(DevBlk::ComMbmCmd)->offset, group, 2));
    // The fixture stored 0x42 here. The rebuild puts in the channel id from the model line
    // "tcp2=12", cut to six bits, which is again 12.
    EXPECT_EQ(group[0], 12 & 0x3F);
    EXPECT_EQ(group[2], 10);
    // The tag area: text and hash.
    char* text = DevPm_TagText_get(fresh.data());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "T1,vw0,first\r\nT2,v0.1,second\r\n");
    // The text is a heap copy owned by the caller.
    std::free(text);
}

TEST_F(PacketTest, RebuildRules)
{
    ModelDoc();
    FillFixture();
    // Builds a hash from the given entries alone and applies it to the image. The cases below
    // share one image, so each starts from what the previous one left; the live image is not
    // touched.
    auto rebuild = [](std::vector<HashEntry> entries, uint8_t* image) {
        std::vector<uint8_t> hash;
        ASSERT_EQ(HashImage_Build(HashMagic_Param, entries, hash), 0);
        g_DevParam_Init_Form_DevHash_Or_DevHashSrc(hash.data(), image);
    };
    std::vector<uint8_t> image(DevParam_LiveImage(), DevParam_LiveImage() + DevParam_ImageBytes);
    uint8_t* ret = At(DevBlk::McuRetentive, image.data());

    // The source form copies the 30 compiled bytes and restores the range records:
    // group B from block offset 70, group A from 30.
    const std::string list("\x01\x01\x0A\x00\x04\x00\x02\x00\x04\x00", 10);
    testutil::LogRecorder log;
    rebuild({{K(DevBlk::McuRetentive), list + std::string(30, '\x33')}}, image.data());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(std::count(ret, ret + 30, 0x33), 30);
    EXPECT_EQ(testutil::Hex(ret + 70, 5), "5A 0A 00 04 00");
    EXPECT_EQ(testutil::Hex(ret + 30, 5), "5A 02 00 04 00");
    // The fixture had a second group A record at 35. Its absence shows that the block is cleared
    // before the ranges are written.
    EXPECT_EQ(std::count(ret + 35, ret + 70, 0), 35);
    EXPECT_EQ(std::count(ret + 75, ret + 100, 0), 25);
    // The device form needs the controller's areas to compile the list; without
    // a controller model the block stays zero with the log line.
    rebuild({{K(DevBlk::McuRetentive), list}}, image.data());
    EXPECT_EQ(std::count(ret, ret + 100, 0), 100);
    // Another length: the log line and a zero block.
    std::memset(ret, 0x44, 100);
    rebuild({{K(DevBlk::McuRetentive), list + "x"}}, image.data());
    EXPECT_EQ(std::count(ret, ret + 100, 0), 100);
    // The accepted source form logged nothing, so the two lines come from the device form and the
    // wrong length, in that order.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].Find("DeCompile"), wxNOT_FOUND);
    EXPECT_TRUE(log.lines[1].EndsWith(" g_DevParam_Init_Form_DevHahs().Retentive lens error"));

    // Nine receivers are six; the count stored says so.
    std::string to(2 + 9 * 40, 'r');
    to[0] = 9;
    to[1] = 0;
    rebuild({{K(DevBlk::EmailTo), to}}, image.data());
    EXPECT_EQ(At(DevBlk::EmailTo, image.data())[0], 6);
    // A short value copies only itself.
    uint8_t* tcp0 = At(DevBlk::ComTcp | 0, image.data());
    const uint8_t ninth = tcp0[9];
    rebuild({{K(DevBlk::ComTcp), std::string("\x06\x01", 2)}}, image.data());
    EXPECT_EQ(tcp0[0], 6);
    EXPECT_EQ(tcp0[9], ninth);

    // soe.ai: both groups off, the first count too large, the normal case.
    struct Ai {
        uint8_t b0, b1, b4;
        uint8_t out0, out4, out5;
    };
    // A flag of 0 for the first group turns both off and stores counts 1 and 9. A first count of
    // 12 is cut to the model's ten channels, and the second group is switched off with count 9.
    // The pair 4 and 6 fits and is kept.
    for (const Ai& c : {Ai{3, 0, 2, 1, 9, 0}, Ai{12, 1, 0, 10, 9, 0}, Ai{4, 1, 6, 4, 6, 1}}) {
        std::string v(8 + 2 * 2 + 4 * 10, '\0');
        v[0] = static_cast<char>(c.b0);
        v[1] = static_cast<char>(c.b1);
        v[4] = static_cast<char>(c.b4);
        v[5] = 1;
        rebuild({{K(DevBlk::SoeAi), v}}, image.data());
        const uint8_t* ai = At(DevBlk::SoeAi, image.data());
        EXPECT_EQ(ai[0], c.out0) << int(c.b0);
        EXPECT_EQ(ai[4], c.out4) << int(c.b0);
        EXPECT_EQ(ai[5], c.out5) << int(c.b0);
    }

    // Tags: no key leaves the area; a hash of another magic empties it.
    uint8_t* area = image.data() + DevParamRegion::Tag;
    const std::string before(reinterpret_cast<const char*>(area), 64);
    rebuild({{K(DevBlk::McuMcu), "xxxxxx"}}, image.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(area), 64), before);
    std::vector<uint8_t> other;
    // An empty hash with the parameter magic serves as the tag value. It is well formed but of the
    // wrong kind, and the area becomes a bare 12-byte header: "tag0", the length 0C and zeros.
    ASSERT_EQ(HashImage_Build(HashMagic_Param, {}, other), 0);
    rebuild({{K(DevBlk::TagBlock), std::string(other.begin(), other.end())}}, image.data());
    EXPECT_EQ(testutil::Hex(area, 12), "74 61 67 30 0C 00 00 00 00 00 00 00");
}

TEST_F(PacketTest, RoundTripAndDumpsLeaveTheImage)
{
    ModelDoc();
    FillFixture();
    const std::vector<uint8_t> before(DevParam_LiveImage(), DevParam_LiveImage() + DevParam_ImageBytes);
    const int differing = DevParam_HashRoundTrip();
    // The round trip has to work on a copy, or must put everything back: the live image is
    // compared byte for byte.
    EXPECT_EQ(std::vector<uint8_t>(DevParam_LiveImage(), DevParam_LiveImage() + DevParam_ImageBytes), before);
    // The device form carries no tag text and no compiled retentive bytes.
    EXPECT_GE(differing, 1);
    ASSERT_FALSE(host.lines.empty());
    EXPECT_TRUE(host.lines.back().StartsWith("Round trip through the parameter hash:"));
    EXPECT_FALSE(GetDevParamBuf().empty());

    // Dumps only in developer mode, private, with the passwords zeroed.
    testutil::TempDir dev;
    struct Host : ICompileHost {
        wxString folder;
        CLadderDoc* OpenDocument() override { return nullptr; }
        wxString DeveloperFolder() const override { return folder; }
    } compileHost;
    compileHost.folder = wxString::FromUTF8(dev.path());
    InstallCompileHost(&compileHost);
    // SetUp left developer mode off, so the dump is refused and no file appears, although the
    // folder is set.
    EXPECT_FALSE(_DevParam_Dump(DevHash_Device));
    EXPECT_FALSE(wxFileName::FileExists(compileHost.folder + "/S_DevParam.txt"));
    ConfigShellRecord().devMode = true;
    EXPECT_TRUE(_DevParam_Dump(DevHash_Device));
    EXPECT_TRUE(_DevParam_Dump(DevHash_Source));
    // The host is a local object, so it is taken out before it goes out of scope.
    InstallCompileHost(nullptr);
    for (const char* name : {"S_DevParam.txt", "S_DevParam.hash", "S_DevParam_src.txt", "S_DevParam_src.hash"}) {
        struct stat st {};
        ASSERT_EQ(::stat(dev.file(name).c_str(), &st), 0) << name;
        // The dumps hold configuration data, so they must be readable and writable by their owner
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    std::string dumped;
    ASSERT_TRUE(testutil::ReadFile(dev.file("S_DevParam.hash"), dumped));
    const uint8_t* h = reinterpret_cast<const uint8_t*>(dumped.data());
    const uint8_t* pwd = HashFile_GetValue(K(DevBlk::McuPwd).c_str(), h);
    ASSERT_NE(pwd, nullptr);
    // The password keeps its key and its ten bytes but with every byte zero, so the dump has the
    // same layout as the real hash.
    EXPECT_EQ(std::count(pwd, pwd + 10, 0), 10);
    // "secret" is the mail password from the fixture. It must be gone while the account and the
    // sender next to it stay, which shows that just the password field is blanked.
    EXPECT_EQ(dumped.find("secret"), std::string::npos);
    EXPECT_NE(dumped.find("account"), std::string::npos);
    EXPECT_NE(dumped.find("from@host"), std::string::npos);
    EXPECT_NE(memmem(before.data(), before.size(), "secret", 6), nullptr); // the image keeps it
}
