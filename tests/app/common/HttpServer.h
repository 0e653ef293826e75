// Debian's python3 http.server on 127.0.0.1 over a folder of its own, with the
// update list's path made, for the update check's tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/comm/Peers.h"

namespace shelltest {

class HttpServer
{
public:
    HttpServer()
    {
        // The test's server is reached directly.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        root_ = dir_.path() + "/www";
        std::filesystem::create_directories(root_ + "/static/upload/softdata");
        std::filesystem::create_directories(root_ + "/files");
        port_ = peers::FreePort();
        started_ = process_.Start({testutil::Python(), "-u", "-m", "http.server", std::to_string(port_), "--bind",
                                   "127.0.0.1", "--directory", root_},
                                  dir_.path() + "/server.log") &&
                   process_.WaitOutput("Serving HTTP", 10000);
    }
    bool Started() const { return started_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& file) const { return Base() + "/files/" + file; }
    void List(const std::string& text) const
    {
        testutil::WriteFile(root_ + "/static/upload/softdata/list.ini", text);
    }
    // A served file of `size` bytes with varied contents; its path.
    std::string Serve(const std::string& name, size_t size) const
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + 7) % 251);
        testutil::WriteFile(root_ + "/files/" + name, bytes);
        return root_ + "/files/" + name;
    }

private:
    testutil::TempDir dir_;
    std::string root_;
    int port_ = 0;
    peers::Process process_;
    bool started_ = false;
};

inline bool SameFile(const std::string& a, const std::string& b)
{
    return testutil::Run("cmp -s " + testutil::ShellQuote(a) + " " + testutil::ShellQuote(b)) == 0;
}

} // namespace shelltest
