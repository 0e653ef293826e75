// Dispatch of instruction records to the handlers of a target, and the byte
// helpers every target writes its images with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladder/codegen/AsmCompile.h"
#include "ladder/codegen/ByteBuf.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/model/codes/ElemTypes.h"

namespace {

// Overrides a few handlers and records which one ran.
class RecordingTarget : public CAsmCompile
{
public:
    // Names of the handlers in the order they ran. The dispatch test clears the list before each
    // case, so a case compares exactly what its one record caused.
    std::vector<std::string> calls;

    bool Ld_NC(IlInsRec*) override { return Note("LD |/|"); }
    bool Or_NC(IlInsRec*) override { return Note("OR |/|"); }
    bool And_NC(IlInsRec*) override { return Note("AND |/|"); }
    bool Ins_MPP(IlInsRec*) override { return Note("MPP"); }
    bool Ins_MPR(IlInsRec*) override { return Note("MPR"); }
    bool Ins_ANDB(IlInsRec*) override { return Note("ANDB"); }
    // The operand count goes into the note to show that the handler gets the caller's record
    // itself: with opCount 2 the test expects "SYSWR 2".
    bool Ins_SYSWR(IlInsRec* rec) override { return Note("SYSWR " + std::to_string(rec->opCount)); }
    // Handled, but refused.
    bool Ins_OUT(IlInsRec*) override
    {
        // The true from Note is dropped on purpose. The case for OUT then has a false result and a
        // logged call, which tells a handler that refuses from a kind and id that reach no
        // handler.
        Note("OUT");
        return false;
    }

private:
    // Returning true lets an override log its name and accept the record in one expression.
    bool Note(const std::string& what)
    {
        calls.push_back(what);
        return true;
    }
};

// The element names by type id, as the compiler gives them to the record.
const char* const* Names()
{
    // Static because the record stores a pointer to this table; an automatic array would be gone
    // before CompileIns reads it. Refilling it on a later call writes the same names again.
    static const char* names[ElemType_End];
    for (int id = 0; id < ElemType_End; ++id)
        names[id] = ElemType_NameOf(id);
    return names;
}

// Builds a record with just the fields that choose a handler, plus the name table. Other fields
// keep their defaults, so a test that needs an operand count sets it afterwards.
IlInsRec Record(int kind, int elemId)
{
    IlInsRec rec;
    rec.nameTable = Names();
    rec.nameCount = ElemType_End;
    rec.kind = kind;
    rec.elemId = elemId;
    return rec;
}

} // namespace

TEST(AsmCompile, KindsReachTheirHandlers)
{
    RecordingTarget t;
    struct Case {
        int kind;
        int elemId;
        bool result;
        const char* handler;
    };
    // The id matters for kinds 0 to 3: CONTACT_NOT is accepted as kind 0, 1 or 2 but refused as
    // kind 3, while SYSWR is reached as kind 3. Kinds and ids outside the known range must be
    // refused, not used as an index.
    const std::vector<Case> cases = {
        {0, ElemId::CONTACT_NOT, true, "LD |/|"},
        {1, ElemId::CONTACT_NOT, true, "OR |/|"},
        {2, ElemId::CONTACT_NOT, true, "AND |/|"},
        // Kind 7 is MPP and 8 MPR; the stack kinds ignore the record's id.
        {7, ElemId::OUT, true, "MPP"},
        {8, ElemId::OUT, true, "MPR"},
        {4, 0, true, "ANDB"},
        {3, ElemId::SYSWR, true, "SYSWR 2"},
        {3, ElemId::OUT, false, "OUT"},
        // Not overridden, or no such form: refused without a call.
        {5, 0, false, nullptr},
        {0, ElemId::CONTACT, false, nullptr},
        {3, ElemId::CONTACT_NOT, false, nullptr},
        {0, ElemId::OUT, false, nullptr},
        {9, ElemId::OUT, false, nullptr},
        {-1, ElemId::OUT, false, nullptr},
        {3, 203, false, nullptr},
        {3, -5, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " id " << c.elemId);
        t.calls.clear();
        IlInsRec rec = Record(c.kind, c.elemId);
        rec.opCount = 2;
        EXPECT_EQ(t.CompileIns(&rec), c.result);
        // A null handler stands for "no override ran". The result alone would not show this,
        // because the OUT handler also gives false.
        if (c.handler)
            EXPECT_EQ(t.calls, std::vector<std::string>{c.handler});
        else
            EXPECT_TRUE(t.calls.empty());
    }
    EXPECT_FALSE(t.CompileIns(nullptr));
}

TEST(AsmCompile, ABareTargetRefusesEverything)
{
    CAsmCompile bare;
    // Walks all pairs of kinds 0 to 8 and known ids, so a base handler that accepts by default is
    // caught. ASSERT stops at the first such pair instead of printing one failure per pair.
    for (int kind = 0; kind <= 8; ++kind)
        for (int id = 0; id < ElemType_End; ++id) {
            IlInsRec rec = Record(kind, id);
            ASSERT_FALSE(bare.CompileIns(&rec)) << kind << " " << id;
        }
}

TEST(AsmCompile, ByteHelpers)
{
    struct Case {
        bool bigEndian;
        uint32_t value;
        int n;
        std::vector<unsigned char> bytes;
    };
    // The count n picks the low bytes of the value and the order is applied to those: 0x12345678
    // with n 3 gives 34 56 78 in big-endian order, not 12 34 56. With n 0 nothing is written.
    const std::vector<Case> cases = {
        {true, 0x1234, 2, {0x12, 0x34}},
        {false, 0x1234, 2, {0x34, 0x12}},
        {true, 0x1234, 1, {0x34}},
        {false, 0x12345678, 4, {0x78, 0x56, 0x34, 0x12}},
        {true, 0x12345678, 3, {0x34, 0x56, 0x78}},
        {true, 0xFFFFFFFF, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.value << " n " << c.n);
        // The byte already in the buffer shows that appending leaves earlier content alone.
        ByteBuf appended{0xAA};
        (c.bigEndian ? ByteBuf_AppendBE : ByteBuf_AppendLE)(appended, c.value, c.n);
        std::vector<unsigned char> expect{0xAA};
        expect.insert(expect.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(appended, expect);

        // Six zero bytes written from offset 1 leave at least one untouched byte on both sides of
        // the longest value, four bytes, so a write that starts early or runs long shows up.
        ByteBuf put(6, 0);
        (c.bigEndian ? ByteBuf_PutBE : ByteBuf_PutLE)(put, 1, c.value, c.n);
        ByteBuf expectPut(6, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), expectPut.begin() + 1);
        EXPECT_EQ(put, expectPut);
    }
    // Bytes are counted from 1 at the low end, so 1 gives 0x78 and 4 gives 0x12. Positions 0 and 5
    // lie outside the value and give 0.
    EXPECT_EQ(ByteBuf_ByteOf(0x12345678, 1), 0x78);
    EXPECT_EQ(ByteBuf_ByteOf(0x12345678, 4), 0x12);
    EXPECT_EQ(ByteBuf_ByteOf(0x12345678, 5), 0);
    EXPECT_EQ(ByteBuf_ByteOf(0x12345678, 0), 0);

    // Offsets at or past the end change nothing; a write at the end stops there.
    ByteBuf buf{1, 2, 3};
    ByteBuf_PutBE(buf, 3, 0x1234, 2);
    ByteBuf_PutLE(buf, 100, 0x1234, 2);
    EXPECT_EQ(buf, (ByteBuf{1, 2, 3}));
    // One byte is left at offset 2, so the first byte in big-endian order, 0x12, is stored and
    // 0x34 is dropped; the buffer does not grow.
    ByteBuf_PutBE(buf, 2, 0x1234, 2);
    EXPECT_EQ(buf, (ByteBuf{1, 2, 0x12}));
}

TEST(AsmCompile, PublishedImagesAreTheProcessWideOnes)
{
    CompileImages images;
    images.prgImage = {1};
    images.cPrgImage = {2};
    images.constImage = {3};
    images.srcImage = {4};
    images.paramImage = {5};
    images.devParamImage = {6};
    // Set before publishing, so the check for 7 below proves that publishing leaves this buffer as
    // it was.
    GetCfgBufB() = {7};
    CompileImages_Publish(images);
    EXPECT_EQ(GetPrgBuf(), ByteBuf{1});
    EXPECT_EQ(GetCPrgBuf(), ByteBuf{2});
    EXPECT_EQ(GetConstBuf(), ByteBuf{3});
    EXPECT_EQ(GetSrcBuf(), ByteBuf{4});
    EXPECT_EQ(GetParam1Buf(), ByteBuf{5});
    EXPECT_EQ(GetCfgBufA(), ByteBuf{6});
    EXPECT_EQ(GetCfgBufB(), ByteBuf{7}) << "not an image of the compile";
    EXPECT_NE(&GetCfgBufB(), &GetDevParamBuf());
    // Clearing the source after publishing shows that the process-wide buffers hold their own
    // bytes.
    images.Clear();
    EXPECT_TRUE(images.prgImage.empty() && images.devParamImage.empty());
    EXPECT_EQ(GetPrgBuf(), ByteBuf{1}) << "a copy";
}

TEST(AsmCompile, TargetStateIsMadeOnFirstUseAndKeptByTheRecord)
{
    struct StateA : CCodeGenState {
        int counter = 0;
    };
    struct StateB : CCodeGenState {
        int other = 0;
    };
    IlInsRec rec;
    // The first request creates the state inside the record; the next line asks again and must get
    // the same object, with the 5 still in it.
    CodeGen_StateOf<StateA>(rec).counter = 5;
    EXPECT_EQ(CodeGen_StateOf<StateA>(rec).counter, 5);
    // Another target's state replaces it.
    CodeGen_StateOf<StateB>(rec).other = 1;
    // The record holds one state at a time. Asking for StateB dropped the StateA that held 5, so
    // this request makes a new one that starts at 0.
    EXPECT_EQ(CodeGen_StateOf<StateA>(rec).counter, 0);
}
