/*
 * Hands out the installed configuration document through an atomic pointer, or a shared do-nothing
 * one when null.
 */
#include "app/shell/ConfigDocAccess.h"

#include <atomic>

#include "app/InstallPoints.h"

namespace {
std::atomic<IShellConfigDoc*> g_doc {nullptr};
}

IShellConfigDoc& ShellConfigDoc()
{
    static IShellConfigDoc none;
    IShellConfigDoc* d = g_doc.load();
    return d ? *d : none;
}

IShellConfigDoc* InstallShellConfigDoc(IShellConfigDoc* doc)
{
    // Returns the previous pointer, without deleting it.
    return g_doc.exchange(doc);
}
