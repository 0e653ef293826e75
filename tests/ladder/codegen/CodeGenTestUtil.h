// Records handed to a target directly, for the encoding and image tests of the
// byte-code and word-code targets: test models, a compile session whose record
// and hooks the targets use, and the bytes one record appends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ladder/codegen/ByteBuf.h"
#include "ladder/codegen/CompileTarget.h"
#include "ladder/codegen/IlInsRec.h"
#include "ladder/compiler/CompileSession.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/OperandTypes.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tests/ladder/compiler/CompilerTestModels.h"

namespace codegentest {

// Model 5: byte code; model 6: word code with 8 interrupt and 64 subroutine
// entries and a program head of 176 bytes.
constexpr int kByteModel = 5;
constexpr int kWordModel = 6;

struct Operand {
    int type;
    uint32_t value;
    int dataType = 0;
};

// "01 1D 09" for a byte list.
inline std::string Hex(const ByteBuf& bytes)
{
    std::string s;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%s%02X", s.empty() ? "" : " ", c);
        s += b;
    }
    return s;
}

class TargetTest : public ::testing::Test
{
public:
    void SetUp() override { ASSERT_TRUE(models.ok()); }

    IlInsRec& Rec() { return session.compiler.Record(); }
    ByteBuf& Code() { return session.images.prgImage; }

    // Fills the record with one instruction of the model's target.
    void Set(int model, int kind, int elemId, const std::vector<Operand>& ops, int mcs = 0, int scr = 0)
    {
        IlInsRec& r = Rec();
        r.modelIndex = static_cast<uint32_t>(model);
        r.kind = kind;
        r.elemId = elemId;
        r.opCount = static_cast<uint32_t>(ops.size());
        for (size_t i = 0; i < ops.size(); ++i) {
            r.opType[i] = static_cast<uint32_t>(ops[i].type);
            r.opValue[i] = ops[i].value;
            r.opDataType[i] = static_cast<uint32_t>(ops[i].dataType);
        }
        r.mcsLayer = mcs;
        r.scrState = scr;
        r.posBase = 0;
        r.patchWidth = 2;
    }

    // What one record appends to the code, and whether the target took it.
    ByteBuf Emit(const CompileTargetFns& target, int model, int kind, int elemId, const std::vector<Operand>& ops,
                 bool* ok = nullptr, int mcs = 0, int scr = 0)
    {
        Set(model, kind, elemId, ops, mcs, scr);
        const size_t before = Code().size();
        const bool taken = target.record(&Rec());
        if (ok)
            *ok = taken;
        return ByteBuf(Code().begin() + static_cast<std::ptrdiff_t>(before), Code().end());
    }

    // The operand at memory byte `address` of the model's V area, as a bit
    // (V<byte>.<bit>) or as a double word VD.
    static Operand VBit(int model, int address, int bit)
    {
        const int base = PlcModule_AreaBase(model, OperandType::V);
        return {OperandType::V, static_cast<uint32_t>((address - base) * 8 + bit), 0};
    }
    static Operand VD(int model, int address, int dataType = 6)
    {
        const int base = PlcModule_AreaBase(model, OperandType::VD);
        return {OperandType::VD, static_cast<uint32_t>(address - base), dataType};
    }
    static Operand VB(int model, int address, int dataType = 1)
    {
        const int base = PlcModule_AreaBase(model, OperandType::VB);
        return {OperandType::VB, static_cast<uint32_t>(address - base), dataType};
    }
    static Operand VW(int model, int address, int dataType = 4)
    {
        const int base = PlcModule_AreaBase(model, OperandType::VW);
        return {OperandType::VW, static_cast<uint32_t>(address - base), dataType};
    }

    const std::string ram = compilertest::SmallRam();
    compilertest::TestModelTable models{{kByteModel, "mcu_Normal", ram, 176},
                                        {kWordModel, "mcu_stm32", ram, 176, 64, 8}};
    RecordingHost out;
    CCompileSession session;
};

} // namespace codegentest
