/*
 * Routes two link services through atomic pointers, where null selects the built-in fallback.
 */
#include "comm/link/LinkServices.h"

#include "comm/InstallPoints.h"
#include "comm/link/CloudRelay.h"

#include <atomic>

namespace {
std::atomic<const IBlockKeyText*> g_keys {nullptr};
std::atomic<TcpCloudLoginFn> g_cloudLogin {nullptr};
} // namespace

wxString CommBlockKey(uint32_t id)
{
    // Loaded once into a local, so the null test and the call see the same object even if another
    // is installed between them.
    if (const IBlockKeyText* k = g_keys.load())
        return k->MakeKey(id);
    return wxString::Format("0x%08X", id);
}

const IBlockKeyText* InstallBlockKeyText(const IBlockKeyText* keys) { return g_keys.exchange(keys); }

bool CommTcpCloudLogin(int socketFd)
{
    TcpCloudLoginFn f = g_cloudLogin.load();
    return f ? f(socketFd) : Cloud_SendLogin(socketFd);
}

TcpCloudLoginFn InstallTcpCloudLogin(TcpCloudLoginFn login) { return g_cloudLogin.exchange(login); }
