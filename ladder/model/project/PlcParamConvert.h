// Older forms of the controller parameter record: the 188-byte version-1
// record and its conversion, and the 108 bytes of a version-0 record.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t PlcParamV1_Size = 188;
constexpr size_t PlcParamV0_Size = 108;

// Moves the fields of a version-1 record `old` (188 bytes) into `record` (the
// 170-byte record): settings, the six retentive entries packed, input filter,
// output freeze and password block. Record bytes 0..3 and 100..169 are left to
// the caller.
void ConvertPlcParamV1(const uint8_t* old, uint8_t* record);
