// The version-6 and version-5 project streams of a document: directory and
// sections, write -> read -> write identity, the independent python decoder in
// both directions, old section types and parameter records, and refusals.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungText.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "support/bytes/ByteIO.h"
#include "tests/common/TestUtil.h"
#include "tests/ladder/doc/ProjectTestEnv.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace {

using doctest::ProjectEnv;
using doctest::ReadStreamInto;
using doctest::StreamOf;
using streamtest::U8;

// One entry of the version-6 directory as these tests need it: the section's type code and its
// byte offset from the start of the stream.
struct DirEntry {
    int type;
    uint32_t offset;
};

// Parses the directory straight from the raw bytes, so the layout is tested apart from the
// product's own reader. A 32-bit count comes first, then 8-byte slots: entry i has its type byte
// at 4 + 8i and its offset at 8 + 8i, so entry 1 is read at 12 and 16. The caller must pass at
// least the slots that the count announces.
std::vector<DirEntry> Directory(const std::string& s)
{
    std::vector<DirEntry> d;
    const uint32_t count = Get32LE(s.data());
    // The directory has room for 16 slots, 4 + 16 * 8 = 132 bytes, so a larger count must not
    // carry the loop into the section data.
    for (uint32_t i = 0; i < count && i < 16; ++i)
        d.push_back({static_cast<uint8_t>(s[4 + 8 * i]), Get32LE(s.data() + 8 + 8 * i)});
    return d;
}

// Keeps the list's order, so a comparison with the result checks the sequence of the blocks as
// well as their names.
std::vector<wxString> BlockNames(const CProgramBlocks::List& list)
{
    std::vector<wxString> names;
    for (const CProgramBlock* b : list)
        names.push_back(b->GetName());
    return names;
}

// Runs the decoder on bytes; returns its output, failing the test on an error.
std::string Decoder(const std::string& command, const std::string& kind, const std::string& bytes)
{
    // The directory object must outlive the decoder run, because the decoder is handed a path
    // inside it.
    testutil::TempDir dir;
    const std::string path = dir.file("stream.bin");
    EXPECT_TRUE(testutil::WriteFile(path, bytes));
    std::string out;
    // The decoder's output is attached to the failure message, since its text is the best hint at
    // which field it rejected.
    EXPECT_EQ(streamtest::RunDecoder(command, kind, {path}, &out), 0) << out;
    return out;
}

// Encodes a JSON description with the decoder.
std::string Encoded(const std::string& kind, const std::string& json)
{
    testutil::TempDir dir;
    EXPECT_TRUE(testutil::WriteFile(dir.file("in.json"), json));
    std::string out;
    EXPECT_EQ(streamtest::RunDecoder("encode", kind, {dir.file("in.json"), dir.file("out.bin")}, &out), 0) << out;
    std::string bytes;
    testutil::ReadFile(dir.file("out.bin"), bytes);
    return bytes;
}

// A header section as the decoder writes it.
std::string HeaderJson(int version, int model)
{
    return R"({"version": )" + std::to_string(version) + R"(, "saved": 1, "created": 2, "type": )" +
           std::to_string(model) + R"(, "zero": 9, "target": 3, "version_text": "", "company": "", "author": "",
      "comment": "", "io_config": "", "password": ")" +
           std::string(64, '0') + R"(", "password_form": 0, "format": 1})";
}

// An image that records the area bytes it is given.
class AreaImage : public IPlcMemImage
{
public:
    // Keyed by the operand type of the area. An empty map means that SetAreaStart was not called
    // at all, because even a call with length zero would add an entry.
    std::map<int, std::string> areas;
    int GetPlcType() const override { return 0; }
    bool SetPlcType(int) override { return true; }
    int GetBit(int, uint32_t) const override { return 0; }
    uint32_t GetValue(const CElementParam&) const override { return 0; }
    bool GetValueText(wxString&, const CElementParam&) const override { return true; }
    void SetAreaStart(int area, const uint8_t* data, size_t length) override
    {
        // Copies the bytes, so the record stays valid after the caller's buffer is gone; a second
        // call for the same area replaces the first.
        areas[area].assign(reinterpret_cast<const char*>(data), length);
    }
};

// Hands the document a recording image and keeps a plain pointer to it for the test. Declare the
// host before the document that uses it, so that it is destroyed after that document.
struct AreaHost : ILadderDocHost {
    AreaImage* image = nullptr;
    std::unique_ptr<IPlcMemImage> CreateMemImage(int) override
    {
        auto made = std::make_unique<AreaImage>();
        // The pointer has to be taken before the return gives ownership away. It does not own the
        // image, is valid only as long as the receiver keeps that image, and is overwritten if
        // another one is made.
        image = made.get();
        return made;
    }
};

} // namespace

TEST(ProjectStream, NewProjectHasFourSectionsFromOffset132)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    const std::string s = StreamOf(*doc, 6);
    const std::vector<DirEntry> dir = Directory(s);
    ASSERT_EQ(dir.size(), 4u);
    // The block section has no fixed length, so it is saved once on its own to learn its size. The
    // parameter record starts that many bytes after 1628, and the symbol tables 170 bytes later.
    ByteWriter blocks;
    ASSERT_TRUE(doc->GetBlocks()->Save(blocks));
    const uint32_t expected[] = {132, 1628, 1628 + static_cast<uint32_t>(blocks.size()),
                                 1628 + static_cast<uint32_t>(blocks.size()) + 170};
    for (int i = 0; i < 4; ++i) {
        // The section types run 1, 2, 3, 4 in directory order, so the type is the loop index plus
        // one.
        EXPECT_EQ(dir[i].type, i + 1);
        EXPECT_EQ(dir[i].offset, expected[i]);
    }
    // The entries past the count are zero.
    EXPECT_EQ(s.substr(4 + 8 * 4, 132 - 4 - 8 * 4), std::string(132 - 36, '\0'));
    // Header: version 4, saved now, model 8, byte 14 zero, format word 2.
    EXPECT_EQ(Get32LE(s.data() + 132), 4u);
    EXPECT_EQ(Get32LE(s.data() + 136), 1700000000u);
    EXPECT_EQ(Get16LE(s.data() + 144), 8);
    EXPECT_EQ(s[146], 0);
    // The format word is the last four bytes of the header: 1492 + 4 = 1496 bytes, which is why
    // the blocks start at 132 + 1496 = 1628.
    EXPECT_EQ(Get32LE(s.data() + 132 + 1492), 2u);
    // The lists in stream order: one subroutine, one interrupt, one main block,
    // each saved now.
    EXPECT_EQ(Get32LE(s.data() + 1628), 1u);
    // The block word holds the kind in its upper half and the number in its low part, so
    // subroutine 0 is 2 << 16. The word is at 1632, the spare word at 1636 and the save time at
    // 1640.
    EXPECT_EQ(Get32LE(s.data() + 1632), (2u << 16) | 0);
    EXPECT_EQ(Get32LE(s.data() + 1640), 1700000000u);
    // Parameter record: the default one.
    EXPECT_EQ(s.substr(expected[2], 170),
              std::string(reinterpret_cast<const char*>(DefaultPlcParam().bytes.data()), 170));
    EXPECT_NE(Decoder("check", "v6", s).find("ok "), std::string::npos);
}

TEST(ProjectStream, WriteReadWriteIsIdenticalInBothVersions)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    doctest::FillRichProject(*doc);
    // Both streams are taken before any reading starts. The frozen clock matters here: with a
    // running one, the save times could differ between two writes and the byte comparison would
    // fail.
    const std::string streams[] = {StreamOf(*doc, 6), StreamOf(*doc, 5)};
    for (int version : {6, 5}) {
        SCOPED_TRACE(version);
        // Version 6 picks index 0 and version 5 picks index 1, matching the order of the array
        // above.
        const std::string& first = streams[6 - version];
        CLadderDoc back;
        ASSERT_TRUE(ReadStreamInto(back, first, version));
        // Byte identity alone would miss a value that is lost in the same way on both writes, so
        // the checks after it look at the document itself.
        EXPECT_EQ(StreamOf(back, version), first);

        // What the project holds after the read.
        EXPECT_EQ(back.GetPlcType(), 8u);
        EXPECT_EQ(back.CodeGenTarget(), CodeGen::Stm32);
        EXPECT_TRUE(back.IsLocked());
        EXPECT_TRUE(back.CheckPassword("pw"));
        CProgramBlocks& blocks = *back.GetBlocks();
        EXPECT_EQ(BlockNames(blocks.MainList()), (std::vector<wxString>{U8("主程序")}));
        EXPECT_EQ(BlockNames(blocks.SubroutineList()), (std::vector<wxString>{"SBR-0", "SBR-1", "SBR-2"}));
        EXPECT_EQ(BlockNames(blocks.InterruptList()), (std::vector<wxString>{"INT-0", "INT-1"}));
        const CProgramBlock& main = *blocks.MainList().front();
        EXPECT_EQ(main.GetSpare(), 0x01020304u);
        EXPECT_EQ(main.GetSaveTime(), 1700000000u);
        const CNetworkList& rungs = *main.GetNetworks();
        ASSERT_EQ(rungs.GetRungCount(), 3);
        EXPECT_EQ(laddertest::Cells(*rungs.GetRung(0)),
                  laddertest::Cells(*doc->GetBlocks()->MainList().front()->GetNetworks()->GetRung(0)));
        EXPECT_EQ(rungs.GetRung(0)->GetTitleText().GetText(), U8("计数器 C5"));
        EXPECT_EQ(rungs.GetRung(2)->GetReserved(), 0x55);
        EXPECT_EQ(rungs.FindLocalSymbol("Start")->GetComment(), U8("启动"));
        // The document counts three tables, while the decoder finds two in the stream: the block
        // table 0 is not stored and is built again on reading.
        ASSERT_EQ(back.GetSymbolTables()->GetCount(), 3);
        EXPECT_EQ(back.GetSymbolTables()->GetTable(1)->GetName(), U8("电机"));
        // Table 0 lists the blocks again.
        EXPECT_EQ(back.GetSymbolTables()->GetTable(0)->Symbols().GetCount(), 6);
        EXPECT_EQ(wxString(back.GetComment()), wxString(doc->GetComment()));
        EXPECT_TRUE(back.PlcParam() == doc->PlcParam());

        const std::string out = Decoder("check", version == 6 ? "v6" : "v5", first);
        // The nine rungs are three in the main block, two in SBR-0 and one each in SBR-1, SBR-2,
        // INT-0 and INT-1.
        EXPECT_NE(out.find("blocks=6 rungs=9"), std::string::npos) << out;
        EXPECT_NE(out.find("tables=2"), std::string::npos) << out;
    }
}

TEST(ProjectStream, StreamsTheDecoderWritesReadBack)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    doctest::FillRichProject(*doc);
    // Our stream, decoded to JSON and written again by the decoder, reads into
    // the same project.
    const std::string ours = StreamOf(*doc, 6);
    const std::string json = Decoder("decode", "v6", ours);
    const std::string theirs = Encoded("v6", json);
    // Checked before the read, so a failure here points at the decoder's round trip and a failure
    // below at the document's reader.
    EXPECT_EQ(theirs, ours);
    CLadderDoc back;
    ASSERT_TRUE(ReadStreamInto(back, theirs, 6));
    EXPECT_EQ(StreamOf(back, 6), ours);
}

TEST(ProjectStream, OldSectionsBlocksAndRecordsFromTheDecoder)
{
    ProjectEnv env;
    // A version-4 stream as other program versions wrote it: a memory-area
    // section that is not read for this header version, blocks in the order
    // 3, 1, 2 with one number word of 261, a main block without rungs, a
    // status-table reset, an unknown section type, a version-1 parameter
    // record and no user symbol table.
    std::string v1;
    // Each byte from 4 on holds its own offset, and the first four form the little-endian version
    // 1. After the conversion, a value therefore tells which old offset it came from.
    for (int i = 0; i < 188; ++i)
        v1 += wxString::Format("%02x", i == 0 ? 1 : i < 4 ? 0 : i).ToStdString();
    // Builds one block with a single one-cell rung whose comment is "r" plus the low byte of the
    // word. For 261, which is 0x105, that is "r5", so the rung can be matched to its block after
    // sorting.
    auto block = [](uint32_t word) {
        return R"({"word": )" + std::to_string(word) + R"(, "spare": 7, "time": 99, "user": "", "text1": "",
          "text2": "", "networks": {"rungs": [{"format": 4, "word": 0, "columns": 1, "rows": [
          [{"type": 1, "flags": 3, "extra": 0, "operands": []}]],
          "head": {"type": 17, "flags": 0, "extra": 0, "operands": []}, "comment": "r)" +
               std::to_string(word & 0xFF) + R"("}], "symbols": []}})";
    };
    const std::string header = HeaderJson(4, 7);
    const std::string json = R"({"sections": [
      {"type": 1, "header": )" + header + R"(},
      {"type": 5, "areas": {"mb": "0102", "vb": ""}},
      {"type": 6},
      {"type": 2, "blocks": {"subroutines": [)" + block((2 << 16) | 3) + "," + block((2 << 16) | 1) + "," +
                             block(261) + R"(], "interrupts": [],
        "main": [{"word": 65536, "spare": 0, "time": 0, "user": "", "text1": "", "text2": "",
                  "networks": {"rungs": [], "symbols": []}}]}},
      {"type": 9},
      {"type": 3, "param": {"version": 1, "raw": ")" + v1 + R"("}},
      {"type": 4, "symtables": {"reserved": 0, "tables": []}}]})";
    const std::string stream = Encoded("v6", json);
    // Stops here if the decoder produced nothing, so that a problem with the description is not
    // mistaken for a refusal by the reader.
    ASSERT_FALSE(stream.empty());

    CLadderDoc doc;
    ASSERT_TRUE(ReadStreamInto(doc, stream, 6));
    EXPECT_EQ(doc.GetPlcType(), 7u);
    EXPECT_EQ(doc.CodeGenTarget(), 3);
    EXPECT_FALSE(doc.IsLocked());
    EXPECT_EQ(doc.Header().Format(), 2u);
    const CProgramBlocks& blocks = *doc.GetBlocks();
    ASSERT_EQ(blocks.SubroutineList().size(), 3u);
    std::vector<uint32_t> numbers;
    for (const CProgramBlock* b : blocks.SubroutineList())
        numbers.push_back(b->GetNumber());
    // The blocks arrive as 3, 1, 261 and end up in ascending order. Number 5 is the low byte of
    // 261, whose upper half is 0, so its place in the subroutine list and not its word makes it a
    // subroutine.
    EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 3, 5}));
    EXPECT_EQ(blocks.SubroutineList()[2]->GetNetworks()->GetRung(0)->GetTitleText().GetText(), "r5");
    EXPECT_EQ(blocks.SubroutineList()[0]->GetSpare(), 7u);
    ASSERT_EQ(blocks.MainList().size(), 1u);
    // The stream stores this block with no rungs; the reader supplies one, so a main block never
    // ends up empty here.
    EXPECT_EQ(blocks.MainList().front()->GetNetworks()->GetRungCount(), 1);
    EXPECT_EQ(doc.GetStatusTables()->GetCount(), 1);
    ASSERT_EQ(doc.GetSymbolTables()->GetCount(), 1);
    // The stream lists no tables at all, yet the block table is present.
    EXPECT_EQ(doc.GetSymbolTables()->GetTable(0)->GetKind(), SymbolTableKind::Blocks);
    // The version-1 record came through its conversion: version 2, the
    // settings moved, the second retentive part zero.
    const PlcParamRec& p = doc.PlcParam();
    EXPECT_EQ(p.Version(), 2u);
    EXPECT_EQ(p.bytes[4], 4);
    // Byte 20 holds 36, so it came from old offset 36, a shift of 16. Byte 50 came from 132 and
    // byte 99 from 187, so the distance is not constant and the settings are moved in separate
    // pieces.
    EXPECT_EQ(p.bytes[20], 36);
    EXPECT_EQ(p.bytes[50], 132);
    EXPECT_EQ(p.bytes[99], 187);
    EXPECT_EQ(std::string(p.bytes.begin() + 100, p.bytes.end()), std::string(70, '\0'));
    EXPECT_EQ(doc.Header().bytes[14], 9); // read, not changed; written as 0
    const std::string again = StreamOf(doc, 6);
    EXPECT_EQ(again[132 + 14], 0);
}

TEST(ProjectStream, SectionsAreReadWhereTheDirectorySays)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    doctest::FillRichProject(*doc);
    const std::string s = StreamOf(*doc, 6);
    const std::vector<DirEntry> dir = Directory(s);
    // A stream whose sections are stored in another order than the directory
    // lists them, with a gap of foreign bytes before the blocks.
    const std::string header = s.substr(dir[0].offset, dir[1].offset - dir[0].offset);
    const std::string blocks = s.substr(dir[1].offset, dir[2].offset - dir[1].offset);
    const std::string param = s.substr(dir[2].offset, 170);
    // The symbol tables are the last section and no offset follows them, so they reach to the end
    // of the stream.
    const std::string tables = s.substr(dir[3].offset);
    ByteWriter w;
    w.u32le(5);
    const std::string gap(37, '\x5A');
    // Offsets are listed by section type, while the bytes below are appended as header,
    // parameters, tables, gap and blocks. The blocks thus start after all the others plus the 37
    // gap bytes. The fifth entry, type 5 at offset 0, must leave no trace in the document.
    const uint32_t at[] = {132, 132 + 1496 + 170 + static_cast<uint32_t>(tables.size()) + 37, 132 + 1496,
                           132 + 1496 + 170, 0};
    const int types[] = {1, 2, 3, 4, 5};
    // All 16 slots are written, the unused ones as zeros, because the first section offset of 132
    // counts on the full directory.
    for (int i = 0; i < 16; ++i) {
        w.u8(i < 5 ? types[i] : 0);
        w.zeros(3);
        w.u32le(i < 5 ? at[i] : 0);
    }
    w.bytes(header);
    w.bytes(param);
    w.bytes(tables);
    w.bytes(gap);
    w.bytes(blocks);
    CLadderDoc back;
    ASSERT_TRUE(ReadStreamInto(back, w.buffer(), 6));
    // Writing restores the usual order and drops the gap and the fifth entry, so the result equals
    // the original stream and not the rearranged one.
    EXPECT_EQ(StreamOf(back, 6), s);
}

TEST(ProjectStream, ParameterSectionVersions)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    doc->PlcParam().bytes[PlcParamRec::OffMcu] = 0x77;
    const std::string s = StreamOf(*doc, 5);
    ByteWriter tablesSection;
    ASSERT_TRUE(doc->GetSymbolTables()->Save(tablesSection));
    // The parameter record and the symbol tables end a version-5 stream, so the record is found by
    // counting back from the end. The assertion on its version word, 2, guards this arithmetic
    // before anything is spliced.
    const size_t param = s.size() - tablesSection.size() - 170;
    ASSERT_EQ(Get32LE(s.data() + param), 2u);

    // Version 0 (or negative): 108 bytes are consumed, the record keeps its bytes.
    for (int32_t version : {0, -3}) {
        std::string v0 = s.substr(0, param);
        ByteWriter rec;
        rec.u32le(static_cast<uint32_t>(version));
        // With the four version bytes this makes the 108 bytes that the reader must consume.
        rec.zeros(104);
        v0 += rec.buffer() + s.substr(param + 170);
        CLadderDoc back;
        // A marker that differs from the 0x77 of the source project and from the zeros in the
        // record, so a surviving 0x33 proves that the target's own byte was kept.
        back.PlcParam().bytes[PlcParamRec::OffMcu] = 0x33;
        ASSERT_TRUE(ReadStreamInto(back, v0, 5)) << version;
        EXPECT_EQ(back.PlcParam().bytes[PlcParamRec::OffMcu], 0x33);
        EXPECT_EQ(back.PlcParam().Version(), 2u);
        // Reading the tables correctly also proves the length: had the reader taken more or fewer
        // than 108 bytes, it would have started the tables at the wrong place.
        EXPECT_EQ(back.GetSymbolTables()->GetCount(), 2);
    }
    // Version 1: 188 bytes.
    std::string v1 = s.substr(0, param);
    ByteWriter rec;
    rec.u32le(1);
    for (int i = 4; i < 188; ++i)
        rec.u8(static_cast<uint8_t>(i));
    v1 += rec.buffer() + s.substr(param + 170);
    CLadderDoc back;
    ASSERT_TRUE(ReadStreamInto(back, v1, 5));
    // Byte 76 comes from old offset 164, the same shift of 88 that takes 187 to 99.
    EXPECT_EQ(back.PlcParam().bytes[76], 164);
    EXPECT_EQ(back.PlcParam().bytes[169], 0);
    // A record cut short fails.
    CLadderDoc cut;
    EXPECT_FALSE(ReadStreamInto(cut, s.substr(0, param + 100), 5));
}

TEST(ProjectStream, DamagedStreamsAreRefused)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    doctest::FillRichProject(*doc);
    const std::string v6 = StreamOf(*doc, 6);
    const std::string v5 = StreamOf(*doc, 5);
    std::string count17 = v6;
    // 17 is one more than the directory's 16 slots. The rest of the stream is intact, so the count
    // alone has to cause the refusal.
    Put32LE(&count17[0], 17);
    struct Case {
        const char* what;
        std::string bytes;
        int version;
    } cases[] = {
        {"a directory count of 17", count17, 6},
        {"less than a directory", v6.substr(0, 131), 6},
        {"a header cut short", v6.substr(0, 132 + 1000), 6},
        {"no header", std::string(), 5},
    };
    for (const Case& c : cases) {
        CLadderDoc back;
        EXPECT_FALSE(ReadStreamInto(back, c.bytes, c.version)) << c.what;
    }
    // Every cut of either stream fails and nothing crashes (a few hundred cuts).
    for (int version : {5, 6}) {
        const std::string& s = version == 6 ? v6 : v5;
        // The uneven step makes the cuts fall at varying alignments: 1600, 1605, 1608, 1614 and so
        // on. The loop ends before the full length, since the whole stream would be accepted.
        for (size_t n = 1600; n < s.size(); n += 1 + n % 7) {
            CLadderDoc back;
            ASSERT_FALSE(ReadStreamInto(back, s.substr(0, n), version)) << version << ": " << n;
        }
    }
    // A project without its containers writes no version-5 stream.
    CLadderDoc empty;
    // The two versions differ here: version 5 fails without the containers, while version 6
    // succeeds and lists three sections instead of four.
    empty.ClearContents();
    ByteWriter out;
    EXPECT_FALSE(empty.WriteStreamV5(out));
    ByteWriter out6;
    EXPECT_TRUE(empty.WriteStreamV6(out6));
    EXPECT_EQ(Directory(out6.buffer()).size(), 3u);
}

TEST(ProjectStream, MemoryAreasOfVersionFiveHeaders)
{
    moduletest::ModuleTable modules;
    int model = -1;
    // Takes the first model with room for the test data, two MB bytes and three VB bytes, so the
    // test does not depend on a particular model number.
    for (int id = 0; id < 256 && model < 0; ++id)
        if (PlcModule_AreaSize(id, OperandType::MB) > 2 && PlcModule_AreaSize(id, OperandType::VB) > 3)
            model = id;
    ASSERT_GE(model, 0) << "no shipped model with MB and VB areas";
    const int mbSize = PlcModule_AreaSize(model, OperandType::MB);
    // Only the MB bytes vary between the two cases. The 216 hex digits are a 108-byte parameter
    // record of version 0, which leaves the document's parameters alone.
    auto stream = [&](const std::string& mb) {
        return Encoded("v6", R"({"sections": [{"type": 1, "header": )" + HeaderJson(5, model) + R"(},
          {"type": 5, "areas": {"mb": ")" + mb + R"(", "vb": "0a0b0c"}}, {"type": 6},
          {"type": 2, "blocks": {"subroutines": [], "interrupts": [], "main": []}},
          {"type": 3, "param": {"version": 0, "raw": ")" + std::string(216, '0') + R"("}},
          {"type": 4, "symtables": {"reserved": 0, "tables": []}}]})");
    };
    {
        AreaHost host;
        CLadderDoc doc(&host);
        ASSERT_TRUE(ReadStreamInto(doc, stream("0102"), 6));
        ASSERT_NE(host.image, nullptr);
        // The test bytes contain no zero, because comparing with a plain literal would stop at the
        // first one.
        EXPECT_EQ(host.image->areas[OperandType::MB], "\x01\x02");
        EXPECT_EQ(host.image->areas[OperandType::VB], "\x0a\x0b\x0c");
        // The status-table reset belongs to version-4 headers only.
        EXPECT_EQ(doc.GetStatusTables()->GetCount(), 0);
    }
    {
        // An area larger than the model's is refused.
        AreaHost host;
        CLadderDoc doc(&host);
        // Two hex digits make one byte, so this is mbSize + 1 bytes, exactly one too many.
        EXPECT_FALSE(ReadStreamInto(doc, stream(std::string(2 * (mbSize + 1), 'f')), 6));
        // Not even the valid VB bytes may have been delivered. The image itself exists by then, so
        // the host was asked for it before the refusal.
        EXPECT_TRUE(host.image->areas.empty());
    }
}
