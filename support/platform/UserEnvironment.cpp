/*
 * Restarts the program's image with a changed environment and carries the replaced values along in
 * one extra variable. UserEnvironment_EnterToolkit drops changes that already hold, encodes the
 * old values, builds a complete environment and calls execve; the extra variable then stops the
 * new image from restarting again. UserEnvironment_Restore decodes that variable into a list of
 * changes, which UserEnvironment_ForChild applies to a copy of the current environment. The
 * encoder and decoder must stay exact inverses, because the text passes from one image to the
 * next.
 */
#include "support/platform/UserEnvironment.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// The user's own values of the variables changed for the toolkit, one a line:
// "NAME=value", or "NAME" where the user had none; a backslash and a line break in
// a value are written "\\" and "\n".
constexpr const char* kUserEnvironment = "KAVEL_USER_ENVIRONMENT";

// A name without '=' means unset, while "NAME=" means set but empty; the two must stay distinct or
// a child would get an empty variable in place of none.
std::string EncodeUserValues(const std::vector<EnvironmentChange>& values)
{
    std::string text;
    for (const EnvironmentChange& v : values) {
        if (!text.empty())
            text += '\n';
        text += v.name;
        if (!v.value)
            continue;
        text += '=';
        for (char c : *v.value) {
            if (c == '\\')
                text += "\\\\";
            else if (c == '\n')
                text += "\\n";
            else
                text += c;
        }
    }
    return text;
}

std::vector<EnvironmentChange> DecodeUserValues(const std::string& text)
{
    std::vector<EnvironmentChange> values;
    size_t at = 0;
    while (at < text.size()) {
        // A raw line break can only be a separator here, since the encoder writes those inside
        // values as a backslash and 'n'.
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // The first '=' ends the name, so a value may itself contain '='.
        const size_t equals = line.find('=');
        EnvironmentChange v {line.substr(0, equals), std::nullopt};
        if (v.name.empty())
            continue;
        if (equals != std::string::npos) {
            std::string value;
            for (size_t i = equals + 1; i < line.size(); ++i) {
                // The backslash is consumed together with the character after it, so an escaped
                // backslash followed by 'n' decodes to those two characters and not to a line
                // break. A backslash at the end of the line is kept.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                    value += line[i] == 'n' ? '\n' : line[i];
                } else {
                    value += line[i];
                }
            }
            v.value = value;
        }
        values.push_back(std::move(v));
    }
    return values;
}

std::optional<std::string> EnvironmentValueOf(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

void UserEnvironment_EnterToolkit(char** argv, const std::vector<EnvironmentChange>& changes)
{
    if (std::getenv(kUserEnvironment))
        return;
    std::vector<EnvironmentChange> needed, user;
    for (const EnvironmentChange& c : changes) {
        // An unset variable compares equal to a change that asks for unset, so neither that nor an
        // equal value causes a restart.
        if (c.name.empty() || c.name.find('=') != std::string::npos || EnvironmentValueOf(c.name) == c.value)
            continue;
        needed.push_back(c);
        user.push_back({c.name, EnvironmentValueOf(c.name)});
    }
    if (needed.empty())
        return;
    const std::string userValues = EncodeUserValues(user);

    // This vector owns the bytes that envp points into, so it must not change once envp is being
    // filled.
    std::vector<std::string> entries;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // Old entries are left out because getenv would find the first of two entries with the
        // same name.
        bool replaced = name == kUserEnvironment;
        for (const EnvironmentChange& c : needed)
            replaced = replaced || c.name == name;
        if (!replaced)
            entries.push_back(entry);
    }
    for (const EnvironmentChange& c : needed)
        if (c.value)
            entries.push_back(c.name + "=" + *c.value);
    entries.push_back(std::string(kUserEnvironment) + "=" + userValues);
    std::vector<char*> envp;
    for (std::string& e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // This path reaches the running image whatever argv[0] or PATH says, and execve returns only
    // when it fails.
    execve("/proc/self/exe", argv, envp.data());

    // The image could not be started again: the changes are made in place.
    for (const EnvironmentChange& c : needed) {
        if (c.value)
            setenv(c.name.c_str(), c.value->c_str(), 1);
        else
            unsetenv(c.name.c_str());
    }
    // The marker is set here too, so restoring works the same as after a restart.
    setenv(kUserEnvironment, userValues.c_str(), 1);
}

std::vector<EnvironmentChange> UserEnvironment_Restore()
{
    const std::optional<std::string> text = EnvironmentValueOf(kUserEnvironment);
    if (!text)
        return {};
    std::vector<EnvironmentChange> values = DecodeUserValues(*text);
    values.push_back({kUserEnvironment, std::nullopt});
    return values;
}

wxEnvVariableHashMap UserEnvironment_ForChild()
{
    wxEnvVariableHashMap env;
    wxGetEnvMap(&env);
    for (const EnvironmentChange& c : UserEnvironment_Restore()) {
        const wxString name = wxString::FromUTF8(c.name);
        if (c.value)
            env[name] = wxString(c.value->c_str(), wxConvLibc);
        else
            env.erase(name);
    }
    return env;
}
