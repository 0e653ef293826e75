/*
 * Mixes and unmixes the password bytes in place; each step needs the mixed byte before it, so both
 * loops run from index 0 upwards.
 */
#include "comm/modbus/OnlinePassword.h"

void OnlinePassword_Mix(uint8_t key, uint8_t bytes[OnlinePassword_Length])
{
    uint8_t before = key;
    for (int i = 0; i < OnlinePassword_Length; ++i) {
        bytes[i] = static_cast<uint8_t>((bytes[i] ^ key) + before + 0x3B * i);
        before = bytes[i];
    }
}

void OnlinePassword_Unmix(uint8_t key, uint8_t bytes[OnlinePassword_Length])
{
    uint8_t before = key;
    for (int i = 0; i < OnlinePassword_Length; ++i) {
        // Saved before the overwrite, because the next step subtracts the mixed byte, not the
        // plain one.
        const uint8_t mixed = bytes[i];
        bytes[i] = static_cast<uint8_t>(static_cast<uint8_t>(mixed - before - 0x3B * i) ^ key);
        before = mixed;
    }
}
