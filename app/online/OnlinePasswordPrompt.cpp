#include "app/online/OnlinePasswordPrompt.h"

#include <atomic>
#include <cstring>
#include <string>

#include "app/InstallPoints.h"
#include "app/online/OnlineFrame.h"
#include "comm/link/CommandSet.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/OnlinePassword.h"
#include "support/digest/SecureZero.h"
#include "support/text/Cp936.h"

namespace {

uint8_t g_buffer[kOnlinePasswordBufferLength] = {};
std::atomic<OnlinePasswordScrambleFn> g_scramble {nullptr};

// Wipes the buffer and the converted text whatever way the prompt ends.
struct Wipe {
    std::string& bytes;
    ~Wipe()
    {
        SecureZero(g_buffer, sizeof g_buffer);
        if (!bytes.empty())
            SecureZero(bytes.data(), bytes.size());
    }
};

// The password into the buffer from byte 1.
void FillBuffer(const std::string& bytes)
{
    SecureZero(g_buffer, sizeof g_buffer);
    std::memcpy(g_buffer + 1, bytes.data(), bytes.size());
}

// Builds the block from the first 9 bytes and sends it; true when the
// controller's answer shows it unlocked.
bool SendBlock()
{
    CVirtualPlc& plc = GetVirtualPlc();
    if (!plc.MakeOnlinePasswordBlock(g_buffer) || !comm_SendOnlinePassword(g_buffer))
        return false;
    return !plc.IsTransferLocked() && !plc.IsDebugLocked();
}

} // namespace

const uint8_t* OnlinePasswordBuffer() { return g_buffer; }

OnlinePasswordScrambleFn InstallOnlinePasswordScramble(OnlinePasswordScrambleFn scramble)
{
    return g_scramble.exchange(scramble);
}

bool PromptOnlinePassword(IOnlineFrame& frame)
{
    std::string bytes;
    Wipe wipe {bytes};
    wxString typed = frame.EnterOnlinePassword(wxString::FromUTF8("Controller有密码保护，输入8位密码:"),
                                               wxString::FromUTF8("在线密码输入 OnLine Password entry dialog"));
    // Nothing typed (or Cancel): nothing is tried.
    const size_t length = typed.length();
    const bool converted = length == OnlinePassword_Length && Cp936_Encode(typed, bytes);
    typed.replace(0, typed.length(), typed.length(), wxUniChar(' '));
    typed.clear();
    if (!converted || bytes.size() != OnlinePassword_Length)
        return false;

    if (!GetRS232().TryOpen())
        return false;
    // The device information carries the key table of the block.
    if (!comm_PlcDevInfoRead())
        return false;
    FillBuffer(bytes);
    if (SendBlock())
        return true;
    const OnlinePasswordScrambleFn scramble = g_scramble.load();
    if (!scramble)
        return false;
    FillBuffer(bytes);
    scramble(g_buffer + 1);
    return SendBlock();
}
