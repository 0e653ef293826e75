// The Modbus function codes of the link, each named once: the standard codes
// the master and the configured command lists send, and the controller
// family's own codes with the sub-codes of its control and file-system
// functions.
#pragma once

#include <cstdint>

// Function codes.
enum : uint8_t {
    // Standard Modbus.
    FC_READ_COILS = 0x01,
    FC_READ_DISCRETE_INPUTS = 0x02,
    FC_READ_HOLDING_REGISTERS = 0x03,
    FC_READ_INPUT_REGISTERS = 0x04,
    FC_WRITE_SINGLE_COIL = 0x05,
    FC_WRITE_SINGLE_REGISTER = 0x06,
    FC_WRITE_MULTIPLE_COILS = 0x0F,
    FC_WRITE_MULTIPLE_REGISTERS = 0x10,
    FC_MASK_WRITE_REGISTER = 0x16,
    FC_READ_WRITE_REGISTERS = 0x17,
    // The controller family's.
    FC_SET_CLOCK = 0x09,
    FC_FIFO_READ = 0x18,
    FC_BLOCK_READ = 0x41,
    FC_BLOCK_WRITE = 0x42,
    FC_BIT_FORCE = 0x44,
    FC_CONTROL = 0x45,
    FC_BIT_INVERT = 0x46,
    FC_FILE_SYSTEM = 0x47,
    FC_DEVICE_BLOCK = 0x48,
};

// Sub-codes of FC_CONTROL (byte 1 of the request and of its reply).
enum : uint8_t {
    SUB_HANDSHAKE = 0x01,
    SUB_STATUS = 0x02,
    SUB_RUN_STOP = 0x03,
    SUB_DEVICE_INFO = 0x04,
    SUB_EXT_STATUS = 0x05,
    SUB_POWER_ON_RESET = 0x06,
    SUB_ERASE = 0x07,
    SUB_SOURCE_HEAD = 0x08,
    SUB_PASSWORD = 0x09,
    SUB_INFO_BLOCK = 0x0A,
    // The firmware download.
    IAP_SUB_INFO = 0x14,
    IAP_SUB_MODE = 0x15,
    IAP_SUB_STATUS = 0x16,
    IAP_SUB_ERASE = 0x17,
    IAP_SUB_WRITE = 0x18,
};

// Sub-codes of FC_FILE_SYSTEM (byte 1 of the request and of its reply).
enum : uint8_t {
    FS_SUB_COUNTED = 0x01,  // a reply of a byte count and that many bytes
    FS_SUB_SHORT = 0x02,    // a reply of three bytes
    FS_SUB_DELETE = 0x33,
    FS_SUB_LIST = 0x34,
    FS_SUB_READ = 0x35,
    FS_SUB_COPY = 0x36,
};
