/*
 * Writes and reads real files in temporary folders and judges the result by the bytes, the
 * permission bits, the links and the number of folder entries, where a leftover temporary file
 * would show. It also checks which names count as a single path component. Two tests change state
 * of the whole process, namely the umask, the file-size limit and the handling of SIGXFSZ, and set
 * it again once their writes are done.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <filesystem>

#include <wx/utils.h>

#include "support/file/SafeFile.h"
#include "tests/common/TestUtil.h"

namespace fs = std::filesystem;

TEST(SafeFile, WritesWholeFilesAndReadsThemBack)
{
    testutil::TempDir dir;
    const std::string path = dir.file("a.bin");
    // The pattern runs through all 256 byte values, zero included, so text conversion or stopping
    // at a zero byte would be noticed.
    std::string data(100000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(SafeFile_Write(path, data));
    std::string back;
    ASSERT_TRUE(SafeFile_Read(path, back));
    EXPECT_EQ(back, data);
    // A short text over a long file shows that no tail of the old contents remains.
    ASSERT_TRUE(SafeFile_Write(path, std::string("short")));
    ASSERT_TRUE(SafeFile_Read(path, back));
    EXPECT_EQ(back, "short");
    // Two writes to the same path must leave one entry, a.bin itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    ASSERT_TRUE(SafeFile_Write(dir.file("secret"), std::string("k"), 0600));
    struct stat st;
    ASSERT_EQ(stat(dir.file("secret").c_str(), &st), 0);
    // st_mode also holds the file type, so only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_FALSE(SafeFile_Read(dir.file("missing"), back));
}

TEST(SafeFile, FailedWriteKeepsTheOldFileAndLeavesNoTemp)
{
    testutil::TempDir dir;
    const std::string path = dir.file("p.devx");
    ASSERT_TRUE(SafeFile_Write(path, std::string("old contents")));

    // A file-size limit makes the write fail half way, as a full disk would.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit lim = old;
    // Only the soft limit is lowered, as a process may raise that again up to the hard limit
    // without privileges. At 4096 bytes the 100000-byte write cannot complete.
    lim.rlim_cur = 4096;
    // By default SIGXFSZ ends the process; when it is ignored, the write call returns an error
    // that SafeFile_Write can report.
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    wxString err;
    const bool ok = SafeFile_Write(path, std::string(100000, 'x'), 0644, &err);
    // The limit holds for every regular file the process writes, so it is lifted before the
    // checks, whose output may go to a file too.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(err.empty());
    std::string back;
    ASSERT_TRUE(SafeFile_Read(path, back));
    EXPECT_EQ(back, "old contents");
    // Only p.devx may be left; a partly written temporary file would be a second entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    EXPECT_FALSE(SafeFile_Write(dir.file("no/such/folder/x"), std::string("x")));
}

TEST(SafeFile, PathComponents)
{
    // Both kinds of slash are refused, as are a drive prefix and the two dot names. "..x" passes
    // because the dots merely begin a longer name.
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"model.txt", true}, {"Plc_X", true}, {"..", false}, {".", false}, {"", false},
        {"a/b", false}, {"a\\b", false}, {"/etc", false}, {"C:x", false}, {"..x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeName_IsComponent(c.name), c.ok) << c.name;
}


TEST(SafeFile, ExistingFileKeepsItsModeAndLinksStayLinks)
{
    testutil::TempDir dir;
    // A fixed umask makes the modes of new files predictable whatever the caller's setting: 0644
    // under 022 stays 0644.
    const mode_t mask = ::umask(022);
    // An existing file keeps its mode when 0644 is asked for, whether that is tighter (0600) or
    // wider (0664). Asking for 0600 over a 0644 file tightens it to 0600.
    struct Case {
        const char* what;
        mode_t before;   // 0: no file yet
        int mode;        // asked for
        mode_t after;
    } cases[] = {
        {"new file", 0, 0644, 0644},
        {"new private file", 0, 0600, 0600},
        {"private project", 0600, 0644, 0600},
        {"group-writable project", 0664, 0644, 0664},
        {"read-only for others", 0640, 0644, 0640},
        {"secret written over a readable file", 0644, 0600, 0600},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own pair of names, so no mode carries over from the case before.
        const std::string real = dir.file("real" + std::to_string(n));
        const std::string link = dir.file("link" + std::to_string(n++));
        if (c.before) {
            ASSERT_TRUE(testutil::WriteFile(real, "old"));
            ASSERT_EQ(::chmod(real.c_str(), c.before), 0);
        }
        // Through a relative link, as a user links a project into a work folder.
        fs::create_symlink(fs::path(real).filename(), link);
        // In the cases without an earlier file the link points at nothing yet, and the write has
        // to create its target.
        ASSERT_TRUE(SafeFile_Write(link, std::string("new contents"), c.mode));
        EXPECT_TRUE(fs::is_symlink(link));
        // The link must still hold the relative name, not a resolved path.
        EXPECT_EQ(fs::read_symlink(link), fs::path(real).filename());
        std::string back;
        ASSERT_TRUE(testutil::ReadFile(real, back));
        EXPECT_EQ(back, "new contents");
        struct stat st;
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.after);
    }
    ::umask(mask);
}

TEST(SafeFile, ChainsOfLinksAndLoops)
{
    testutil::TempDir dir;
    fs::create_directory(dir.file("projects"));
    const std::string real = dir.file("projects/p.devx");
    ASSERT_TRUE(testutil::WriteFile(real, "old"));
    fs::create_symlink(real, dir.file("abs"));              // absolute
    fs::create_symlink("abs", dir.file("chain"));           // link to a link
    // The write has to follow chain to abs and abs to the real file, and replace only the last.
    ASSERT_TRUE(SafeFile_Write(dir.file("chain"), std::string("through two links")));
    EXPECT_TRUE(fs::is_symlink(dir.file("chain")));
    EXPECT_TRUE(fs::is_symlink(dir.file("abs")));
    std::string back;
    ASSERT_TRUE(testutil::ReadFile(real, back));
    EXPECT_EQ(back, "through two links");
    // Counts the target's own folder, where a temporary file made next to the real file would
    // remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("projects")), fs::directory_iterator()), 1);

    // A link loop fails and makes nothing.
    fs::create_symlink("loop2", dir.file("loop1"));
    fs::create_symlink("loop1", dir.file("loop2"));
    wxString err;
    EXPECT_FALSE(SafeFile_Write(dir.file("loop1"), std::string("x"), 0644, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(fs::is_symlink(dir.file("loop1")));
    // The five entries are projects, abs, chain, loop1 and loop2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 5);
}
