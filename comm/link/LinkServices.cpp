#include "comm/link/LinkServices.h"

#include "comm/link/CloudRelay.h"

#include <atomic>

namespace {
std::atomic<const IBlockKeyText*> g_keys {nullptr};
std::atomic<TcpCloudLoginFn> g_cloudLogin {nullptr};
} // namespace

wxString CommBlockKey(uint32_t id)
{
    if (const IBlockKeyText* k = g_keys.load())
        return k->MakeKey(id);
    return wxString::Format("0x%08X", id);
}

void SetBlockKeyText(const IBlockKeyText* keys) { g_keys.store(keys); }

bool CommTcpCloudLogin(int socketFd)
{
    TcpCloudLoginFn f = g_cloudLogin.load();
    return f ? f(socketFd) : Cloud_SendLogin(socketFd);
}

void SetTcpCloudLogin(TcpCloudLoginFn login) { g_cloudLogin.store(login); }
