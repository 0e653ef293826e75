/*
 * Hands out the installed shell, or a static record while none is set or after null.
 */
#include "config/doc/ConfigShell.h"

namespace {

IConfigShell* g_shell = nullptr;

} // namespace

IConfigShell& ConfigShell()
{
    return g_shell ? *g_shell : ConfigShellRecord();
}

void SetConfigShell(IConfigShell* shell)
{
    g_shell = shell;
}

CConfigShellRecord& ConfigShellRecord()
{
    static CConfigShellRecord record;
    return record;
}
