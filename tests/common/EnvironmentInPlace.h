// The toolkit's environment set in the test's own process (the programs start
// their image again with it instead), for tests that start the toolkit in process.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "support/platform/UserEnvironment.h"

namespace testutil {

// Makes `changes` in place; answers the value LC_ALL was set to ("" when it was
// left alone).
inline std::string SetEnvironmentInPlace(const std::vector<EnvironmentChange>& changes)
{
    std::string locale;
    for (const EnvironmentChange& c : changes) {
        if (c.value)
            setenv(c.name.c_str(), c.value->c_str(), 1);
        else
            unsetenv(c.name.c_str());
        if (c.name == "LC_ALL" && c.value)
            locale = *c.value;
    }
    return locale;
}

} // namespace testutil
