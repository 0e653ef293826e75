// The controller memory areas that block reads and writes name (byte 1 of an
// FC_BLOCK_READ or FC_BLOCK_WRITE request).
#pragma once

#include <cstdint>

enum : uint8_t {
    AREA_PROGRAM = 0,
    AREA_RAM = 2,
    AREA_SOURCE = 4,
    AREA_PARAM2 = 5,
    AREA_PARAM1 = 6,
    AREA_CONTROLLER_SOURCE = 10,  // the controller program's source (uploaded complemented)
    AREA_DEVICE_PARAMS = 11,
};
