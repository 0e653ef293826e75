// Paths and small helpers shared by the tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testutil {

// Folders known to the build.
std::string SourceDir();  // the project's source tree
std::string TestDataDir(); // tests/data: corpora the tests read
std::string PeersDir();    // tests/peers: the independent Modbus slaves
std::string BuildDir();   // the build tree
std::string TestsDir();   // tests/ in the source tree
std::string Python();     // Debian's python3
std::string SelfProgram(); // this test program's own file, to run it again

// A fresh, empty folder below the system temp folder, removed by the destructor.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs a shell command; returns its exit status (-1 when it could not run).
// Its standard output goes to `out` when given; `input` is fed to its standard input.
int Run(const std::string& command, std::string* out = nullptr, const std::string* input = nullptr);

// The "key=value" lines of a tool's output, by key (lines without '=' are skipped);
// the lines end with `end` (a process's environment: '\0').
std::map<std::string, std::string> KeyValueLines(const std::string& text, char end = '\n');

// Quotes a text for the shell.
std::string ShellQuote(const std::string& s);

// Whole-file read and write of bytes.
bool ReadFile(const std::string& path, std::string& data);
bool WriteFile(const std::string& path, const std::string& data);

// An executable shell script at `script` that, when it runs, writes its environment
// (env's "name=value" lines) to `record`, the whole file at once.
bool WriteEnvironmentRecorder(const std::string& script, const std::string& record);

// Runs `body` with LOCPATH naming `folder`, where the C library finds no
// compiled locale, and gives LOCPATH back its value after. The C library keeps
// the paths it searched then without a pointer the leak check can see, so
// what is allocated meanwhile is not leak-checked.
void WithLocalePath(const std::string& folder, const std::function<void()>& body);

// A folder (below the build tree) that holds the C library's zh_CN.UTF-8
// locale, compiled with localedef on first use, for LOCPATH: a machine with the
// system's Chinese locale. "" when it cannot be made here.
std::string ChineseLocaleFolder();

// "01 AB ..." text of bytes, for readable failures.
std::string Hex(const std::string& bytes);
std::string Hex(const void* data, size_t len);

} // namespace testutil
