// The environment the toolkit needs, and the user's own for the programs started
// for the user.
//
// Libraries start threads as they load (outside the sanitizer builds WebKit's
// JavaScriptCore has one running before main), and a variable set while another
// thread may read the environment is a data race. So the variables the toolkit
// needs (the interface language's LC_ALL and LANGUAGE) are not set in the running
// program: main starts its own image again (execve of itself: the same process,
// arguments and descriptors) with them in its environment, together with the
// user's own values in KAVEL_USER_ENVIRONMENT. The programs started for the user
// (a browser, a PDF viewer, xdg-open; UserLaunch.h) get the user's values back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/utils.h>

// A variable and the value it is to have; none: unset.
struct EnvironmentChange
{
    std::string name;
    std::optional<std::string> value;
    bool operator==(const EnvironmentChange& other) const = default;
};

// Called first in main, before the program starts a thread of its own: returns at
// once when the environment holds `changes` already (or when this image was started
// again with them); otherwise starts the program's image again with them and does
// not return. Should that fail, they are set in place.
void UserEnvironment_EnterToolkit(char** argv, const std::vector<EnvironmentChange>& changes);

// What a program started for the user needs on top of this process's environment:
// the user's own value of each variable changed for the toolkit (none where the
// user had none) and KAVEL_USER_ENVIRONMENT unset. Empty when nothing was changed.
std::vector<EnvironmentChange> UserEnvironment_Restore();

// This process's environment with the user's own values back, for wxExecute.
wxEnvVariableHashMap UserEnvironment_ForChild();
