#include "support/platform/UserLaunch.h"

#include <dlfcn.h>

#include <gio/gio.h>

#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "support/platform/UserEnvironment.h"

namespace {

// The desktop's launch context, GDK's (which passes the start-up notice on) where
// GTK runs, else GIO's own, with the user's own environment.
GAppLaunchContext* UserLaunchContext()
{
    using DefaultDisplay = void* (*)();
    using DisplayLaunchContext = GAppLaunchContext* (*)(void*);
    GAppLaunchContext* context = nullptr;
    const auto display = reinterpret_cast<DefaultDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    const auto displayContext =
        reinterpret_cast<DisplayLaunchContext>(dlsym(RTLD_DEFAULT, "gdk_display_get_app_launch_context"));
    if (display && displayContext)
        if (void* d = display())
            context = displayContext(d);
    if (!context)
        context = g_app_launch_context_new();
    for (const EnvironmentChange& c : UserEnvironment_Restore()) {
        if (c.value)
            g_app_launch_context_setenv(context, c.name.c_str(), c.value->c_str());
        else
            g_app_launch_context_unsetenv(context, c.name.c_str());
    }
    return context;
}

// Starts the desktop's handler of `uri` (its scheme's, or its file type's).
bool LaunchHandlerOf(const std::string& uri)
{
    GAppLaunchContext* context = UserLaunchContext();
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), context, &error);
    if (error) {
        wxLogVerbose("No handler started for %s: %s", wxString::FromUTF8(uri), wxString::FromUTF8(error->message));
        g_error_free(error);
    }
    g_object_unref(context);
    return launched;
}

// Starts xdg-open with `target` as its one argument.
bool RunXdgOpen(const wxString& target)
{
    wxString path, xdgOpen;
    if (!wxGetEnv("PATH", &path) || !wxFindFileInPath(&xdgOpen, path, "xdg-open"))
        return false;
    wxExecuteEnv env;
    env.env = UserEnvironment_ForChild();
    const std::string program(xdgOpen.fn_str()), argument(target.fn_str());
    const char* argv[] = {program.c_str(), argument.c_str(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC, nullptr, &env) > 0;
}

// An address with a scheme as it is; a path as the URI of the file it names.
std::string UriOf(const wxString& target)
{
    const std::string text = target.utf8_string();
    if (g_uri_peek_scheme(text.c_str()))
        return text;
    wxFileName file(target);
    file.MakeAbsolute();
    const std::string path(file.GetFullPath().fn_str());
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri)
        return text;
    const std::string made = uri;
    g_free(uri);
    return made;
}

} // namespace

bool UserLaunch_Browser(const wxString& url)
{
    const std::string uri = UriOf(url);
    return LaunchHandlerOf(uri) || RunXdgOpen(wxString::FromUTF8(uri));
}

bool UserLaunch_Document(const wxString& path)
{
    return RunXdgOpen(path) || LaunchHandlerOf(UriOf(path));
}
