// Runs the independent image and ROM package checker (tests/support/tools/fwcheck.py).
#pragma once

#include <map>
#include <string>

#include "tests/common/TestUtil.h"

namespace fwcheck {

using Fields = std::map<std::string, std::string>;

// Runs "fwcheck.py <command> <args>" (each argument quoted); the key=value lines it
// prints land in `fields`. Returns the checker's exit status (0 when every check passed).
inline int Run(const std::string& command, const std::string& a, const std::string& b = "",
               Fields* fields = nullptr)
{
    std::string cmd = testutil::ShellQuote(testutil::Python()) + " " +
                      testutil::ShellQuote(testutil::TestsDir() + "/support/tools/fwcheck.py") +
                      " " + command + " " + testutil::ShellQuote(a);
    if (!b.empty())
        cmd += " " + testutil::ShellQuote(b);
    std::string out;
    const int rc = testutil::Run(cmd, &out);
    if (fields)
        *fields = testutil::KeyValueLines(out);
    return rc;
}

// Decodes a file ("image-decode" or "romx-decode"); fields as above.
inline Fields Decode(const std::string& command, const std::string& path, int* rc = nullptr)
{
    Fields f;
    const int r = Run(command, path, "", &f);
    if (rc)
        *rc = r;
    return f;
}

// Builds a file from a JSON spec text ("image-build" or "romx-build"). True when built.
inline bool Build(const std::string& command, const std::string& spec, const std::string& out)
{
    const std::string specPath = out + ".spec.json";
    return testutil::WriteFile(specPath, spec) && Run(command, specPath, out) == 0;
}

} // namespace fwcheck
