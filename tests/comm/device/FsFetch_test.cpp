// The upload of the card's files into month folders against the simulator:
// blocks and percents, a complete copy left alone, refetch and resume with the
// backup, a busy device waited for, stopping, failures that keep what was there,
// replies shorter or longer than asked, and the folder names.
#include "comm/InstallPoints.h"
#include "comm/device/DeviceFs.h"
#include "comm/device/FsFetch.h"
#include "comm/device/FsListRead.h"
#include "comm/device/FsUpload.h"
#include "tests/comm/link/LinkFixture.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <wx/filename.h>

using namespace linktest;

namespace {

// Runs the upload queue against a simulated controller's card and checks three results: the
// progress reports, the read requests that reached the simulator and the files left on disk. The
// usual path lists the card, queues keys, sets the busy flag and runs the queue to its end. The
// file list, the queue, the busy flag and the folder settings are shared by the whole process, so
// the fixture resets them before or after a test. Sinks and host name sources install themselves
// when built and put the former one back when destroyed.
struct Report {
    int kind;
    uint32_t key;
    int percent;
    bool operator==(const Report& o) const { return kind == o.kind && key == o.key && percent == o.percent; }
};
// The key is printed in hex because its digits spell the date, as in 230301; std::dec comes back
// before the percent and for whatever the stream prints next.
std::ostream& operator<<(std::ostream& os, const Report& r) { return os << "{" << r.kind << " " << std::hex << r.key << std::dec << " " << r.percent << "}"; }

// Keeps reports in order of arrival. The mutex is needed because the stopping test runs the queue
// in a second thread while the fixture owns the sink.
class RecordingSink : public IFsProgressSink
{
public:
    RecordingSink() : previous(InstallFsProgressSink(this)) {}
    ~RecordingSink() override { InstallFsProgressSink(previous); }
    void Report(wxEvtHandler*, int kind, uint32_t key, int percent) override
    {
        std::lock_guard<std::mutex> lk(mx);
        reports.push_back({kind, key, percent});
    }
    // Inside this class the plain name Report means the method, so the struct has to be written
    // with the leading colons.
    std::vector<::Report> Take()
    {
        std::lock_guard<std::mutex> lk(mx);
        // Move construction leaves the member empty, so a Take both hands over the reports and
        // starts a new stretch; tests also call it just to drop old ones.
        return std::move(reports);
    }
    // Copies the kinds and leaves the reports in place, so a later Take still returns them.
    std::vector<int> Kinds()
    {
        std::lock_guard<std::mutex> lk(mx);
        std::vector<int> k;
        for (const auto& r : reports)
            k.push_back(r.kind);
        return k;
    }
    IFsProgressSink* previous;
    std::mutex mx;
    std::vector<::Report> reports;
};

// Stands in for the configuration's host name for as long as the object lives. Scopes must nest,
// since the destructor reinstalls the source that was there at construction.
class FixedHostNames : public IFsHostNameSource
{
public:
    // Members are initialised in the order of their declaration, so the flag and the name are set
    // before the source is installed.
    FixedHostNames(bool ethernet, const char* name)
        : ethernet(ethernet), name(wxString::FromUTF8(name)), previous(InstallFsHostNameSource(this))
    {
    }
    ~FixedHostNames() override { InstallFsHostNameSource(previous); }
    bool HasEthernet() override { return ethernet; }
    wxString EthernetHostName() override { return name; }
    bool ethernet;
    wxString name;
    IFsHostNameSource* previous;
};

// A missing file reads as empty. A comparison with non-empty bytes therefore also proves that the
// file exists, while absence needs its own FileExists check.
ctrlsim::Bytes ReadFile(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return ctrlsim::Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const wxString& path, const ctrlsim::Bytes& b)
{
    // An ofstream creates no folders, so the month folder and its missing parents are made first.
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The stream is a temporary and closes at the end of the statement, so the bytes are on file
    // before an upload looks at the copy.
    std::ofstream(path.utf8_string(), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

// The sink is a member, so it is installed before SetUp runs and removed only after TearDown.
class FsFetch : public LinkOnSimulator
{
protected:
    void SetUp() override
    {
        LinkOnSimulator::SetUp();
        FsFileList().clear();
        fs_QueueClear();
        // The test's name keeps the folders of different tests apart. The name of a parameterized
        // test contains a slash, which makes its base a folder within a folder.
        base = wxString::FromUTF8(testing::TempDir().c_str()) + "fsfetch_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // Copies left by an aborted run would change which way a fetch goes, so the folder is
        // removed before the test too.
        wxFileName::Rmdir(base, wxPATH_RMDIR_RECURSIVE);
        FsUploadFolder f;
        f.dir = base;
        // A set name keeps the host name out of the path, which is what Local relies on; the
        // folder name test replaces this setting.
        f.name = "sub";
        FsUploadFolderSettings().Set(f);
    }
    void TearDown() override
    {
        fs_SetBusy(false);
        FsFileList().clear();
        fs_QueueClear();
        FsUploadFolderSettings().Set(FsUploadFolder());
        wxFileName::Rmdir(base, wxPATH_RMDIR_RECURSIVE);
        LinkOnSimulator::TearDown();
    }
    // Returns a bool because an ASSERT here would leave only the helper; callers wrap it in
    // ASSERT_TRUE to end the test.
    bool Open(uint32_t mode = MB_MODE_TCP)
    {
        Serve(mode);
        if (!link().TryOpen())
            return false;
        SetPlcOnLine(true);
        // Drops the requests made while opening, so the log starts with the test's own.
        sim.ClearRequests();
        return true;
    }
    // Replaces the whole set of files on the card; files of an earlier call are gone.
    void Card(const std::map<uint32_t, ctrlsim::Bytes>& files)
    {
        sim.device().Update([&](ctrlsim::ControllerState& s) { s.sd.files = files; });
    }
    // Builds the expected path from the key: 0x230301 gives sub/202303/230301 under the base.
    wxString Local(uint32_t key) const
    {
        Cfsname e(key, 0);
        return base + "sub/" + e.GetDirName() + "/" + e.GetFileName();
    }
    // Lists the card, queues the keys and runs the upload to its end.
    void Upload(const std::vector<uint32_t>& keys)
    {
        // Reading the list empties the queue, so the keys can only be added after it.
        ASSERT_TRUE(fs_ReadFileList());
        for (uint32_t k : keys)
            fs_QueueAdd(k);
        // Leaves only the requests of the queue run in the log for Reads and the time checks.
        sim.ClearRequests();
        // The flag has to be set before the run, because clearing it is the signal to stop. The
        // run clears it itself at the end, which is checked below.
        fs_SetBusy(true);
        EXPECT_TRUE(fs_RunUploadQueue(nullptr));
        EXPECT_FALSE(comApp_IsFsBusy());
    }
    // Position and count of every read the simulator received.
    std::vector<std::pair<uint32_t, int>> Reads()
    {
        std::vector<std::pair<uint32_t, int>> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests()) {
            // The length is checked before the fixed offsets are used. Bytes 5 to 8 hold the
            // position, highest byte first, and byte 9 the count: 00 00 00 F0 followed by F0 is
            // read as 240 bytes from 240.
            if (r.pdu.size() >= 10 && r.pdu[0] == 0x47 && r.pdu[1] == 0x35)
                out.emplace_back(static_cast<uint32_t>(r.pdu[5]) << 24 | r.pdu[6] << 16 | r.pdu[7] << 8 | r.pdu[8], r.pdu[9]);
        }
        return out;
    }
    wxString base;
    RecordingSink sink;
};

constexpr uint32_t kDay = 0x230301;

// Each case differs in the local copy and the device's length, which together decide between
// leaving, resuming and fetching from zero. Kind 2 appears when a copy of another length is found,
// 0 when a fetch starts from zero, 3 for a percent and 1 at the end.
TEST_F(FsFetch, BlocksPercentsAndTheLocalCopiesThatDecideTheRoad)
{
    if (!InProcess())
        GTEST_SKIP() << "sets the simulator's card";
    ASSERT_TRUE(Open());
    const ctrlsim::Bytes file = Pattern(1000, 1);
    struct Case {
        const char* name;
        size_t deviceSize;
        ctrlsim::Bytes local;  // empty: no local copy
        std::vector<int> kinds;
        std::vector<std::pair<uint32_t, int>> reads;
        bool backup;
    };
    const ctrlsim::Bytes head(file.begin(), file.begin() + 400);
    ctrlsim::Bytes spoiledEnd = head;
    // Only the last byte is changed, so the first 150 bytes still match and it is the second
    // comparison, of bytes 250 to 399, that rejects the copy.
    spoiledEnd[399] ^= 1;
    // A resume first compares the first and last 150 bytes of the copy: for 400 bytes these are
    // the reads at 0 and 250. It then goes on at 400, 640 and 880, the last read asking for the
    // remaining 120. A fetch of 1000 bytes from zero takes four reads of 240 and one of 40.
    const std::vector<Case> cases = {
        {"241 bytes: 240 and 1", 241, {}, {0, 3, 3, 1}, {{0, 240}, {240, 1}}, false},
        {"a copy as long is left alone", 241, ctrlsim::Bytes(file.begin(), file.begin() + 241), {1}, {}, false},
        {"399 bytes are fetched again", 1000, ctrlsim::Bytes(file.begin(), file.begin() + 399),
         {2, 0, 3, 3, 3, 3, 3, 1}, {{0, 240}, {240, 240}, {480, 240}, {720, 240}, {960, 40}}, false},
        {"400 matching bytes are resumed", 1000, head, {2, 3, 3, 3, 3, 1},
         {{0, 150}, {250, 150}, {400, 240}, {640, 240}, {880, 120}}, true},
        {"400 bytes whose end differs are fetched again", 1000, spoiledEnd, {2, 0, 3, 3, 3, 3, 3, 1},
         {{0, 150}, {250, 150}, {0, 240}, {240, 240}, {480, 240}, {720, 240}, {960, 40}}, false},
        {"a copy longer than the device's file is fetched again", 241, head, {2, 0, 3, 3, 1}, {{0, 240}, {240, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ctrlsim::Bytes device(file.begin(), file.begin() + static_cast<long>(c.deviceSize));
        Card({{kDay, device}});
        // Removes the copy and the backup of the previous case, either of which would falsify this
        // one.
        wxFileName::Rmdir(base, wxPATH_RMDIR_RECURSIVE);
        if (!c.local.empty())
            WriteFile(Local(kDay), c.local);
        const wxFileName before(Local(kDay));
        sink.Take();
        Upload({kDay});
        const std::vector<Report> got = sink.Take();
        std::vector<int> kinds;
        for (const Report& r : got)
            kinds.push_back(r.kind);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(Reads(), c.reads);
        ASSERT_FALSE(got.empty());
        // The last report is Done at 100 even when the copy was left alone and no read was made.
        EXPECT_EQ(got.back(), (Report {FsProgress_Done, kDay, 100}));
        EXPECT_EQ(ReadFile(Local(kDay)), device);
        EXPECT_EQ(wxFileName::FileExists(Local(kDay) + ".bak"), c.backup);
        if (c.backup) {
            // The backup holds the copy as it was before the resume added to it.
            EXPECT_EQ(ReadFile(Local(kDay) + ".bak"), c.local);
        }
        EXPECT_FALSE(wxFileName::FileExists(Local(kDay) + ".part"));
        EXPECT_TRUE(FsUploadQueue().empty());
    }
    // The percents of the 241-byte file, and of the resume from 400 of 1000.
    Card({{kDay, ctrlsim::Bytes(file.begin(), file.begin() + 241)}});
    wxFileName::Rmdir(base, wxPATH_RMDIR_RECURSIVE);
    Upload({kDay});
    std::vector<Report> got = sink.Take();
    ASSERT_EQ(got.size(), 4u);
    // 240 of 241 bytes is 99.6 percent and is cut to 99, so 100 appears only with the last byte.
    EXPECT_EQ(got[1].percent, 99);
    EXPECT_EQ(got[2].percent, 100);
    Card({{kDay, file}});
    // Overwrites the finished copy with its first 400 bytes, so the next upload resumes.
    WriteFile(Local(kDay), head);
    Upload({kDay});
    got = sink.Take();
    ASSERT_GE(got.size(), 2u);
    // The first percent comes before any new block and tells where the resume starts: 400 of 1000
    // is 40.
    EXPECT_EQ(got[1], (Report {FsProgress_Percent, kDay, 40}));
}

TEST_F(FsFetch, ABusyDeviceIsAskedAgainAfterHalfASecond)
{
    if (!InProcess())
        GTEST_SKIP() << "scripts the simulator's card";
    ASSERT_TRUE(Open());
    const ctrlsim::Bytes file = Pattern(100, 2);
    Card({{kDay, file}});
    sim.device().Update([](ctrlsim::ControllerState& s) { s.sd.busyReads = 2; });
    Upload({kDay});
    std::vector<double> at;
    // Goes through the log itself instead of calling Reads, because the time of each request is
    // needed.
    for (const ctrlsim::LoggedRequest& r : sim.Requests())
        if (r.pdu[0] == 0x47 && r.pdu[1] == 0x35)
            at.push_back(r.ms);
    ASSERT_EQ(at.size(), 3u) << "refused twice, then answered";
    for (size_t i = 1; i < at.size(); ++i) {
        // The limit lies 20 ms below the half second to allow for timer and logging differences.
        EXPECT_GE(at[i] - at[i - 1], 480.0);
    }
    EXPECT_EQ(ReadFile(Local(kDay)), file);
    // The refusals produce no report of their own; the file's single block gives the only percent.
    EXPECT_EQ(sink.Kinds(), (std::vector<int> {0, 3, 1}));
}

TEST_F(FsFetch, StoppingDuringAWaitEndsTheFetchAndKeepsTheRestQueued)
{
    if (!InProcess())
        GTEST_SKIP() << "scripts the simulator's card";
    ASSERT_TRUE(Open());
    Card({{kDay, Pattern(500, 3)}, {0x230302, Pattern(10, 4)}, {0x230303, Pattern(10, 5)}});
    ASSERT_TRUE(fs_ReadFileList());
    for (uint32_t k : {kDay, 0x230302u, 0x230303u})
        fs_QueueAdd(k);
    // At half a second per refusal, 100 refusals last far longer than the test, so the fetch is
    // still waiting when it is stopped.
    sim.device().Update([](ctrlsim::ControllerState& s) { s.sd.busyReads = 100; });
    fs_SetBusy(true);
    std::atomic<bool> ended {false};
    // The run blocks until the queue ends, so it needs its own thread while this one clears the
    // flag.
    std::thread upload([&] {
        fs_RunUploadQueue(nullptr);
        ended = true;
    });
    ASSERT_TRUE(WaitFor([&] { return sim.RequestCount() >= 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // inside a wait
    // Taken before the flag is cleared, so that one more request after the stop would show as a
    // difference.
    const size_t asked = sim.RequestCount();
    fs_SetBusy(false);
    upload.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(sim.RequestCount(), asked) << "the wait ends without asking again";
    // The key being fetched has already left the queue, although its file did not arrive.
    EXPECT_EQ(FsUploadQueue(), (std::vector<uint32_t> {0x230302, 0x230303})) << "those not begun stay";
    EXPECT_FALSE(comApp_IsFsBusy());
    EXPECT_EQ(sink.Kinds(), (std::vector<int> {0, 4})) << "a stopped fetch is no finished file";

    // An empty queue clears the flag at once.
    fs_QueueClear();
    fs_SetBusy(true);
    fs_RunUploadQueue(nullptr);
    EXPECT_FALSE(comApp_IsFsBusy());
}

TEST_F(FsFetch, AFailedFetchKeepsTheCopyThatWasThereOrLeavesOneToResume)
{
    if (!InProcess())
        GTEST_SKIP() << "scripts the simulator's card";
    ASSERT_TRUE(Open());
    const ctrlsim::Bytes file = Pattern(1200, 6);
    Card({{kDay, file}});
    // A copy that will be fetched again (shorter than 400) is not truncated when
    // the fetch fails after two blocks.
    const ctrlsim::Bytes old(file.begin(), file.begin() + 300);
    WriteFile(Local(kDay), old);
    // Two reads are answered and the following ones fail. The count of answered reads runs on
    // across uploads, so it is set back to 0 before each one that is to be cut.
    sim.device().Update([](ctrlsim::ControllerState& s) {
        s.sd.readsBeforeCut = 2;
        s.sd.readsAnswered = 0;
    });
    Upload({kDay});
    EXPECT_EQ(ReadFile(Local(kDay)), old);
    EXPECT_FALSE(wxFileName::FileExists(Local(kDay) + ".part"));
    std::vector<Report> got = sink.Take();
    ASSERT_FALSE(got.empty());
    // Two blocks of 240 make 480 of 1200 bytes, which is 40 percent; the failure report carries
    // the progress reached.
    EXPECT_EQ(got.back(), (Report {FsProgress_Failed, kDay, 40}));

    // Without a copy, the blocks that came take the file's name and are resumed.
    wxRemoveFile(Local(kDay));
    sim.device().Update([](ctrlsim::ControllerState& s) { s.sd.readsAnswered = 0; });
    Upload({kDay});
    EXPECT_EQ(ReadFile(Local(kDay)), ctrlsim::Bytes(file.begin(), file.begin() + 480));
    // A negative value turns the cut off, so the next upload can finish.
    sim.device().Update([](ctrlsim::ControllerState& s) { s.sd.readsBeforeCut = -1; });
    sink.Take();
    Upload({kDay});
    EXPECT_EQ(ReadFile(Local(kDay)), file);
    EXPECT_EQ(Reads().front(), (std::pair<uint32_t, int> {0, 150}));
    // The first two reads compare the start and end of the 480 bytes already there, so the read
    // that continues the file is the third.
    EXPECT_EQ(Reads()[2], (std::pair<uint32_t, int> {480, 240})) << "resumed where it stopped";
    EXPECT_EQ(ReadFile(Local(kDay) + ".bak"), ctrlsim::Bytes(file.begin(), file.begin() + 480));

    // Off line nothing is fetched and nothing is left behind.
    wxFileName::Rmdir(base, wxPATH_RMDIR_RECURSIVE);
    link().Close();
    SetPlcOnLine(false);
    // The key is queued directly because Upload insists on a successful list read, which a closed
    // link cannot give.
    fs_QueueAdd(kDay);
    fs_SetBusy(true);
    sink.Take();
    fs_RunUploadQueue(nullptr);
    EXPECT_EQ(sink.Kinds(), (std::vector<int> {0, 4}));
    EXPECT_FALSE(wxFileName::FileExists(Local(kDay)));
}

// The device may answer with fewer bytes than asked, and the next position must follow what came.
// At 100 bytes per reply, 500 bytes take five reads, and the second starts at 100, not at 240.
TEST_F(FsFetch, ThePositionMovesByWhatTheReplyCarries)
{
    if (!InProcess())
        GTEST_SKIP() << "scripts the simulator's card";
    ASSERT_TRUE(Open());
    const ctrlsim::Bytes file = Pattern(500, 7);
    Card({{kDay, file}});
    sim.device().Update([](ctrlsim::ControllerState& s) { s.sd.readLimit = 100; });
    Upload({kDay});
    EXPECT_EQ(ReadFile(Local(kDay)), file);
    const auto reads = Reads();
    ASSERT_EQ(reads.size(), 5u);
    EXPECT_EQ(reads[1], (std::pair<uint32_t, int> {100, 240}));

    // One byte more than asked is no answer.
    wxFileName::Rmdir(base, wxPATH_RMDIR_RECURSIVE);
    sim.device().Update([](ctrlsim::ControllerState& s) {
        s.sd.readLimit = 0;
        s.sd.readOverrun = true;
    });
    sink.Take();
    Upload({kDay});
    // No percent is reported, so none of the overlong reply was taken and there is nothing to keep
    // as a partial copy.
    EXPECT_EQ(sink.Kinds(), (std::vector<int> {0, 4}));
    EXPECT_FALSE(wxFileName::FileExists(Local(kDay)));
}

struct WholeCardLinkCase {
    const char* name;
    uint32_t mode;
};
// Lets a failure show the case's name in place of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const WholeCardLinkCase& c) { return os << c.name; }

class FsFetchWholeCard : public FsFetch, public ::testing::WithParamInterface<WholeCardLinkCase>
{
};

TEST_P(FsFetchWholeCard, EveryFileIsCmpEqualInItsMonthFolder)
{
    if (!InProcess())
        GTEST_SKIP() << "sets the simulator's card";
    ASSERT_TRUE(Open(GetParam().mode));
    std::map<uint32_t, ctrlsim::Bytes> card;
    unsigned seed = 10;
    for (uint32_t key : {0x221230u, 0x221231u, 0x230101u, 0x230102u, 0x230215u}) {
        // Seeds 10 to 14 give 497, 894, 1291, 1688 and 2085 bytes. None is a multiple of 240, so
        // every one of these files ends in a short block, such as 17 bytes after two full ones.
        card[key] = Pattern(100 + 397 * (seed - 9), seed);
        ++seed;
    }
    card[0x230216] = ctrlsim::Bytes();  // never listed
    Card(card);
    std::vector<uint32_t> keys;
    // The empty file's key is queued as well, although the list does not hold it; the run must
    // still come to its end.
    for (const auto& f : card)
        keys.push_back(f.first);
    Upload(keys);
    EXPECT_FALSE(wxFileName::FileExists(Local(0x230216)));
    for (const auto& f : card) {
        if (f.second.empty())
            continue;
        // The reference copy lies directly in the base folder, outside the upload's own folder, so
        // the two cannot overwrite each other.
        const wxString theirs = base + "card_" + Cfsname(f.first, 0).GetFileName();
        WriteFile(theirs, f.second);
        EXPECT_EQ(std::system(("cmp -s '" + Local(f.first).utf8_string() + "' '" + theirs.utf8_string() + "'").c_str()), 0)
            << Local(f.first);
    }
    // These paths are spelled out because Local takes its names from Cfsname and would agree with
    // a mistake made there.
    EXPECT_TRUE(wxFileName::FileExists(base + "sub/202212/221231"));
    EXPECT_TRUE(wxFileName::FileExists(base + "sub/202302/230215"));
}

INSTANTIATE_TEST_SUITE_P(Links, FsFetchWholeCard,
                         ::testing::Values(WholeCardLinkCase {"rtu", MB_MODE_RTU}, WholeCardLinkCase {"tcp", MB_MODE_TCP}),
                         [](const ::testing::TestParamInfo<WholeCardLinkCase>& i) { return std::string(i.param.name); });

TEST_F(FsFetch, FolderNamesAndTheirRights)
{
    FsUploadFolder f;
    f.dir = base;
    FsUploadFolderSettings().Set(f);
    {
        // Without Ethernet the name is not used, so plc01 must not appear in the path.
        FixedHostNames none(false, "plc01");
        EXPECT_EQ(fs_DefaultHostName(), "Demo");
        EXPECT_EQ(fs_GetUploadPath(), base + "Demo/");
    }
    EXPECT_EQ(fs_GetUploadPath(), base + "Demo/") << "no source installed";
    struct Case {
        const char* configName;
        const char* folder;
    };
    // An empty name falls back to Demo. Path separators and a leading pair of dots are dropped,
    // not replaced, so a/b becomes ab and the folder stays directly under the base.
    for (const Case& c : std::vector<Case> {{"plc01", "plc01"}, {"", "Demo"}, {"../x", "x"}, {"a/b", "ab"}}) {
        FixedHostNames ethernet(true, c.configName);
        EXPECT_EQ(fs_GetUploadPath(), base + wxString::FromUTF8(c.folder) + "/") << c.configName;
        EXPECT_EQ(fs_UploadBase(), base + wxString::FromUTF8(c.folder) + "/") << "off line: " << c.configName;
    }
    // A folder name from the settings takes the place of the host name.
    f.name = "chosen";
    FsUploadFolderSettings().Set(f);
    EXPECT_EQ(fs_GetUploadPath(), base + "chosen/");

    // Returns instead of skipping, since the checks above are valid without access to the
    // simulator's state.
    if (!InProcess())
        return;
    // The online controller's name comes before the configuration's.
    f.name.clear();
    FsUploadFolderSettings().Set(f);
    ASSERT_TRUE(Open());
    uint8_t info[100] = {};
    // The block is zeroed, so the seven characters of the name are followed by a terminator.
    std::memcpy(info + 44, "../line", 7);
    GetVirtualPlc().SetPlcInfoBlock(info);
    GetVirtualPlc().SetPlcMode(0x80 | 3);
    // Without a name from the controller, the checks below would only be testing the
    // configuration's.
    ASSERT_TRUE(GetVirtualPlc().GetPlcHostName().has_value());
    FixedHostNames ethernet(true, "plc01");
    EXPECT_EQ(fs_UploadBase(), base + "line/");
    EXPECT_EQ(fs_GetUploadPath(), base + "plc01/") << "the page shows the configuration's";

    // Folders follow the umask, files are 0644 under 022.
    const mode_t was = umask(022);
    Card({{kDay, Pattern(10, 9)}});
    Upload({kDay});
    umask(was);
    struct stat st {};
    ASSERT_EQ(stat((base + "line/202303/230301").utf8_string().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(stat((base + "line/202303").utf8_string().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// A length of 0 compares as equal whatever the bytes are. The wait returns true when it ran its
// full time with the flag set, and false when the flag was clear.
TEST(FsFetchHelpers, BlockEqualAndTheWait)
{
    const uint8_t a[] = {1, 2, 3}, b[] = {1, 2, 3}, c[] = {0, 2, 3};
    EXPECT_TRUE(fs_BlockEqual(a, b, 3));
    EXPECT_FALSE(fs_BlockEqual(a, c, 3));
    EXPECT_TRUE(fs_BlockEqual(a, c, 0));
    fs_SetBusy(false);
    EXPECT_FALSE(fs_WaitWhileBusy(500)) << "ends at once when the flag is clear";
    fs_SetBusy(true);
    EXPECT_TRUE(fs_WaitWhileBusy(3));
    fs_SetBusy(false);
}

} // namespace
