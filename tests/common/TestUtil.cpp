/*
 * Gives the tests their build paths, temporary folders, shell runs, whole-file reads and writes,
 * and locale settings. Commands go through Run, and the paths put into them pass through
 * ShellQuote first, so that a blank or quote in a path stays part of one word. Run reports failure
 * by -1, the file helpers by false.
 */
#include "tests/common/TestUtil.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace testutil {

std::string SourceDir() { return KAVEL_SOURCE_DIR; }
std::string TestDataDir() { return KAVEL_TEST_DATA_DIR; }
std::string PeersDir() { return KAVEL_TEST_PEERS_DIR; }
std::string BuildDir() { return KAVEL_BUILD_DIR; }
std::string TestsDir() { return KAVEL_TESTS_DIR; }
std::string Python() { return KAVEL_PYTHON; }
std::string SelfProgram()
{
    // With an error_code a failed read gives an empty path, hence "", instead of an exception.
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

TempDir::TempDir()
{
    // mkdtemp writes the name it chose over the X's, so it needs a writable buffer; when it fails,
    // path_ stays empty and the destructor removes nothing.
    std::string templ = std::filesystem::temp_directory_path().string() + "/kaveltest-XXXXXX";
    char* p = mkdtemp(templ.data());
    path_ = p ? p : "";
}

TempDir::~TempDir()
{
    if (!path_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}

// Only the first '=' splits a line: "A=b=c" gives A the value "b=c". A repeated key keeps its last
// value, and a last line without the end character still counts.
std::map<std::string, std::string> KeyValueLines(const std::string& text, char end)
{
    std::map<std::string, std::string> fields;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t lineEnd = text.find(end, pos);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        const std::string line = text.substr(pos, lineEnd - pos);
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            fields[line.substr(0, eq)] = line.substr(eq + 1);
        pos = lineEnd + 1;
    }
    return fields;
}

// A single quote cannot stand inside single quotes, so each one closes the text, adds an escaped
// quote and opens it again. An empty text gives '', still one argument.
std::string ShellQuote(const std::string& s)
{
    std::string r = "'";
    for (char c : s) {
        if (c == '\'')
            r += "'\\''";
        else
            r += c;
    }
    return r + "'";
}

int Run(const std::string& command, std::string* out, const std::string* input)
{
    std::string cmd = command;
    std::string inFile;
    // popen with "r" connects only the command's output, so the input is put into a file first.
    if (input) {
        char name[] = "/tmp/kaveltest-in-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            return -1;
        inFile = name;
        size_t done = 0;
        while (done < input->size()) {
            const ssize_t w = write(fd, input->data() + done, input->size() - done);
            if (w <= 0)
                break;
            done += static_cast<size_t>(w);
        }
        close(fd);
        // The parentheses let the whole command read the file; without them "a; b" would redirect
        // only b.
        cmd = "(" + cmd + ") < " + ShellQuote(inFile);
    }
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        if (!inFile.empty())
            unlink(inFile.c_str());
        return -1;
    }
    std::string data;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        data.append(buf, n);
    // pclose waits for the shell to end, so the input file is removed only after that.
    const int st = pclose(p);
    if (!inFile.empty())
        unlink(inFile.c_str());
    if (out)
        *out = data;
    if (st == -1)
        return -1;
    // Exit status 3 comes back as 3; a shell ended by a signal gives -1.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

bool ReadFile(const std::string& path, std::string& data)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream ss;
    // An empty file sets only the failbit of ss; data becomes "" and the result is still true.
    ss << f.rdbuf();
    data = ss.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& data)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(f);
}

bool WriteEnvironmentRecorder(const std::string& script, const std::string& record)
{
    // The rename within one folder makes the record appear complete, so a test waiting for it
    // never reads half of it.
    return WriteFile(script, "#!/bin/sh\nenv > " + ShellQuote(record + ".new") + " && mv " +
                                 ShellQuote(record + ".new") + " " + ShellQuote(record) + "\n") &&
           chmod(script.c_str(), 0700) == 0;
}

std::string Hex(const void* data, size_t len)
{
    static const char digits[] = "0123456789ABCDEF";
    // Unsigned, so that bytes from 0x80 up give no negative index: 0xAB gives 10 and 11, hence
    // "AB".
    const unsigned char* p = static_cast<const unsigned char*>(data);
    std::string r;
    for (size_t i = 0; i < len; ++i) {
        if (i)
            r += ' ';
        r += digits[p[i] >> 4];
        r += digits[p[i] & 15];
    }
    return r;
}

std::string Hex(const std::string& bytes) { return Hex(bytes.data(), bytes.size()); }

std::string ChineseLocaleFolder()
{
    // Worked out once per process; a "" result is kept too.
    static const std::string folder = [] {
        const std::string dir = BuildDir() + "/test-locales-zh";
        const std::string name = dir + "/zh_CN.UTF-8";
        if (!std::filesystem::exists(name + "/LC_MESSAGES")) {
            // Tests run in parallel: compile into a folder of our own, then rename it
            // into place; whoever renames first wins and the others drop their copy.
            std::filesystem::create_directories(dir);
            const std::string own = name + ".tmp" + std::to_string(getpid());
            Run("localedef -i zh_CN -f UTF-8 " + ShellQuote(own) + " >/dev/null 2>&1");
            // Renaming onto another process's filled folder fails; ec takes the error without an
            // exception.
            std::error_code ec;
            if (std::filesystem::exists(own + "/LC_MESSAGES"))
                std::filesystem::rename(own, name, ec);
            std::filesystem::remove_all(own, ec);
        }
        // Looks at the final name, so a locale another process put there counts as well.
        return std::filesystem::exists(name + "/LC_MESSAGES") ? dir : std::string();
    }();
    return folder;
}

void WithLocalePath(const std::string& folder, const std::function<void()>& body)
{
    const char* old = std::getenv("LOCPATH");
    // Copied before setenv, which may invalidate the text old points to; afterwards old only tells
    // whether the variable was set.
    const std::string before = old ? old : "";
    setenv("LOCPATH", folder.c_str(), 1);
    {
#ifdef __SANITIZE_ADDRESS__
        __lsan::ScopedDisabler unchecked;
#endif
        body();
    }
    if (old)
        setenv("LOCPATH", before.c_str(), 1);
    else
        unsetenv("LOCPATH");
}

} // namespace testutil
