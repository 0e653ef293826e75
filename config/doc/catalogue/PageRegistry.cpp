/*
 * Links page records into one list through their own next pointers, as part of construction. The
 * list owns nothing and copies nothing, so a record must stay alive and in place as long as
 * lookups run.
 */
#include "config/doc/catalogue/PageRegistry.h"

#include "config/doc/catalogue/ConfigPages.h"

int32_t g_PageVetoCount = 0;

namespace {

// Constant-initialised, so registrations from any static initialiser find it.
PageRegistry* g_pageHead = nullptr;

} // namespace

PageRegistry::PageRegistry(PageFactory f, const ConfigPageDesc& page) : PageRegistry(f, page.name, page.code, page.kind)
{
}

PageRegistry::PageRegistry(PageFactory f, const char* n, int32_t c, int32_t k)
    : name(n ? wxString::FromUTF8(n) : wxString()), code(c), kind(k), factory(f)
{
    if (!g_pageHead || code < g_pageHead->code) {
        next = g_pageHead;
        g_pageHead = this;
        return;
    }
    PageRegistry* at = g_pageHead;
    // Stepping past equal codes puts a newcomer behind them: adding 5 to 3, 5, 9 leaves the older
    // 5 first, the one lookups return.
    while (at->next && at->next->code <= code)
        at = at->next;
    next = at->next;
    at->next = this;
}

PageRegistry* PageRegistry_Head()
{
    return g_pageHead;
}

const PageRegistry* PageRegistry_Find(int32_t code)
{
    for (const PageRegistry* r = g_pageHead; r; r = r->next)
        if (r->code == code)
            return r;
    return nullptr;
}

wxString PageRegistry_GetName(int32_t code)
{
    const PageRegistry* r = PageRegistry_Find(code);
    return r ? r->name : wxString();
}
