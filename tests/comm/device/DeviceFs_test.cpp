// The SD card requests and the file list against the simulator's card: pages,
// paths, reads compared with cmp, delete, copy, the queue, the busy flag, the
// upload thread and the safe folder name.
#include "comm/InstallPoints.h"
#include "comm/device/DeviceFs.h"
#include "comm/device/DeviceThreads.h"
#include "comm/device/FsUpload.h"
#include "tests/common/LogRecorder.h"
#include "tests/comm/link/LinkFixture.h"

#include <cstdio>
#include <fstream>
#include <random>

using namespace linktest;

namespace {

// A list entry of seven bytes: three of the key, high byte first, then four of the size, low byte
// first. Key 0x220101 with size 1000 is 22 01 01 E8 03 00 00.
std::vector<uint8_t> Entry(uint32_t key, uint32_t size)
{
    return {static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key),
            static_cast<uint8_t>(size),      static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size >> 16),
            static_cast<uint8_t>(size >> 24)};
}

// A list page from its third byte: next position, byte count, entries.
std::vector<uint8_t> Page(uint16_t next, int byteCount, int entries, uint32_t zeroSizeAt = 99)
{
    // The byte count is passed apart from the number of entries, so that a page can announce more
    // bytes than its entries fill. The default zeroSizeAt of 99 lies past every entry used here,
    // so no file is empty.
    std::vector<uint8_t> d = {static_cast<uint8_t>(next >> 8), static_cast<uint8_t>(next), static_cast<uint8_t>(byteCount)};
    for (int i = 0; i < entries; ++i) {
        // Keys count up as plain numbers, so the tenth is 0x22010A, which is no calendar day; the
        // parser does not need one.
        const std::vector<uint8_t> e = Entry(0x220101u + static_cast<uint32_t>(i), i == static_cast<int>(zeroSizeAt) ? 0 : 1000u + i);
        d.insert(d.end(), e.begin(), e.end());
    }
    // 3 + 245 + 8 = 256 bytes, zero-filled. The extra eight leave room for the 36th entry of the
    // oversized page, which ends at byte 255.
    d.resize(3 + 35 * 7 + 8, 0);
    return d;
}

TEST(DeviceFsList, PagesEntriesAndNames)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> page;
        int entries;
        size_t listed;
    };
    // 244 bytes hold 34 whole entries (238) and a remainder that must not be read as a 35th. 252
    // bytes would be 36 entries, but a page is cut off at 35.
    const std::vector<Case> cases = {
        {"245 bytes: a full page", Page(35, 245, 35), 35, 35},
        {"244 bytes: 34 entries and 6 spare", Page(34, 244, 34), 34, 34},
        {"a file of size 0 counts but is not listed", Page(35, 245, 35, 3), 35, 34},
        {"no entries", Page(0, 0, 0), 0, 0},
        {"a byte count above a full page", Page(36, 252, 36), 35, 35},
    };
    for (const Case& c : cases) {
        // The parser appends to the shared list, so each case starts by emptying it.
        FsFileList().clear();
        uint16_t next = 0;
        // The return value counts the entries on the page, empty files included, so it can be
        // higher than the number listed.
        EXPECT_EQ(fs_ParseDirPage(c.page.data(), next), c.entries) << c.name;
        EXPECT_EQ(FsFileList().size(), c.listed) << c.name;
        EXPECT_EQ(next, c.page[0] << 8 | c.page[1]) << c.name;
    }
    FsFileList().clear();
    uint16_t next = 0;
    const std::vector<uint8_t> one = Page(1, 7, 1);
    fs_ParseDirPage(one.data(), next);
    ASSERT_EQ(FsFileList().size(), 1u);
    EXPECT_EQ(FsFileList()[0]->key, 0x220101u) << "key big-endian";
    EXPECT_EQ(FsFileList()[0]->size, 1000u) << "size little-endian";

    // The name is the key in hexadecimal digits. The folder is "20" and the first four digits:
    // 0x220315 gives 202203.
    Cfsname f(0x220315, 12345);
    EXPECT_EQ(f.GetFileName(), "220315");
    EXPECT_EQ(f.GetDirName(), "202203");
    EXPECT_EQ(f.GetSizeText(), "12345");
    EXPECT_EQ(f.GetProgressText(), "0");
    EXPECT_TRUE(f.SetPath(std::string(63, 'p')));
    EXPECT_FALSE(Cfsname(1, 1).SetPath(std::string(64, 'p'))) << "the field holds 63 characters";
    FsFileList().clear();
}

TEST(DeviceFsQueue, AddFindRemoveClear)
{
    fs_QueueClear();
    // The third key repeats the first; it is dropped and the first keeps its place.
    for (uint32_t k : {0x220301u, 0x220302u, 0x220301u, 0x220303u})
        fs_QueueAdd(k);
    EXPECT_EQ(FsUploadQueue(), (std::vector<uint32_t> {0x220301u, 0x220302u, 0x220303u})) << "each key once";
    EXPECT_EQ(fs_QueueFind(0x220303u), 2);
    // Removing returns the number of keys left, or -1 when the key is not queued. Zero therefore
    // means that the last key was removed.
    EXPECT_EQ(fs_QueueRemove(0x229999u), -1);
    EXPECT_EQ(FsUploadQueue().size(), 3u) << "unchanged";
    EXPECT_EQ(fs_QueueRemove(0x220302u), 2);
    EXPECT_EQ(FsUploadQueue(), (std::vector<uint32_t> {0x220301u, 0x220303u}));
    fs_QueueClear();
    EXPECT_TRUE(FsUploadQueue().empty());
}

// Separators, colons, control characters and ".." are taken out of a name, and if nothing usable
// remains the name becomes "Demo". "../../etc" keeps only "etc", so the result stays one folder
// below the chosen directory.
TEST(DeviceFsFolder, SafeFolderNameAndTarget)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : std::vector<Case> {{"Line-3", "Line-3"},
                                            {"../../etc", "etc"}, {"a..b", "ab"},
                                            {"..", "Demo"},
                                            {".", "Demo"},
                                            {"a/b\\c:d", "abcd"},
                                            {"tab\there\x01", "tabhere"},
                                            {"", "Demo"},
                                            {"  ", "Demo"},
                                            {"/", "Demo"}}) {
        EXPECT_EQ(fs_SafeFolderName(wxString::FromUTF8(c.in)), wxString::FromUTF8(c.out)) << c.in;
    }
    FsUploadFolder f;
    f.dir = "/data/up";
    // With no name set in the folder settings, the name passed in is used after cleaning.
    EXPECT_EQ(fs_UploadFolderFor(f, "../x"), "/data/up/x");
    f.dir = "/data/up/";
    f.name = "mine";
    // A name in the settings wins over the one passed in, and a slash already at the end of the
    // directory is not doubled.
    EXPECT_EQ(fs_UploadFolderFor(f, "ignored"), "/data/up/mine");
}

// The file list and the queue are global, so they are emptied before and after each test.
class FsOnSimulator : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        FsFileList().clear();
        fs_QueueClear();
    }
    void TearDown() override
    {
        FsFileList().clear();
        fs_QueueClear();
        LinkOnSimulator::TearDown();
    }
    void Open(uint32_t mode)
    {
        Serve(mode);
        ASSERT_TRUE(link().TryOpen());
        // Requests sent while opening do not count in the tests.
        sim.ClearRequests();
    }
    // Files of March 2022 (days 1..31 but the 13th empty), April 2022 (1..30) and
    // the first 20 days of January 2023, with contents of their own.
    void FillCard()
    {
        // The fixed seed gives the same card on every run, so a failure can be repeated.
        std::mt19937 rng(5);
        sim.device().Update([&](ctrlsim::ControllerState& s) {
            auto add = [&](uint32_t month, int days) {
                for (int d = 1; d <= days; ++d) {
                    // The day is coded with one decimal digit in each half byte: day 13 becomes
                    // 0x13, and with month 0x2203 the key is 0x220313.
                    const uint32_t key = month << 8 | static_cast<uint32_t>((d / 10) << 4 | d % 10);
                    // Sizes run from 100 to 999 bytes, apart from the one empty file.
                    ctrlsim::Bytes b(d == 13 && month == 0x2203 ? 0 : 100 + rng() % 900);
                    for (uint8_t& x : b)
                        x = static_cast<uint8_t>(rng());
                    s.sd.files[key] = b;
                }
            };
            add(0x2203, 31);
            add(0x2204, 30);
            add(0x2301, 20);
        });
    }
    // The first four bytes are the function code, the command and the position, high byte first,
    // which is enough to follow the paging.
    std::vector<std::string> FsWire()
    {
        std::vector<std::string> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests())
            if (r.pdu[0] == 0x47)
                out.push_back(ctrlsim::Hex(r.pdu.data(), std::min<size_t>(r.pdu.size(), 4)));
        return out;
    }
    std::vector<uint32_t> ListedKeys()
    {
        std::vector<uint32_t> k;
        for (const auto& e : FsFileList())
            k.push_back(e->key);
        return k;
    }
};

// Without a link the commands return false and the reads return 1, and the list stays empty.
TEST_F(FsOnSimulator, OffLine)
{
    uint8_t buf[256];
    EXPECT_FALSE(comApp_FsListPage(buf, 0));
    EXPECT_FALSE(comApp_FsListByPath(buf, "M0:\\*.*"));
    EXPECT_FALSE(comApp_FsDeleteFile(0x220301));
    EXPECT_FALSE(comApp_FsCopyToSd(1, 0, nullptr));
    // 1 is set apart from the codes of a failed request, which have 0x80 in them.
    EXPECT_EQ(comApp_FsReadByHandle(buf, 0x220301, 0, 10), 1);
    EXPECT_EQ(comApp_FsReadByPath(buf, "M0:\\a", 0, 10), 1);
    EXPECT_FALSE(fs_ListDirs_formSD());
    EXPECT_TRUE(FsFileList().empty());
}

TEST_F(FsOnSimulator, ListingByPositionAndByPath)
{
    Open(MB_MODE_TCP);
    FillCard();
    ASSERT_TRUE(fs_ListDirs_formSD());
    // 81 files: pages of 35, 35 and 11; the empty file is not listed.
    EXPECT_EQ(FsWire(), (std::vector<std::string> {"47 34 00 00", "47 34 00 23", "47 34 00 46"}));
    const std::vector<uint32_t> keys = ListedKeys();
    EXPECT_EQ(keys.size(), 80u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(fs_EntryIndexByKey(0x220313), -1);
    // Day 14 is the 14th file, but the empty 13th is not in the list, so its index is 12 and not
    // 13.
    EXPECT_EQ(fs_EntryIndexByKey(0x220314), 12);
    // A listing by position leaves no path, so such files are read by key.
    EXPECT_FALSE(FsFileList()[0]->hasPath);

    // By path: the prefix and the six digits.
    sim.ClearRequests();
    ASSERT_TRUE(fs_dirUpdata_formSD("M0:\\SimCtrl\\202204\\*.*"));
    ASSERT_EQ(FsFileList().size(), 30u);
    EXPECT_EQ(std::string(FsFileList()[0]->path), "M0:\\SimCtrl\\202204\\220401");
    EXPECT_TRUE(FsFileList()[29]->hasPath);
    EXPECT_EQ(std::string(FsFileList()[29]->path), "M0:\\SimCtrl\\202204\\220430");
    ASSERT_EQ(sim.RequestCount(), 1u);
    const ctrlsim::Bytes q = sim.Requests()[0].pdu;
    // 80 00 stands where a listing by position has its position.
    EXPECT_EQ(ctrlsim::Hex(q.data(), 4), "47 34 80 00");
    EXPECT_EQ(q.back(), 0) << "the path goes with its zero";
    // Four bytes of header and the closing zero make up the 5.
    EXPECT_EQ(q.size(), 5u + std::string("M0:\\SimCtrl\\202204\\*.*").size());

    // A link that fails ends the listing with what was parsed.
    sim.DropReplies(5, 1);
    // The listing fails on the second page, but the entries of the first stay in the list.
    EXPECT_FALSE(fs_ListDirs_formSD());
    EXPECT_EQ(FsFileList().size(), 34u) << "the first page without the empty file";
}

TEST_F(FsOnSimulator, ListingsAreBounded)
{
    // Neither device ever sends a short page, so the listing must stop by itself. It then returns
    // true, keeps what it has and reports to the host once.
    Open(MB_MODE_TCP);
    // A device that keeps answering full pages at the same position.
    sim.device().Update([](ctrlsim::ControllerState& s) { s.sd.stuckPosition = true; });
    EXPECT_TRUE(fs_ListDirs_formSD());
    // The next position does not move past the one asked for, which is noticed after a single
    // request.
    EXPECT_EQ(sim.RequestCount(), 1u);
    ASSERT_EQ(host.lines.size(), 1u) << host.lines.back();
    EXPECT_TRUE(host.lines[0].Contains("position 0 after 0"));

    // One that keeps answering full pages that move on, by position and by path.
    sim.device().Update([](ctrlsim::ControllerState& s) {
        s.sd.stuckPosition = false;
        s.sd.endlessPages = true;
    });
    for (int byPath = 0; byPath < 2; ++byPath) {
        sim.ClearRequests();
        host.lines.clear();
        EXPECT_TRUE(byPath ? fs_dirUpdata_formSD("M0:\\*.*") : fs_ListDirs_formSD());
        // Here the position does advance, so only the limit on the number of pages ends the loop.
        EXPECT_EQ(sim.RequestCount(), static_cast<size_t>(kFsMaxListPages)) << byPath;
        ASSERT_EQ(host.lines.size(), 1u) << byPath;
        EXPECT_TRUE(host.lines[0].Contains("1024 pages")) << byPath;
    }

    // Paths: a prefix that leaves no room for the name, and a search path too
    // long for a request.
    sim.device().Update([](ctrlsim::ControllerState& s) {
        s.sd.endlessPages = false;
        // The folder prefix has 60 + 1 + 6 + 1 = 68 characters, already more than the 63 a path
        // may have before the file name is added.
        s.sd.root = std::string(60, 'd') + "\\";
        s.sd.files[0x220301] = ctrlsim::Bytes(10, 1);
    });
    host.lines.clear();
    const std::string longDir = std::string(60, 'd') + "\\202203\\";
    // A skipped file does not fail the listing; the host is told how many were left out.
    EXPECT_TRUE(fs_dirUpdata_formSD(longDir + "*.*"));
    EXPECT_TRUE(FsFileList().empty()) << "skipped";
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_TRUE(host.lines[0].Contains("1 SD card files are not listed"));
    // Patterns too short or too long for a request: refused with a line, nothing sent.
    for (const std::string& pattern : {std::string("*."), std::string(240, 'x') + "*.*"}) {
        sim.ClearRequests();
        host.lines.clear();
        EXPECT_FALSE(fs_dirUpdata_formSD(pattern)) << pattern.size();
        EXPECT_EQ(sim.RequestCount(), 0u) << pattern.size();
        ASSERT_EQ(host.lines.size(), 1u) << pattern.size();
        EXPECT_TRUE(host.lines[0].Contains("3 to 242")) << host.lines[0];
    }
}

// 35 files fill the first page exactly, and a full page cannot tell whether more follow, so one
// more request is needed.
TEST_F(FsOnSimulator, AFullLastPageIsFollowedByOneMoreAsk)
{
    Open(MB_MODE_TCP);
    // 35 files: January 2023 days 1..28, February days 1..7.
    sim.device().Update([](ctrlsim::ControllerState& s) {
        for (uint32_t month : {0x2301u, 0x2302u})
            for (uint32_t d = 1; d <= (month == 0x2301u ? 28u : 7u); ++d)
                s.sd.files[month << 8 | (d / 10) << 4 | d % 10] = ctrlsim::Bytes(20, 1);
    });
    ASSERT_TRUE(fs_ListDirs_formSD());
    // The second ask starts at the first reply's next position; its empty page ends the listing.
    EXPECT_EQ(FsWire(), (std::vector<std::string> {"47 34 00 00", "47 34 00 23"}));
    EXPECT_EQ(FsFileList().size(), 35u);
}

TEST_F(FsOnSimulator, ReadsCopiesAndDeletes)
{
    Open(MB_MODE_TCP);
    sim.device().Update([](ctrlsim::ControllerState& s) {
        s.sd.files[0x220315] = ctrlsim::Bytes(150, 0x5A);
        s.sd.undeletable.insert(0x220315);
        s.sd.files[0x220316] = ctrlsim::Bytes(10, 1);
    });
    // Reading 200 bytes of a 150-byte file: the reply announces 150 in 153 bytes.
    uint8_t buf[256];
    // The filler shows where copying stopped: byte 150 must still be 0xEE.
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(comApp_FsReadByHandle(buf, 0x220315, 0, 200), 0);
    EXPECT_EQ(buf[149], 0x5A);
    EXPECT_EQ(buf[150], 0xEE) << "150 bytes copied";
    // After 47 35 come the key in three bytes, the offset in four and the count, 0xC8 = 200. The
    // count asked for goes out unchanged although the file is shorter.
    EXPECT_EQ(ctrlsim::Hex(sim.Requests().back().pdu), "47 35 22 03 15 00 00 00 00 C8");
    // A failed read: 0x80 | the link's code (the exception "bad address").
    EXPECT_EQ(comApp_FsReadByHandle(buf, 0x991231, 0, 10), 0x80 | MB_EXC_ADDRESS);
    EXPECT_EQ(comApp_FsReadByPath(buf, "M0:\\none", 0, 10), 0x80 | MB_EXC_ADDRESS);

    // Delete: the device's refusal is a failure.
    EXPECT_TRUE(comApp_FsDeleteFile(0x220316));
    EXPECT_EQ(sim.device().State().sd.files.count(0x220316), 0u);
    // The simulator was told to keep this file, so its refusal must reach the caller.
    EXPECT_FALSE(comApp_FsDeleteFile(0x220315));

    // Copy: none given is mode 1 with count 0; 10 keys go out as 7 and 3 in order.
    sim.ClearRequests();
    EXPECT_FALSE(comApp_FsCopyToSd(2, 3, nullptr));
    EXPECT_EQ(sim.RequestCount(), 0u) << "count without keys: nothing sent";
    // An empty selection is still sent, as one request with no keys.
    EXPECT_TRUE(fs_CopyKeysToSd({}));
    // In selection order, which is not the order of the keys.
    std::vector<uint32_t> ten;
    // The keys run down from 0x220319 to 0x220310, so sorting them anywhere on the way would be
    // noticed.
    for (uint32_t d = 0; d < 10; ++d)
        ten.push_back(0x220319u - d);
    EXPECT_TRUE(fs_CopyKeysToSd(ten));
    const auto copies = sim.device().State().sd.copies;
    // One copy without keys, then two for the ten keys, since a request takes at most seven.
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].first, 1);
    EXPECT_TRUE(copies[0].second.empty());
    EXPECT_EQ(copies[1].first, 2);
    EXPECT_EQ(copies[1].second, std::vector<uint32_t>(ten.begin(), ten.begin() + 7));
    EXPECT_EQ(copies[2].second, std::vector<uint32_t>(ten.begin() + 7, ten.end()));
    EXPECT_EQ(ctrlsim::Hex(sim.Requests()[0].pdu), "47 36 01 00");
}

// One way of reading the card. The name becomes part of the test name and of file names, so it
// keeps to letters, digits and underscores.
struct ReadCase {
    const char* name;
    uint32_t mode;
    bool byPath;
};
// Lets the test framework print a case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const ReadCase& c) { return os << c.name; }

class FsReadWholeCard : public FsOnSimulator, public ::testing::WithParamInterface<ReadCase>
{
};

// Reads each listed file piece by piece and compares it with the simulator's copy, over both links
// and with both ways of naming a file.
TEST_P(FsReadWholeCard, EveryFileIsCmpEqual)
{
    const ReadCase c = GetParam();
    Open(c.mode);
    FillCard();
    // A copy of the card taken before the reads, to compare with afterwards.
    const std::map<uint32_t, ctrlsim::Bytes> card = sim.device().State().sd.files;
    if (c.byPath) {
        ASSERT_TRUE(fs_dirUpdata_formSD("M0:\\SimCtrl\\202203\\*.*"));
        // March has 31 files, and the empty one is not listed.
        ASSERT_EQ(FsFileList().size(), 30u);
    } else {
        ASSERT_TRUE(fs_ListDirs_formSD());
        ASSERT_EQ(FsFileList().size(), 80u);
    }
    const std::string dir = testing::TempDir();
    for (const auto& e : FsFileList()) {
        std::vector<uint8_t> got;
        uint8_t piece[kFsReadMax];
        for (uint32_t at = 0; at < e->size; at += kFsReadMax) {
            // The last piece is only what remains of the file, so no read goes past its end.
            const uint8_t n = static_cast<uint8_t>(std::min<uint32_t>(kFsReadMax, e->size - at));
            const int r = e->hasPath ? comApp_FsReadByPath(piece, e->path, at, n) : comApp_FsReadByHandle(piece, e->key, at, n);
            ASSERT_EQ(r, 0) << e->GetFileName();
            got.insert(got.end(), piece, piece + n);
        }
        // The case name keeps the files of the four cases apart if they run at the same time.
        const std::string mine = dir + "fs_read_" + c.name, theirs = dir + "fs_card_" + c.name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before cmp opens it.
        std::ofstream(mine, std::ios::binary).write(reinterpret_cast<const char*>(got.data()), static_cast<long>(got.size()));
        const ctrlsim::Bytes& f = card.at(e->key);
        std::ofstream(theirs, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), static_cast<long>(f.size()));
        EXPECT_EQ(std::system(("cmp -s " + mine + " " + theirs).c_str()), 0) << e->GetFileName();
        std::remove(mine.c_str());
        std::remove(theirs.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Links, FsReadWholeCard,
                         ::testing::Values(ReadCase {"rtu_by_key", MB_MODE_RTU, false},
                                           ReadCase {"tcp_by_key", MB_MODE_TCP, false},
                                           ReadCase {"rtu_by_path", MB_MODE_RTU, true},
                                           ReadCase {"tcp_by_path", MB_MODE_TCP, true}),
                         [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

// A queue body that takes the keys in order while the busy flag stays set.
class RecordingBody : public IFsUploadQueueBody
{
public:
    RecordingBody() { InstallFsUploadQueueBody(this); }
    // The installed pointer must be withdrawn before the object goes, or a later upload would call
    // a destroyed body.
    ~RecordingBody() override { InstallFsUploadQueueBody(nullptr); }
    bool Run(wxEvtHandler*) override
    {
        // The flag is checked before each key, so clearing it stops the run and leaves the
        // remaining keys queued.
        while (!FsUploadQueue().empty() && comApp_IsFsBusy()) {
            taken.push_back(FsUploadQueue().front());
            fs_QueueRemove(FsUploadQueue().front());
        }
        // The body clears the flag itself when it ends.
        fs_SetBusy(false);
        return true;
    }
    std::vector<uint32_t> taken;
};

TEST(FsUploadThread, RunsTheBodyAndClearsTheBusyFlagWhenItCannotStart)
{
    testutil::LogRecorder log;
    RecordingBody body;
    fs_QueueClear();
    fs_QueueAdd(0x220301);
    fs_QueueAdd(0x220302);
    fs_SetBusy(true);
    ASSERT_TRUE(Creat_FsUploadThread(nullptr));
    // The thread writes to body.taken, so it must have ended before the list is read.
    FsUploadJoin();
    EXPECT_FALSE(FsUploadRunning());
    EXPECT_EQ(body.taken, (std::vector<uint32_t> {0x220301, 0x220302}));
    EXPECT_FALSE(comApp_IsFsBusy());

    // The caller sets the flag before starting the thread. If the start fails no body runs to
    // clear it, so Creat_FsUploadThread has to.
    fs_SetBusy(true);
    SetDeviceThreadStartsRefused(true);
    EXPECT_FALSE(Creat_FsUploadThread(nullptr));
    // Lifted at once, because the setting would also stop the threads of later tests.
    SetDeviceThreadStartsRefused(false);
    EXPECT_FALSE(comApp_IsFsBusy()) << "else every SD command stays refused";
    EXPECT_EQ(log.lines, (std::vector<wxString> {"Can't create CreatfsDownloadThread!"}));
}

} // namespace
