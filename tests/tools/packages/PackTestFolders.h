// Folders of the package converter tests: a source and an output folder below a
// fresh temporary folder, and counting and removing what lies below a folder.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "tests/common/TestUtil.h"

namespace packtest {

// Regular files below `dir` (0 when it does not exist), symbolic links not followed.
inline int FilesBelow(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    int n = 0;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        n += it->is_regular_file(ec) && !it->is_symlink(ec);
    return n;
}

// Removes `path` and everything below it, in this process (the fuzz loops run it often).
inline void RemoveAll(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

struct Folder {
    testutil::TempDir dir;
    std::string src() const { return dir.path() + "/src/"; }
    std::string out() const { return dir.path() + "/out/"; }
    Folder() { testutil::Run("mkdir -p " + testutil::ShellQuote(dir.path() + "/src")); }
    void Put(const std::string& rel, const std::string& text)
    {
        const std::string path = src() + rel;
        testutil::Run("mkdir -p " + testutil::ShellQuote(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(testutil::WriteFile(path, text));
    }
};

} // namespace packtest
