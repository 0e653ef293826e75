// The serial-port list and the busy test, against real devices and socat pseudo-terminals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "support/InstallPoints.h"
#include "support/serial/ComPorts.h"
#include "tests/common/TestUtil.h"
#include "tests/support/PtyTestUtil.h"

namespace {

// Keeps the order of the list, so an index into the result is also an index into the list.
std::vector<std::string> Paths(const std::vector<ComPortInfo>& list)
{
    std::vector<std::string> out;
    for (const auto& p : list)
        out.push_back(std::string(p.path.utf8_str()));
    return out;
}

// Leaves no given paths behind for the next test.
struct ExtraPathsReset
{
    // As a destructor this also runs when a failed ASSERT returns from the test early.
    ~ExtraPathsReset() { InstallComPortExtraPaths({}); }
};

} // namespace

TEST(ComPorts, PathsSortWithNumbersByValue)
{
    std::vector<std::string> paths = {"/dev/ttyS10", "/dev/ttyS2",  "/dev/ttyS0",  "/dev/ttyS1",
                                      "/dev/ttyS9",  "/dev/ttyS01", "/dev/ttyS11", "/dev/ttyS100"};
    std::sort(paths.begin(), paths.end(), ComPorts_PathLess);
    // Digits compare by value, so ttyS9 comes before ttyS10. ttyS1 and ttyS01 have the same value,
    // and the one without the leading zero goes first.
    const std::vector<std::string> want = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS01", "/dev/ttyS2",
                                           "/dev/ttyS9", "/dev/ttyS10", "/dev/ttyS11", "/dev/ttyS100"};
    EXPECT_EQ(paths, want);

    struct Case {
        const char *a, *b;
        bool less;
    };
    // The number may stand in the middle of a name: A2 is less than A10. A name that is the start
    // of another goes first, and equal names are not less than each other, which std::sort
    // requires of its comparison.
    const Case cases[] = {
        {"usb-FTDI_A2-if00", "usb-FTDI_A10-if00", true},
        {"usb-FTDI_A10-if00", "usb-FTDI_A2-if00", false},
        {"usb-a", "usb-a", false},
        {"usb-a", "usb-a-port1", true},
        {"x9", "x9a", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComPorts_PathLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(ComPorts, ListsThePortsOfThisMachine)
{
    // pyserial's own enumeration, restricted to the device families the list scans.
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::ShellQuote(testutil::Python()) +
                                " -c 'from serial.tools import list_ports\n"
                                "for p in list_ports.comports(): print(p.device)'",
                            &out),
              0);
    // Accepts a prefix followed by one or more digits and nothing else: /dev/ttyS0 passes, while
    // /dev/ttyS and /dev/ttyS0a do not.
    auto family = [](const std::string& p) {
        for (const std::string prefix : {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"})
            if (p.size() > prefix.size() && p.rfind(prefix, 0) == 0 &&
                p.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
                return true;
        return false;
    };
    std::vector<std::string> theirs;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (family(line))
            theirs.push_back(line);
    std::string byId;
    // The result is ignored on purpose: without a by-id folder the text stays empty and the loop
    // over its names does nothing.
    testutil::Run("ls /dev/serial/by-id 2>/dev/null", &byId);

    const auto list = ComPorts_List();
    const auto ours = Paths(list);
    // The comparison goes one way. A port that pyserial leaves out may still be in our list
    // without failing the test.
    for (const auto& p : theirs)
        EXPECT_NE(std::find(ours.begin(), ours.end(), p), ours.end()) << p << " is missing";
    std::istringstream ids(byId);
    for (std::string name; std::getline(ids, name);)
        EXPECT_NE(std::find(ours.begin(), ours.end(), "/dev/serial/by-id/" + name), ours.end()) << name;

    // Numbered from 1 in order; groups ttyS, ttyUSB, ttyACM, by-id.
    auto rank = [](const std::string& p) {
        // The position of the matching prefix is the rank, from 0 for ttyS to 3 for by-id. A path
        // of no known group gets 99, which the loop below rejects.
        for (int g = 0; const char* prefix : {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM", "/dev/serial/by-id/"}) {
            if (p.rfind(prefix, 0) == 0)
                return g;
            ++g;
        }
        return 99;
    };
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].number, static_cast<int>(i) + 1);
        EXPECT_LT(rank(ours[i]), 99) << ours[i];
        if (i > 0) {
            EXPECT_LE(rank(ours[i - 1]), rank(ours[i]));
            if (rank(ours[i - 1]) == rank(ours[i])) {
                // Strictly less, so this also rules out the same path appearing twice in a group.
                EXPECT_TRUE(ComPorts_PathLess(ours[i - 1], ours[i]));
            }
        }
        // Number and path must lead to each other, since callers may hold on to either one.
        EXPECT_EQ(ComPorts_PathOf(list[i].number), list[i].path);
        EXPECT_EQ(ComPorts_NumberOf(list[i].path), list[i].number);
    }
    // Numbers start at 1, so 0 is free to mean "no such port". The lookup by path returns it for a
    // path that is not listed, and the lookup by number answers it with an empty path.
    EXPECT_EQ(ComPorts_PathOf(0), "");
    EXPECT_EQ(ComPorts_PathOf(static_cast<int>(list.size()) + 1), "");
    EXPECT_EQ(ComPorts_NumberOf("/dev/null"), 0);
}

TEST(ComPorts, GivenPathsFollowTheScannedPorts)
{
    // Declared before the pair, so it is destroyed after it.
    ExtraPathsReset reset;
    ptytest::SocatPair pair;
    ASSERT_TRUE(pair.Start());
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFile(dir.file("plain"), "x"));

    // The count of real ports on this machine is the base for the indexes below. It has to be
    // taken before the extra paths are installed.
    const size_t scanned = ComPorts_List().size();
    // Of these five, the missing path and the plain file are left out. The other three keep their
    // given order, so with 4 scanned ports they get the numbers 5, 6 and 7.
    InstallComPortExtraPaths({pair.linkA, "/dev/no-such-tty", dir.file("plain"), pair.b, "/dev/null"});
    ComPorts_AddExtraPath(pair.b);  // already given
    const auto list = ComPorts_List();
    const auto paths = Paths(list);
    // /dev/null is a character device, so it is listed; the busy test refuses it.
    ASSERT_EQ(list.size(), scanned + 3);
    EXPECT_EQ(paths[scanned], pair.linkA);
    EXPECT_EQ(paths[scanned + 1], pair.b);
    EXPECT_EQ(paths[scanned + 2], "/dev/null");
    EXPECT_EQ(ComPorts_NumberOf(pair.linkA), static_cast<int>(scanned) + 1);
    // List indexes start at 0 and port numbers at 1, so index scanned + 1 is number scanned + 2.
    EXPECT_EQ(ComPorts_PathOf(static_cast<int>(scanned) + 2), pair.b);
    EXPECT_TRUE(ComPort_IsBusy("/dev/null"));

    // A port that went away drops out; the ones after it move up.
    pair.socat.Stop();
    // socat closes both ends; the second may go a moment after the first.
    ASSERT_TRUE(ptytest::WaitFor([&] { return !ptytest::Exists(pair.linkA) && !ptytest::Exists(pair.b); }));
    // Both pseudo-terminals are gone and /dev/null remains, now directly after the scanned ports.
    EXPECT_EQ(Paths(ComPorts_List()).size(), scanned + 1);
    EXPECT_EQ(ComPorts_NumberOf(pair.linkA), 0);
}

TEST(ComPorts, BusyTellsAHeldPortFromAFreeOne)
{
    ExtraPathsReset reset;
    ptytest::SocatPair pair;
    ASSERT_TRUE(pair.Start());
    InstallComPortExtraPaths({pair.a, pair.b});
    // The number stays valid through the test as long as the machine's own ports do not change,
    // because it counts them too.
    const int numberA = ComPorts_NumberOf(pair.a);
    ASSERT_GT(numberA, 0);

    // socat holds both ends it made; that does not make them busy.
    EXPECT_FALSE(ComPort_IsBusy(pair.a));
    EXPECT_FALSE(ComPort_IsBusy(pair.linkA));
    EXPECT_FALSE(IsComPortBusy(numberA));

    struct Case {
        const char* what;
        ptytest::Hold how;
    };
    // The two ways differ in whether the holder asks for exclusive use. A plain open would not
    // stop a second open by itself, yet it must count as busy as well.
    const Case cases[] = {{"plain open", ptytest::Hold::Plain},
                          {"pyserial, exclusive", ptytest::Hold::PySerialExclusive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir tmp;
        ptytest::Background holder;
        ASSERT_TRUE(ptytest::HoldPort(holder, pair.a, c.how, tmp.file("ready")));
        EXPECT_TRUE(ComPort_IsBusy(pair.a));
        EXPECT_TRUE(ComPort_IsBusy(pair.linkA));  // the same device through a link
        EXPECT_TRUE(IsComPortBusy(numberA));
        // The ends are separate devices: holding one says nothing about the other.
        EXPECT_FALSE(ComPort_IsBusy(pair.b));
        // The list is asked for with true here because the busy marks are read from it.
        for (const auto& port : ComPorts_List(true)) {
            if (port.path == pair.a) {
                EXPECT_TRUE(port.busy);
            }
            if (port.path == pair.b) {
                EXPECT_FALSE(port.busy);
            }
        }
        holder.Stop();
        // The answer has to follow the device at once, so a result remembered from the held state
        // would fail here.
        EXPECT_FALSE(ComPort_IsBusy(pair.a));
    }

    // A link this program has open counts too, as a second open of the port would fail.
    const int fd = open(pair.a.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(ComPort_IsBusy(pair.a));
    close(fd);
    // Closing the descriptor is enough to free the port, with the test process still running.
    EXPECT_FALSE(ComPort_IsBusy(pair.a));
}

// A port whose permissions refuse this user: busy by the port lists' busy test, marked as
// refused in the list, and its group named; the user's other port stays free.
TEST(ComPorts, APortThePermissionsRefuseIsDeniedAndNamesItsGroup)
{
    ExtraPathsReset reset;
    ptytest::SocatPair pair;
    ASSERT_TRUE(pair.Start());
    InstallComPortExtraPaths({pair.a, pair.b});
    ASSERT_TRUE(ptytest::DenyPort(pair.a));
    // Set explicitly, because the mode a new pseudo-terminal gets depends on the system and could
    // refuse the other user as well.
    ASSERT_EQ(chmod(pair.b.c_str(), 0666), 0);  // the other one anyone may open
    struct stat st {};
    ASSERT_EQ(stat(pair.a.c_str(), &st), 0);
    // The expected name comes from the device's own group id, so the test does not depend on which
    // group DenyPort could give it.
    const group* owner = getgrgid(st.st_gid);
    ASSERT_NE(owner, nullptr);
    const std::string group = owner->gr_name;
    if (geteuid() == 0)
        EXPECT_EQ(group, "dialout");
    EXPECT_EQ(ComPort_Refusal(pair.a).kind, ComPortRefusal::Kind::None) << "the test's own user may open it";
    {
        // The change of user lasts as long as this object, hence the block around it. The check
        // after the block relies on the first user being back.
        ptytest::AsUnprivilegedUser user;
        ASSERT_TRUE(user.ok());
        EXPECT_EQ(ComPort_Refusal(pair.a).kind, ComPortRefusal::Kind::Group);
        EXPECT_EQ(ComPort_Refusal(pair.a).group, wxString(group));
        EXPECT_EQ(ComPort_Refusal(pair.b).kind, ComPortRefusal::Kind::None);
        EXPECT_TRUE(ComPort_IsBusy(pair.a));
        EXPECT_FALSE(ComPort_IsBusy(pair.b));
        // Counts the ports found. Without it, a list lacking both would skip the checks in the
        // loop and pass.
        int listed = 0;
        for (const auto& port : ComPorts_List(true)) {
            if (port.path == pair.a) {
                ++listed;
                EXPECT_TRUE(port.busy);
                EXPECT_TRUE(port.denied);
            }
            if (port.path == pair.b) {
                ++listed;
                EXPECT_FALSE(port.busy);
                EXPECT_FALSE(port.denied);
            }
        }
        EXPECT_EQ(listed, 2);
        // A path that does not exist cannot be opened either, but permissions are not the reason,
        // so it gives no refusal.
        EXPECT_EQ(ComPort_Refusal("/nonexistent/ttyX").kind, ComPortRefusal::Kind::None) << "no device, no group";
    }
    EXPECT_FALSE(ComPort_IsBusy(pair.a)) << "the user the test runs as again";
}

// The group is named only where its bits let it read and write the port; a mode
// that lets only the owner do both says so, whoever the group is (a terminal's
// 0620 root:tty, a port of 0600).
TEST(ComPorts, ThePortsModeDecidesWhetherItsGroupIsNamed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "gives the port to root and the group dialout: needs root";
    ptytest::SocatPair pair;
    ASSERT_TRUE(pair.Start());
    ASSERT_TRUE(ptytest::DenyPort(pair.a));  // root:dialout
    using Kind = ComPortRefusal::Kind;
    struct Case {
        mode_t mode;
        Kind kind;
    };
    // The middle digit decides whether the group is named: it needs both read (4) and write (2).
    // So 0620 and 0640 fall to the owner, while 0460 names the group though the owner may not
    // write. Where the last digit is 6, the other user gets in and there is no refusal. 0000
    // counts as owner only, although the owner has no bits either.
    const Case cases[] = {
        {0660, Kind::Group},     {0664, Kind::Group},     {0670, Kind::Group},
        {0600, Kind::OwnerOnly}, {0620, Kind::OwnerOnly}, {0640, Kind::OwnerOnly},
        {0460, Kind::Group},     {0000, Kind::OwnerOnly}, {0666, Kind::None},
        {0606, Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode);
        // The mode is changed before the user is, since the port belongs to root. The user object
        // ends with each round, so the next chmod runs as root again.
        ASSERT_EQ(chmod(pair.a.c_str(), c.mode), 0);
        ptytest::AsUnprivilegedUser user;
        ASSERT_TRUE(user.ok());
        const ComPortRefusal refusal = ComPort_Refusal(pair.a);
        EXPECT_EQ(refusal.kind, c.kind);
        if (c.kind == Kind::Group) {
            EXPECT_EQ(refusal.group, "dialout");
        }
        if (c.kind == Kind::OwnerOnly) {
            EXPECT_EQ(refusal.owner, "root");
            // The reported mode holds just the permission bits, without the file type that stat
            // puts in the same field.
            EXPECT_EQ(refusal.mode, static_cast<unsigned>(c.mode));
            EXPECT_EQ(refusal.group, "") << "a group that may not read and write is not named";
        }
        EXPECT_EQ(ComPort_IsBusy(pair.a), c.kind != Kind::None);
    }
}

// A group of many members does not fit the lookup's first buffer: its name is found
// all the same. Run in a mount namespace of its own whose /etc/group holds such a
// group, by the test below.
TEST(ComPorts, TheGroupOfManyMembersIsNamed)
{
    // The variable carries the group id and also marks the prepared run. In an ordinary run of all
    // tests it is unset and the test is skipped.
    const char* gid = std::getenv("KAVEL_TEST_WIDE_GROUP");
    if (!gid)
        GTEST_SKIP() << "run by AGroupOfManyMembersIsNamedByName";
    ptytest::SocatPair pair;
    ASSERT_TRUE(pair.Start());
    // The port gets the wide group by number, so its name has to come from the lookup.
    ASSERT_EQ(chown(pair.a.c_str(), 0, static_cast<gid_t>(std::atoi(gid))), 0);
    ASSERT_EQ(chmod(pair.a.c_str(), 0660), 0);
    ptytest::AsUnprivilegedUser user;
    ASSERT_TRUE(user.ok());
    const ComPortRefusal refusal = ComPort_Refusal(pair.a);
    EXPECT_EQ(refusal.kind, ComPortRefusal::Kind::Group);
    EXPECT_EQ(refusal.group, "kavelwide");
}

TEST(ComPorts, AGroupOfManyMembersIsNamedByName)
{
    // Running "true" in a new mount namespace tries out whether this system allows one, as root in
    // a container may be refused.
    if (geteuid() != 0 || testutil::Run("unshare --mount true") != 0)
        GTEST_SKIP() << "needs root and a mount namespace of its own";
    testutil::TempDir dir;
    std::string groups;
    ASSERT_TRUE(testutil::ReadFile("/etc/group", groups));
    const unsigned gid = 64321;
    // The id must be unused, or the lookup could find an existing group of that number first.
    ASSERT_EQ(groups.find(":" + std::to_string(gid) + ":"), std::string::npos);
    std::string line = "kavelwide:x:" + std::to_string(gid) + ":";
    // The 20000 names make a line of about 329000 bytes, well over the 131072 asked for below.
    for (int i = 0; i < 20000; ++i)
        line += (i ? "," : "") + std::string("kavelmember") + std::to_string(i);
    ASSERT_GT(line.size(), 16384u * 8) << "larger than the lookup's usual buffer";
    // The existing groups are kept in front, so that other lookups in the namespace, such as
    // dialout, still work.
    ASSERT_TRUE(testutil::WriteFile(dir.file("group"), groups + line + "\n"));
    const std::string self = testutil::SelfProgram();
    ASSERT_FALSE(self.empty());
    std::string out;
    // The shell takes "sh" as $0, the group file as $1 and this test program as $2. The bind mount
    // covers /etc/group inside the new namespace alone, so the machine's own file is left as it
    // is.
    const int rc = testutil::Run("KAVEL_TEST_WIDE_GROUP=" + std::to_string(gid) +
                                     " unshare --mount sh -c 'mount --bind \"$1\" /etc/group && exec \"$2\" "
                                     "--gtest_filter=ComPorts.TheGroupOfManyMembersIsNamed' sh " +
                                     testutil::ShellQuote(dir.file("group")) + " " + testutil::ShellQuote(self) +
                                     " 2>&1",
                                 &out);
    EXPECT_EQ(rc, 0) << out;
    // A skipped test also ends with 0, so the exit code is not enough. This line shows that the
    // one test really ran and passed.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

TEST(ComPorts, LockFileOfALiveProcessMakesAPortBusy)
{
    ptytest::SocatPair pair;
    ASSERT_TRUE(pair.Start());
    if (access("/run/lock", W_OK) != 0)
        GTEST_SKIP() << "/run/lock is not writable here";
    // Lock file name as lockdev writes it for /dev/pts/N.
    std::string flat = pair.a.substr(5);
    // For /dev/pts/3 the text is "pts/3" by now. It becomes "pts_3", and the lock file LCK..pts_3.
    std::replace(flat.begin(), flat.end(), '/', '_');
    const std::string lock = "/run/lock/LCK.." + flat;
    // A lock that is already there may belong to another program, and the test would overwrite and
    // then delete it.
    ASSERT_FALSE(ptytest::Exists(lock));
    // Removes the lock even when an ASSERT ends the test early. A lock left behind could affect
    // later users of the same pseudo-terminal number.
    struct Remove {
        std::string path;
        ~Remove() { unlink(path.c_str()); }
    } remove{lock};

    ptytest::Background owner;
    // With exec the shell is replaced by sleep, so the pid stays that of one live process.
    ASSERT_TRUE(owner.Start("exec sleep 60"));
    const int live = owner.pid();
    char ascii[16];
    // The ASCII form is the pid right-aligned in ten characters plus a newline.
    snprintf(ascii, sizeof ascii, "%10d\n", live);
    // The binary form is the four bytes of the int in the machine's own order.
    const std::string binary(reinterpret_cast<const char*>(&live), 4);
    ptytest::Background gone;
    ASSERT_TRUE(gone.Start("exit 0"));
    // Taken before Stop, while the object still stands for the process.
    const int dead = gone.pid();
    gone.Stop();
    char deadAscii[16];
    snprintf(deadAscii, sizeof deadAscii, "%10d\n", dead);

    struct Case {
        const char* what;
        std::string content;
        bool busy;
    };
    // A lock counts when its pid belongs to a running process. One left by an ended process, or
    // one without a readable pid, must not block the port.
    const Case cases[] = {
        {"ASCII pid, live", ascii, true},
        {"binary pid, live", binary, true},
        {"pid of an ended process", deadAscii, false},
        {"garbage", "locked by someone\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testutil::WriteFile(lock, c.content));
        EXPECT_EQ(ComPort_IsBusy(pair.a), c.busy);
        // The lock names one end, so the other has to stay free in each case.
        EXPECT_FALSE(ComPort_IsBusy(pair.b));
    }
}

TEST(ComPorts, MissingAndOtherFilesAreNotFreePorts)
{
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFile(dir.file("plain"), "x"));
    // An empty path, a missing device, a plain file, a folder and a device that is no terminal:
    // whatever cannot be used as a port is reported busy, so a caller that tests for busy will not
    // pick it.
    for (const std::string& p : {std::string(), std::string("/dev/no-such-tty"), dir.file("plain"), dir.path(),
                                 std::string("/dev/null")})
        EXPECT_TRUE(ComPort_IsBusy(p)) << p;
    // Numbers outside the list get the same answer as unusable paths.
    EXPECT_TRUE(IsComPortBusy(0));
    EXPECT_TRUE(IsComPortBusy(-3));
    EXPECT_TRUE(IsComPortBusy(100000));
}
