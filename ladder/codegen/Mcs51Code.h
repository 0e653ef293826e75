// Appending 8051 code to a record's program image: bytes, 16-bit addresses
// high byte first, the common instruction forms and the step and master
// control prefixes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "ladder/codegen/ByteBuf.h"
#include "ladder/codegen/IlInsRec.h"
#include "ladder/codegen/Mcs51Target.h"

class Mcs51Code
{
public:
    // Appends to the record's program image.
    explicit Mcs51Code(IlInsRec& rec) : rec_(rec), code_(*rec.prgImage) {}
    // Appends to a buffer of its own, for a piece whose length is needed first.
    Mcs51Code(IlInsRec& rec, std::nullptr_t) : rec_(rec), code_(own_) {}
    Mcs51Code(const Mcs51Code&) = delete;
    Mcs51Code& operator=(const Mcs51Code&) = delete;

    // Bit address of bit `bit` of the accumulator.
    static uint8_t AccBit(int bit) { return static_cast<uint8_t>(Mcs51Ram::AccBit0 + (bit & 7)); }

    void Byte(uint8_t b) { code_.push_back(b); }
    void Bytes(std::initializer_list<uint8_t> bytes) { code_.insert(code_.end(), bytes.begin(), bytes.end()); }
    void Append(const Mcs51Code& piece) { code_.insert(code_.end(), piece.code_.begin(), piece.code_.end()); }
    // A 16-bit value, high byte first.
    void Addr16(uint32_t value) { ByteBuf_AppendBE(code_, value, 2); }
    // MOV DPTR,#addr.
    void MovDptr(uint32_t addr)
    {
        Byte(0x90);
        Addr16(addr);
    }
    // MOV direct,#value.
    void MovDirect(uint8_t cell, uint8_t value) { Bytes({0x75, cell, value}); }
    // LCALL to a service: its second address inside an MCS section.
    void Call(const Mcs51ServiceAddr& service)
    {
        Byte(0x12);
        Addr16(rec_.mcsLayer > 0 ? service.inMcs : service.plain);
    }
    // ANL C,0Eh inside a sequence step.
    void ScrPrefix()
    {
        if (rec_.scrState > 0)
            Bytes({0x82, Mcs51Ram::StepEnable});
    }
    // MOV A,R7; ANL C,ACC.0 inside an MCS section.
    void McsPrefix()
    {
        if (rec_.mcsLayer > 0)
            Bytes({0xEF, 0x82, Mcs51Ram::AccBit0});
    }

    // The offset the next byte gets in the buffer.
    int Offset() const { return static_cast<int>(code_.size()); }
    int Size() const { return Offset(); }

private:
    IlInsRec& rec_;
    ByteBuf own_;
    ByteBuf& code_;
};
