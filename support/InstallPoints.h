// The process-wide installation points of the support layer. Every layer lists
// its own in one such header (<folder>/InstallPoints.h) and installs them the
// same way: Install<Point>(x) makes x the one in use (the caller keeps
// ownership), answers the one it replaces, and null restores the built-in
// default. Code that only reads an installed object includes the header of
// its interface, not this one.
//
// A point holds null (or an empty function) while nothing is installed, so a
// program's start-up can be checked with InstallPoint_Installed. A point whose
// default does nothing is installed by each program's wiring
// (app/gui/ProgramWiring.cpp, sdview/gui/SdViewApp.cpp) or says that it is optional.
#pragma once

#include <utility>
#include <vector>

// Whether something is installed at the point of `install`: installs null, which
// answers what was installed, and puts that back.
template <class T>
bool InstallPoint_Installed(T (*install)(T))
{
    T current = install(T{});
    const bool installed = static_cast<bool>(current);
    install(std::move(current));
    return installed;
}

class IClock;
class IHost;
class wxString;
struct VersionResource;

// What core code shows the user (support/host/Host.h); default: a silent host.
IHost* InstallHost(IHost* host);

// The wall clock of every time stamp the program makes (support/time/Clock.h);
// default: the system clock.
const IClock* InstallClock(const IClock* clock);

// The receiver of diagnostic texts of the package tools in slot 0 to 2
// (support/pack/PkgMsg.h); default: none. Other slots install nothing. Optional:
// no program installs one.
using PkgMsgReceiver = void (*)(const char* text);
PkgMsgReceiver InstallPkgMsgReceiver(int slot, PkgMsgReceiver receiver);

// The running program's version resource (support/version/ProgramVersion.h);
// default: KavelStudio's.
const VersionResource* InstallProgramVersion(const VersionResource* resource);

// Serial ports listed after the scanned ones (support/serial/ComPorts.h), safe from
// any thread; answers the list it replaces, and an empty list restores the default:
// none. ComPorts_AddExtraPath adds to the installed list. Optional.
std::vector<wxString> InstallComPortExtraPaths(std::vector<wxString> paths);
