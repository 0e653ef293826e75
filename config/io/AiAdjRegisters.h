// The analogue input module's working registers as the calibration dialog
// reads them (holding registers, one read per block) and the texts of their
// values: signed 16-bit raw values, and single floats and signed 32-bit
// integers over two registers, the lower-numbered one holding the low half.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>

enum class AiAdjBlock { Raw, FloatMv, FloatT, RefMv, PgaOffset };

struct AiAdjRange {
    uint16_t start;
    uint16_t count; // registers
};

AiAdjRange AiAdj_Range(AiAdjBlock block);
// The millivolt and converted registers of channel c (0 to 17) of the "CJC" group.
AiAdjRange AiAdj_CjcMvRange(int channel);
AiAdjRange AiAdj_CjcTRange(int channel);

// The field texts of one block's registers, in register order: "%d" for the
// raw values and the PGA offsets, "%g" for the floats.
wxArrayString AiAdj_Texts(AiAdjBlock block, const std::vector<uint16_t>& registers);
// One float of two registers.
float AiAdj_Float(uint16_t low, uint16_t high);
int32_t AiAdj_Int32(uint16_t low, uint16_t high);
