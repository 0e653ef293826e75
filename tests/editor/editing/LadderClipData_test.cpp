// The bytes of the ladder clipboard formats: a round trip, and pasted bytes
// that are cut short, too large, of the wrong kind or damaged.
#include <gtest/gtest.h>

#include <random>

#include "editor/editing/LadderClipData.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungText.h"
#include "tests/editor/editing/EditTestEnv.h"

using namespace edittest;

namespace {

class ClipData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        e.SetRungs({{"K H D", "K F P", "C F P"}, {"C Hv O", "F K^ O"}}, {"I0.0", "C5", "10", "I0.1", "Q0.1"});
        e.Rung(0).GetTitleText().SetText(U8("计数"));
        ASSERT_TRUE(LadderClip_EncodeRungs({&e.Rung(0), &e.Rung(1)}, blob));
    }
    // Whole rungs decoded from `bytes`, or none.
    size_t Decode(const std::string& bytes)
    {
        std::vector<std::unique_ptr<CRung>> out;
        const bool ok = LadderClip_DecodeRungs(bytes, &e.List(), out);
        EXPECT_EQ(ok, !out.empty() || bytes == std::string(4, '\0'));
        return out.size();
    }
    EditEnv e;
    std::string blob;
};

std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    Put32LE(s.data(), v);
    return s;
}

} // namespace

TEST_F(ClipData, RungsRoundTrip)
{
    ASSERT_GE(blob.size(), 4u);
    EXPECT_EQ(blob.substr(0, 4), Le32(2));
    std::vector<std::unique_ptr<CRung>> out;
    ASSERT_TRUE(LadderClip_DecodeRungs(blob, &e.List(), out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(Cells(*out[0]), e.Picture(0));
    EXPECT_EQ(Cells(*out[1]), e.Picture(1));
    EXPECT_EQ(out[0]->GetTitleText().GetText(), U8("计数"));
    EXPECT_EQ(out[0]->GetElementAt(0, 2)->GetParam(0)->GetText(), "C5");
    // The count is followed by the rungs exactly as the project stream writes them.
    std::string one, two;
    ASSERT_TRUE(LadderClip_EncodeRungs({&e.Rung(0)}, one));
    ASSERT_TRUE(LadderClip_EncodeRungs({&e.Rung(1)}, two));
    EXPECT_EQ(blob, Le32(2) + one.substr(4) + two.substr(4));
}

TEST_F(ClipData, RefusedRungBlobs)
{
    std::string one;
    ASSERT_TRUE(LadderClip_EncodeRungs({&e.Rung(1)}, one));
    // The type of the first cell: after the count, the format word, three counts
    // and one zeroed record per column, the row's element count.
    const size_t columns = e.Rung(1).GetColumnCount();
    const size_t firstType = 4 + 2 + 12 + 8 * columns + 4;
    std::string type250 = one;
    Put16BE(type250.data() + firstType, 250);
    std::string pin = one;
    Put16BE(pin.data() + firstType, ElemId::PIN);
    std::string label = one;
    Put16BE(label.data() + firstType, ElemId::RUNLABLE);
    std::string rows0 = one;
    Put32LE(rows0.data() + 4 + 2 + 4, 0);
    std::string columns300 = one;
    Put32LE(columns300.data() + 4 + 2, 300);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"count only, cut", blob.substr(0, 3)},
        {"truncated", blob.substr(0, blob.size() - 1)},
        {"half", blob.substr(0, blob.size() / 2)},
        {"count of 1,000,000", Le32(1000000) + blob.substr(4)},
        {"count above the rungs", Le32(3) + blob.substr(4)},
        {"trailing bytes", blob + "x"},
        {"element type 250", type250},
        {"a pin without its box", pin},
        {"a head cell in a row", label},
        {"a rung without rows", rows0},
        {"300 columns", columns300},
        {"random bytes", std::string("\x02\x00\x00\x00\x9f\x13\x77\x01\xff\xfe\x00\x10", 12)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.bytes), 0u) << c.what;
}

// Rungs whose rows differ in width, or whose multi-row box lacks its PIN cells,
// are refused whole; the same boxes with their cells (BODY cells passed over) pass.
TEST_F(ClipData, RungsTheModelCannotHold)
{
    struct Case {
        std::vector<std::string> rows;
        bool accepted;
    };
    const Case cases[] = {
        {{"K H O", "K"}, false},
        {{"K H O", "K H O H"}, false},
        {{"K H U"}, false},
        {{"K H U", "K F F"}, false},
        {{"K H D", "K F P"}, false},
        {{"K H U", "K F P", "K F P"}, false},
        {{"K H U", "K F P"}, true},
        {{"K H D", "K F B", "C F P", "K F P"}, true},
        {{"K H O", "K H O"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rows));
        auto rung = laddertest::MakeRung(c.rows);
        std::string bytes;
        ASSERT_TRUE(LadderClip_EncodeRungs({&e.Rung(1), rung.get()}, bytes));
        EXPECT_EQ(Decode(bytes), c.accepted ? 2u : 0u);
    }
}

TEST_F(ClipData, Elements)
{
    CElement* box = e.At(0, 0, 2);
    std::string bytes;
    ASSERT_TRUE(LadderClip_EncodeElement(*box, bytes));
    CElement into;
    into.Init(ElemId::FREE, e.Rung(1).GetRow(0), e.Rung(1).GetColumnCell(1), 0);
    ASSERT_TRUE(LadderClip_DecodeElement(bytes, into));
    EXPECT_EQ(into.GetType(), box->GetType());
    EXPECT_EQ(Texts(into), Texts(*box));

    std::string pin = bytes;
    Put16BE(pin.data(), ElemId::PIN);
    std::string wrong = bytes;
    Put16BE(wrong.data(), 203);
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bytes + "z", pin, wrong, std::string("\x00", 1)}) {
        CElement cell;
        cell.Init(ElemId::FREE, e.Rung(1).GetRow(0), e.Rung(1).GetColumnCell(1), 0);
        EXPECT_FALSE(LadderClip_DecodeElement(bad, cell));
    }
}

// Cuts and bit flips of a real blob: every decode either fails whole or
// gives rungs the editor can hold; none trips the sanitizers.
TEST_F(ClipData, DamagedBlobsNeverBreakTheDecoder)
{
    std::mt19937 rng(3301);
    int decoded = 0;
    for (int n = 0; n < 3000; ++n) {
        std::string bytes = blob;
        if (n % 3 == 0) {
            bytes.resize(rng() % bytes.size());
        } else {
            for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k)
                bytes[rng() % bytes.size()] ^= static_cast<char>(1u << (rng() % 8));
        }
        std::vector<std::unique_ptr<CRung>> out;
        if (LadderClip_DecodeRungs(bytes, &e.List(), out)) {
            ++decoded;
            for (const auto& rung : out) {
                ASSERT_GE(rung->GetRowCount(), 1);
                for (int i = 0; i < rung->GetRowCount(); ++i)
                    for (int j = 0; j < rung->GetRow(i)->GetCount(); ++j) {
                        const CElement* cell = rung->GetElementAt(i, j);
                        ASSERT_LT(cell->GetType(), ElemType_End);
                        if (IsBoxCellType(cell->GetType())) {
                            ASSERT_NE(cell->GetBoxOwner(), nullptr);
                        }
                    }
            }
        }
        CElement cell;
        cell.Init(ElemId::FREE, e.Rung(1).GetRow(0), e.Rung(1).GetColumnCell(1), 0);
        LadderClip_DecodeElement(bytes.size() > 4 ? bytes.substr(4, 40) : bytes, cell);
    }
    // Flips inside operand texts and comments still decode.
    EXPECT_GT(decoded, 0);
}
