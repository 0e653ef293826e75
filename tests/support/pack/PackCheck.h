// Runs the independent container and block checker (tests/support/tools/packcheck.py).
#pragma once

#include <map>
#include <random>
#include <string>

#include "tests/common/TestUtil.h"

namespace packcheck {

// Runs "packcheck.py <args>"; the key=value lines it prints land in `fields`.
// Returns the checker's exit status (0 when every check passed).
inline int Run(const std::string& args, std::map<std::string, std::string>* fields = nullptr)
{
    std::string out;
    const int rc = testutil::Run(testutil::ShellQuote(testutil::Python()) + " " +
                                     testutil::ShellQuote(testutil::TestsDir() +
                                                          "/support/tools/packcheck.py") +
                                     " " + args,
                                 &out);
    if (fields)
        *fields = testutil::KeyValueLines(out);
    return rc;
}

// Reproducible test bytes: `random` bytes from a fixed seed, or text-like bytes that
// compress well.
inline std::string Bytes(size_t n, unsigned seed, bool random = true)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    static const char kWords[] = "LD X0.0 AND M1.2 OUT Y0.1 rung network ";
    for (size_t i = 0; i < n; ++i)
        s[i] = random ? static_cast<char>(gen() & 0xFF) : kWords[(i + gen() % 3) % (sizeof kWords - 1)];
    return s;
}

} // namespace packcheck
