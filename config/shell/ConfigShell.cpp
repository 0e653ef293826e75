/*
 * Keeps one borrowed shell pointer, swapped by InstallConfigShell, which returns the previous one;
 * while it is null, ConfigShell answers with a static record.
 */
#include "config/shell/ConfigShell.h"

#include <utility>

#include "config/InstallPoints.h"

namespace {

IConfigShell* g_shell = nullptr;

} // namespace

IConfigShell& ConfigShell()
{
    return g_shell ? *g_shell : ConfigShellRecord();
}

IConfigShell* InstallConfigShell(IConfigShell* shell)
{
    return std::exchange(g_shell, shell);
}

CConfigShellRecord& ConfigShellRecord()
{
    static CConfigShellRecord record;
    return record;
}
