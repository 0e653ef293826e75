#include "app/shell/ConfigDocAccess.h"

#include <atomic>

namespace {
std::atomic<IShellConfigDoc*> g_doc {nullptr};
}

IShellConfigDoc& ShellConfigDoc()
{
    static IShellConfigDoc none;
    IShellConfigDoc* d = g_doc.load();
    return d ? *d : none;
}

void SetShellConfigDoc(IShellConfigDoc* doc)
{
    g_doc.store(doc);
}
