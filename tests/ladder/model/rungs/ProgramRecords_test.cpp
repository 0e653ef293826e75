// The program records of the project stream: element, row, rung (format 4 and
// the old format 1), network list, symbols and user symbol tables, written and
// read here and by the independent python decoder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungText.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolHash.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "support/bytes/ByteIO.h"
#include "tests/common/TestUtil.h"
#include "tests/common/TextBytes.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"
#include "tests/ladder/model/StreamTestUtil.h"

using testutil::FromHex;

namespace {

using laddertest::LadderEnv;
using laddertest::LayoutEnv;
using streamtest::LoadBytes;
using streamtest::SaveBytes;
using streamtest::U8;

// A text as the records hold it: a 32-bit little-endian byte count, then the bytes with no
// terminator. The bytes are taken raw, so a test can also pass some that are not valid CP936.
std::string LengthPrefixedText(const std::string& bytes)
{
    ByteWriter w;
    w.u32le(static_cast<uint32_t>(bytes.size()));
    w.bytes(bytes);
    return w.buffer();
}

// A rung with a contact, a counter box over three rows, a coil with a link
// down to the row below, and a Chinese comment.
void SampleRung(CRung& rung)
{
    // The six texts go to the operands in row order: the first contact, the two operands of the
    // box, the two contacts below and the coil.
    streamtest::FillSample(rung, {"K H D", "K F P", "C Hv P", "F F^ O"},
                           {"I0.0", "C5", "10", "I0.1", "I0.2", "Q0.3"}, U8("计数 I0.0\r\nline 2"));
    // The 7 is the rung word that GetReserved returns later. The two zero counts do not survive,
    // because saving replaces them with the real grid size.
    rung.SetSavedCounts(0, 0, 7);
}

} // namespace

TEST(ElementRecord, HeadIsBigEndianTypeLinksExtraThenOneTextPerOperand)
{
    LadderEnv ladder;
    struct Case {
        int type;
        int flags;
        int extra;
        std::vector<const char*> operands;
        // For the contact, 00 14 is type 20, 02 the flags, 01 02 the extra value 0x0102, then 04
        // 00 00 00 and the four characters of I0.0. The head is big-endian while the text length
        // is little-endian.
        std::string hex;
    } cases[] = {
        {ElemId::HLINE, 3, 0, {}, "00 01 03 00 00"},
        {ElemId::CONTACT, 2, 0x0102, {"I0.0"}, "00 14 02 01 02 04 00 00 00 49 30 2E 30"},
        {ElemId::CTUD, 0, 0xFFFF, {"C5", "10"}, "00 58 00 FF FF 02 00 00 00 43 35 02 00 00 00 31 30"},
        {ElemId::RUNLABLE, 0, 0, {}, "00 11 00 00 00"},
        {ElemId::SYSWR, 1, 0x8000, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CElement e;
        e.Init(c.type, nullptr, nullptr, c.flags);
        e.SetExtra(c.extra);
        for (size_t i = 0; i < c.operands.size(); ++i)
            e.SetParamText(static_cast<int>(i), c.operands[i]);
        const std::string bytes = SaveBytes(e);
        // An empty string means that no full byte image is given; the type bytes and the round
        // trip are still checked.
        if (!c.hex.empty()) {
            EXPECT_EQ(testutil::Hex(bytes), c.hex);
        }
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), c.type >> 8);
        EXPECT_EQ(static_cast<uint8_t>(bytes[1]), c.type & 0xFF);

        CElement back;
        // The target starts with another type and with flags 3, so a field the loader forgot would
        // show up in most cases.
        back.Init(ElemId::FREE, nullptr, nullptr, 3);
        ASSERT_TRUE(LoadBytes(back, bytes));
        EXPECT_EQ(back.GetType(), c.type);
        EXPECT_EQ(back.GetFlags(), c.flags);
        EXPECT_EQ(back.GetExtra(), c.extra);
        // An ASSERT, because the loop below indexes both parameter lists with the same count.
        ASSERT_EQ(back.GetParamCount(), e.GetParamCount());
        for (int i = 0; i < e.GetParamCount(); ++i) {
            EXPECT_EQ(back.GetParam(i)->GetText(), e.GetParam(i)->GetText());
            EXPECT_EQ(back.GetParam(i)->GetKind(), e.GetParam(i)->GetKind());
            EXPECT_EQ(back.GetParam(i)->IsMarkedInvalid(), e.GetParam(i)->IsMarkedInvalid());
        }
        EXPECT_EQ(SaveBytes(back), bytes);
    }
}

TEST(ElementRecord, UnknownTypesAndMissingOperandTextsAreRefused)
{
    LadderEnv ladder;
    // The five head bytes alone, type 0x14. A contact has one operand, so the reader must find one
    // text after them. The cases below leave it out, announce five bytes but give three, or give
    // bytes that do not decode.
    const std::string contact = FromHex("00 14 00 00 00");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"type 203", FromHex("00 CB 00 00 00")},
        {"type 0x1400", FromHex("14 00 00 00 00")},
        {"a short head", FromHex("00 01 03 00")},
        {"a contact without its operand", contact},
        {"an operand text past the end", contact + FromHex("05 00 00 00 49 30 2E")},
        {"an operand that is not CP936 text", contact + LengthPrefixedText("\xFF\xFF")},
    };
    for (const Case& c : cases) {
        CElement e;
        e.Init(ElemId::FREE, nullptr, nullptr, 3);
        EXPECT_FALSE(LoadBytes(e, c.bytes)) << c.what;
    }
    // The element record is self-delimiting: what follows it stays for the next record.
    CElement e;
    const std::string two = FromHex("00 01 03 00 00") + FromHex("00 00 00 00 00");
    ByteReader both(two.data(), two.size());
    ASSERT_TRUE(e.Load(both));
    // The first record is five bytes long because a line has no operands, so the reader must stop
    // exactly there.
    EXPECT_EQ(both.pos(), 5u);
    ASSERT_TRUE(e.Load(both));
    // The second head is all zero, and type 0 is FREE. Loading into the same element replaces the
    // line read before.
    EXPECT_EQ(e.GetType(), ElemId::FREE);
}

TEST(RungRecord, WriteReadWriteIsIdenticalForBoxesLinksAndComments)
{
    LadderEnv ladder;
    LayoutEnv layout;
    CRung rung;
    SampleRung(rung);
    const std::string bytes = SaveBytes(rung);
    // Format 4, 3 columns, 4 rows, the rung word, then 3 zeroed column records.
    EXPECT_EQ(testutil::Hex(bytes.substr(0, 14)), "04 00 03 00 00 00 04 00 00 00 07 00 00 00");
    // Eight bytes for each of the 3 columns, right behind the 14 head bytes. The first row
    // therefore starts at offset 38, which the damaged-record cases rely on.
    EXPECT_EQ(bytes.substr(14, 24), std::string(24, '\0'));
    // SampleRung had set both saved counts to 0, so these values were put there by the save.
    EXPECT_EQ(rung.GetSavedColumnCount(), 3);
    EXPECT_EQ(rung.GetSavedRowCount(), 4);

    CRung back;
    ASSERT_TRUE(LoadBytes(back, bytes));
    EXPECT_EQ(laddertest::Cells(back), laddertest::Cells(rung));
    EXPECT_EQ(streamtest::OperandTexts(back), streamtest::OperandTexts(rung));
    EXPECT_EQ(back.GetTitleText().GetText(), rung.GetTitleText().GetText());
    EXPECT_EQ(back.GetReserved(), 7);
    EXPECT_EQ(back.GetHeadElement()->GetType(), ElemId::RUNLABLE);
    // The box cells find their box again.
    EXPECT_EQ(back.GetElementAt(2, 2)->GetBoxOwner(), back.GetElementAt(0, 2));
    // The column pointers are not in the record; loading has to aim each cell at the column
    // objects of the new rung.
    for (int j = 0; j < back.GetColumnCount(); ++j)
        EXPECT_EQ(back.GetElementAt(0, j)->GetPosition().column, back.GetColumnCell(j));
    EXPECT_EQ(SaveBytes(back), bytes);

    // Any format word of 2 or more reads like format 4.
    std::string later = bytes;
    // The format word is little-endian, so its low byte comes first and this makes it 9.
    later[0] = 9;
    CRung nine;
    ASSERT_TRUE(LoadBytes(nine, later));
    // Compared with the original bytes and not with the changed ones: writing always puts format
    // 4, whatever was read.
    EXPECT_EQ(SaveBytes(nine), bytes);
}

TEST(RungRecord, FormatOneSkipsItsOldBytesAndGetsRungWordZero)
{
    LadderEnv ladder;
    LayoutEnv layout;
    ByteWriter w;
    w.u16le(1);
    // Filler from 0xE0 to 0xE6, never zero, so a reader that skips too few bytes would take huge
    // numbers for the counts.
    for (int i = 0; i < 1026; ++i)
        w.u8(static_cast<uint8_t>(0xE0 + i % 7));
    // In format 1 the counts follow the filler directly, and no rung word comes after them.
    w.u32le(2); // columns
    w.u32le(1); // rows
    // Two columns of eight bytes each.
    w.zeros(16);
    // Every row opens with its own element count, which has to agree with the column count above.
    w.u32le(2);
    w.bytes(FromHex("00 01 03 00 00"));             // HLINE on the rail
    w.bytes(FromHex("00 37 00 00 00") + LengthPrefixedText("Q0.0")); // OUT
    w.bytes(FromHex("00 11 00 00 00"));             // head
    w.bytes(LengthPrefixedText("\xBE\xC9")); // "旧" in CP936
    w.u8(0xAB);                // the next record

    CRung rung;
    // Fives beforehand, so that the zero rung word checked below must have been set by the load.
    rung.SetSavedCounts(5, 5, 5);
    ByteReader in(w.buffer().data(), w.size());
    ASSERT_TRUE(rung.Load(in));
    // Just the 0xAB byte may remain; any other number means that a field of the old format was
    // misjudged.
    EXPECT_EQ(in.left(), 1u);
    EXPECT_EQ(laddertest::Cells(rung), (std::vector<std::string>{"H O"}));
    EXPECT_EQ(streamtest::OperandTexts(rung), (std::vector<wxString>{"Q0.0"}));
    EXPECT_EQ(rung.GetTitleText().GetText(), U8("旧"));
    EXPECT_EQ(rung.GetReserved(), 0);
    // Written again it is a format-4 record.
    const std::string again = SaveBytes(rung);
    // Format 4, then 2 columns, 1 row and rung word 0, each of these three as 32 little-endian
    // bits.
    EXPECT_EQ(testutil::Hex(again.substr(0, 14)), "04 00 02 00 00 00 01 00 00 00 00 00 00 00");
}

TEST(RungRecord, DamagedRecordsAreRefused)
{
    LadderEnv ladder;
    LayoutEnv layout;
    CRung sample;
    SampleRung(sample);
    const std::string good = SaveBytes(sample);

    // Returns a copy of the good record with four bytes overwritten in little-endian order. Offset
    // 2 holds the column count, 6 the row count and 38 the element count of the first row, so one
    // field is wrong at a time.
    auto patched = [&](size_t at, uint32_t value) {
        std::string b = good;
        Put32LE(&b[at], value);
        return b;
    };
    ByteWriter wide; // one column, a row of two elements
    // Format, one column, one row, rung word 0 and one column record, then a row that claims two
    // elements. Both elements, the head and the empty comment are well formed, so nothing but the
    // mismatch can cause the refusal.
    wide.u16le(4);
    wide.u32le(1);
    wide.u32le(1);
    wide.u32le(0);
    wide.zeros(8);
    wide.u32le(2);
    wide.bytes(FromHex("00 01 03 00 00 00 01 00 00 00 00 11 00 00 00") + LengthPrefixedText(""));
    // The format 0 case gives its string an explicit length, since a plain literal would end at
    // the first zero byte. The huge column count would be -16 if taken as a signed number, so a
    // check against the upper limit alone could miss it.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"format 0", std::string("\0\0", 2) + good.substr(2)},
        {"a row wider than the columns", wide.buffer()},
        {"100 rows", patched(6, 100)},
        {"257 columns", patched(2, 257)},
        {"a huge column count", patched(2, 0xFFFFFFF0u)},
        {"more rows than written", patched(6, 5)},
        {"an element count past the columns", patched(38, 4)},
    };
    for (const Case& c : cases) {
        CRung rung;
        EXPECT_FALSE(LoadBytes(rung, c.bytes)) << c.what;
    }
    // Every cut of the record is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        CRung rung;
        // The cuts run from no bytes at all to one byte short of the whole. The ASSERT stops at
        // the first accepted cut instead of repeating the failure for each length.
        ASSERT_FALSE(LoadBytes(rung, good.substr(0, n))) << n << " bytes";
    }
}

TEST(NetworkListRecord, RungsComeBackNumberedWithTheLocalSymbols)
{
    LadderEnv ladder;
    LayoutEnv layout;
    CNetworkList list;
    list.AppendRungs(3);
    CRung* second = list.GetRung(1);
    // The appended rung already has a grid, so it is emptied before the sample is filled in.
    second->ClearGrid();
    SampleRung(*second);
    list.GetRung(2)->GetTitleText().SetText("third");
    list.SymbolHash().Append("Pump", "Q0.3", U8("水泵"));
    list.SymbolHash().Append("Start", "I0.0", "");
    list.SymbolHash().Rebuild();
    const std::string bytes = SaveBytes(list);

    CNetworkList back;
    // Five rungs beforehand, so the count of three below proves that loading replaces the list and
    // does not append to it.
    back.AppendRungs(5);
    ASSERT_TRUE(LoadBytes(back, bytes));
    ASSERT_EQ(back.GetRungCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Numbers start at 1 and follow the position in the list.
        EXPECT_EQ(back.GetRung(i)->GetNumber(), i + 1);
        EXPECT_EQ(laddertest::Cells(*back.GetRung(i)), laddertest::Cells(*list.GetRung(i)));
    }
    EXPECT_EQ(back.GetRung(2)->GetTitleText().GetText(), "third");
    ASSERT_EQ(back.SymbolHashConst().GetCount(), 2);
    ASSERT_NE(back.FindLocalSymbol("Pump"), nullptr);
    EXPECT_EQ(back.FindLocalSymbol("Pump")->GetComment(), U8("水泵"));
    // Nothing here calls Rebuild on the loaded list, so loading itself must leave the lookups by
    // name and by address ready to use.
    EXPECT_EQ(back.SymbolHashConst().FindByAddress("I0.0")->GetName(), "Start");
    EXPECT_EQ(SaveBytes(back), bytes);

    // A list cut inside its second rung fails and keeps the rung read before.
    CNetworkList cut;
    // Four bytes of rung count, then the first rung. Another 20 bytes reach past the 14 head bytes
    // of the second rung into its column records, so the cut lies inside that rung.
    const size_t firstRung = 4 + SaveBytes(*list.GetRung(0)).size();
    ASSERT_FALSE(LoadBytes(cut, bytes.substr(0, firstRung + 20)));
    EXPECT_EQ(cut.GetRungCount(), 1);
    // An empty list.
    CNetworkList empty;
    // Two 32-bit zeros: no rungs and no symbols.
    EXPECT_EQ(testutil::Hex(SaveBytes(empty)), "00 00 00 00 00 00 00 00");
    // Loaded over the three rungs from above, which must all go.
    ASSERT_TRUE(LoadBytes(back, SaveBytes(empty)));
    EXPECT_EQ(back.GetRungCount(), 0);
}

TEST(SymbolTablesRecord, UserTablesAreNumberedAfterTheBlockTable)
{
    LadderEnv ladder;
    CSymbolTables tables;
    tables.Reset();
    // Goes into the block table just so that its address can be searched for in the written bytes.
    tables.GetTable(0)->Symbols().Append("Main", "OB0", "");
    // Reset has already made this first user table; the next one needs AddTable.
    tables.GetTable(1)->SetName(U8("电机"));
    tables.GetTable(1)->Symbols().Append("Run", "Q0.0", U8("运行"));
    tables.GetTable(1)->Symbols().Append("Stop", "I0.1", "");
    CSymbolTable* third = tables.AddTable();
    third->SetName("Valves");
    third->Symbols().Append("V1", "Q1.0", "");
    const std::string bytes = SaveBytes(tables);
    // Zero byte, two tables; the block table is not written.
    EXPECT_EQ(testutil::Hex(bytes.substr(0, 5)), "00 02 00 00 00");
    EXPECT_EQ(bytes.find("OB0"), std::string::npos);

    CSymbolTables back;
    ASSERT_TRUE(LoadBytes(back, bytes));
    // The block table and two user tables. Reset was never called on this object, so loading has
    // to create the block table itself.
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back.GetTable(0)->GetNumber(), 0);
    EXPECT_EQ(back.GetTable(0)->GetKind(), SymbolTableKind::Blocks);
    EXPECT_EQ(back.GetTable(1)->GetName(), U8("电机"));
    EXPECT_EQ(back.GetTable(2)->GetNumber(), 2);
    EXPECT_EQ(back.GetTable(2)->GetKind(), SymbolTableKind::User);
    ASSERT_NE(back.FindByName("Run"), nullptr);
    EXPECT_EQ(back.FindByName("Run")->GetComment(), U8("运行"));
    // The lookup by name reaches over all tables: Run is in the first user table and V1 in the
    // second.
    EXPECT_EQ(back.FindByName("V1")->GetAddress(), "Q1.0");
    EXPECT_EQ(SaveBytes(back), bytes);

    // A section with no user table yields the block table alone, also over
    // tables loaded before.
    ASSERT_TRUE(LoadBytes(back, FromHex("00 00 00 00 00")));
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetTable(0)->GetKind(), SymbolTableKind::Blocks);
    // A table cut inside its symbols fails.
    EXPECT_FALSE(LoadBytes(back, bytes.substr(0, bytes.size() - 3)));
    // A text that has no CP936 form cannot be written.
    CSymbolTables bad;
    bad.Reset();
    // One character beyond U+FFFF, written as four UTF-8 bytes. CP936 has no code for it, so Save
    // has to report failure instead of putting a substitute.
    bad.GetTable(1)->SetName(U8("\xF0\x9F\x98\x80"));
    ByteWriter out;
    EXPECT_FALSE(bad.Save(out));
}

TEST(ProgramRecordsDecoder, WalksAndReEncodesWhatWeWrite)
{
    LadderEnv ladder;
    LayoutEnv layout;
    testutil::TempDir dir;
    CNetworkList list;
    list.AppendRungs(2);
    CRung* box = list.GetRung(1);
    box->ClearGrid();
    SampleRung(*box);
    list.SymbolHash().Append(U8("温度"), "VW10", U8("摄氏"));
    CSymbolTables tables;
    tables.Reset();
    tables.GetTable(1)->Symbols().Append("Run", "Q0.0", U8("运行"));
    struct Case {
        const char* kind;
        std::string bytes;
        // The sample rung counts 3 x 4 cells plus its head, which makes 13. In the list the
        // untouched first rung adds 4 more, hence 17. The symbol section counts one table because
        // the block table is not written.
        const char* counts;
    } cases[] = {
        {"netlist", SaveBytes(list), "rungs=2 elements=17 symbols=1"},
        {"rung", SaveBytes(*box), "elements=13"},
        {"symtables", SaveBytes(tables), "symbols=1 tables=1"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(std::string(c.kind) + ".bin");
        ASSERT_TRUE(testutil::WriteFile(path, c.bytes));
        std::string out;
        // Status 0 says that the decoder accepted the record; the counts are then looked for in
        // its output, which also goes into the failure message.
        EXPECT_EQ(streamtest::RunDecoder("check", c.kind, {path}, &out), 0) << out;
        EXPECT_NE(out.find(c.counts), std::string::npos) << c.kind << ": " << out;
    }
}

TEST(ProgramRecordsDecoder, RecordsItWritesReadBackHere)
{
    LadderEnv ladder;
    LayoutEnv layout;
    testutil::TempDir dir;
    // A rung in the old format with a SR box over two rows, and a format-4 rung.
    const std::string json = R"({"rungs": [
      {"format": 1, "gap": ")" + std::string(2052, 'a') + R"(", "columns": 3, "rows": [
        [{"type": 20, "flags": 3, "extra": 0, "operands": ["I0.0"]},
         {"type": 1, "flags": 0, "extra": 0, "operands": []},
         {"type": 76, "flags": 0, "extra": 5, "operands": ["M0.1"]}],
        [{"type": 21, "flags": 3, "extra": 0, "operands": ["I0.1"]},
         {"type": 1, "flags": 0, "extra": 0, "operands": []},
         {"type": 2, "flags": 0, "extra": 0, "operands": []}]],
       "head": {"type": 17, "flags": 0, "extra": 0, "operands": []}, "comment": "置位"},
      {"format": 4, "word": 3, "columns": 2, "rows": [
        [{"type": 20, "flags": 3, "extra": 0, "operands": ["M0.1"]},
         {"type": 55, "flags": 0, "extra": 0, "operands": ["Q0.0"]}]],
       "head": {"type": 17, "flags": 0, "extra": 0, "operands": []}, "comment": ""}],
     "symbols": [["Lamp", "Q0.0", "灯"]]})";
    // The 2052 hex digits of the gap above stand for the 1026 bytes that format 1 skips.
    const std::string jsonPath = dir.file("list.json");
    const std::string binPath = dir.file("list.bin");
    ASSERT_TRUE(testutil::WriteFile(jsonPath, json));
    std::string out;
    ASSERT_EQ(streamtest::RunDecoder("encode", "netlist", {jsonPath, binPath}, &out), 0) << out;
    std::string theirs;
    // The decoder's bytes are kept in memory because the same file is overwritten further down.
    ASSERT_TRUE(testutil::ReadFile(binPath, theirs));

    CNetworkList list;
    ASSERT_TRUE(LoadBytes(list, theirs));
    ASSERT_EQ(list.GetRungCount(), 2);
    const CRung& sr = *list.GetRung(0);
    // Shows the type numbers of the JSON as cell letters: 20 is K, 1 is H, 76 is S, 21 is C and 2
    // is P, the lower cell of the box.
    EXPECT_EQ(laddertest::Cells(sr), (std::vector<std::string>{"K H S", "C H P"}));
    EXPECT_EQ(sr.GetElementAt(1, 2)->GetBoxOwner(), sr.GetElementAt(0, 2));
    EXPECT_EQ(sr.GetElementAt(0, 2)->GetExtra(), 5);
    // Format 1 has no rung word, so it reads as 0, while the format 4 rung below keeps its 3.
    EXPECT_EQ(sr.GetReserved(), 0);
    EXPECT_EQ(sr.GetTitleText().GetText(), U8("置位"));
    EXPECT_EQ(list.GetRung(1)->GetReserved(), 3);
    EXPECT_EQ(streamtest::OperandTexts(*list.GetRung(1)), (std::vector<wxString>{"M0.1", "Q0.0"}));
    EXPECT_EQ(list.FindLocalSymbol("Lamp")->GetComment(), U8("灯"));

    // Written here, the old rung becomes format 4 with rung word 0; the rest is
    // byte for byte what the decoder wrote.
    const std::string ours = SaveBytes(list);
    ASSERT_TRUE(testutil::WriteFile(binPath, ours));
    ASSERT_EQ(streamtest::RunDecoder("decode", "netlist", {binPath}, &out), 0) << out;
    EXPECT_NE(out.find("\"format\": 4"), std::string::npos);
    EXPECT_EQ(out.find("\"format\": 1"), std::string::npos);
    const size_t r4 = SaveBytes(*list.GetRung(0)).size();
    // The old record is longer by the 1026 skipped bytes and shorter by the 4 bytes of the rung
    // word.
    const size_t r1 = r4 + 1026 - 4;
    ASSERT_EQ(ours.size(), theirs.size() - r1 + r4);
    // Behind the 4 bytes of rung count, our head takes 14 bytes and the old one 2 + 1026 + 8 =
    // 1036. From there both run alike through column records, rows, head element and comment; the
    // two lengths are equal because r1 - 1036 is r4 - 14.
    EXPECT_EQ(ours.substr(4 + 14, r4 - 14), theirs.substr(4 + 2 + 1026 + 8, r1 - 1036));
    // The second rung was format 4 from the start, so it and the symbols after it must match
    // without any shift beyond the different length of the first rung.
    EXPECT_EQ(ours.substr(4 + r4), theirs.substr(4 + r1));
}
