// The environment the program's main prepares for the toolkit (LANGUAGE and
// LC_ALL), given back as it was when the object goes.
#pragma once

#include <cstdlib>
#include <map>
#include <string>

namespace shelltest {

class ToolkitEnvironment
{
public:
    ToolkitEnvironment()
    {
        for (const char* name : {"LANGUAGE", "LC_ALL"})
            if (const char* value = std::getenv(name))
                saved_[name] = value;
    }
    ~ToolkitEnvironment()
    {
        for (const char* name : {"LANGUAGE", "LC_ALL"}) {
            const auto it = saved_.find(name);
            if (it == saved_.end())
                unsetenv(name);
            else
                setenv(name, it->second.c_str(), 1);
        }
    }
    ToolkitEnvironment(const ToolkitEnvironment&) = delete;
    ToolkitEnvironment& operator=(const ToolkitEnvironment&) = delete;

private:
    std::map<std::string, std::string> saved_;
};

} // namespace shelltest
