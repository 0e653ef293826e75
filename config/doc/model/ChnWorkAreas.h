// The channel pages' work areas, one of each for the 72 channel positions: a
// command-group record, the selection record and the auxiliary record. Each
// load of a model's COMM section clears them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/doc/image/McmdAreaLayout.h"

constexpr size_t ChnMcmdBuf_Bytes = Mcmd_RecordBytes;
constexpr size_t ChnSel_Bytes = 24;
constexpr size_t ChnAux_Bytes = 34;
uint8_t* ChnMcmdBuf(int pos);
uint8_t* ChnSel(int pos);
uint8_t* ChnAux(int pos);
void ChnMcmdBuf_Clear(uint8_t* buffer);
void ChnSel_Init(uint8_t* record);
void ChnAux_Clear(uint8_t* record);
