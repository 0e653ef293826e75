// The element, operand and instruction-list tables against an independent
// transcription of their published listings, and the rules stated about them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/codes/IlTables.h"
#include "ladder/model/codes/McuKind.h"
#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/codes/OperandTypes.h"
#include "tests/common/TestUtil.h"

namespace {

using Sections = std::map<std::string, std::vector<std::string>>;

// Lines that precede the first header land under the empty key, so stray output is kept apart from
// the named sections. A repeated header adds to the section it already opened.
Sections SplitSections(const std::string& text)
{
    Sections out;
    std::string current;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The length test makes a bare "[]" an ordinary line. For "[kinds]", 7 characters long,
        // substr(1, 5) leaves "kinds".
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
            current = line.substr(1, line.size() - 2);
        else
            out[current].push_back(line);
    }
    return out;
}

// Removes one section suffix at most and returns other names unchanged: "OUT_MCS" gives "OUT",
// "MCS_MCS" gives "MCS", and "MCS" stays as it is.
std::string VariantBase(const std::string& name)
{
    for (const char* suffix : {"_MCS", "_SCRT"}) {
        const std::string s(suffix);
        // The size test must come first: the sizes are unsigned, so subtracting a longer suffix
        // would wrap to a huge position and compare would throw. Being strict, it also keeps a
        // name that consists of the suffix alone from becoming empty.
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
            return name.substr(0, name.size() - s.size());
    }
    return name;
}

// The program's tables in the transcription's dump format.
Sections OurTables()
{
    // Each section is filled in index order, because the comparison goes line by line. Any change
    // in the wording, separators or order here must match the script's output exactly.
    Sections s;
    for (int i = 0; i < ElemType_Count(); ++i)
        s["elements"].push_back(std::to_string(i) + " " + ElemType_NameOf(i));
    // Descriptors start at ElemType_First, not at 0, so this section is shorter than the name
    // list: 183 lines for ids 20 to 202 against 203 names.
    for (int id = ElemType_First; id < ElemType_End; ++id) {
        std::string ops;
        for (uint32_t k = 0; k < ElemDesc_GetOperandCount(id); ++k)
            ops += (k ? "," : "") + std::to_string(ElemDesc_OperandKind(id, static_cast<int>(k)));
        // Three hex digits are the minimum width, so 0x20C prints as "0x20C". The buffer has room
        // for eight digits as well.
        char cls[16];
        snprintf(cls, sizeof cls, "0x%03X", ElemDesc_GetClass(id));
        s["descriptors"].push_back(std::to_string(id) + " " + ElemDesc_Get(id)->name +
                                   " inputs=" + std::to_string(ElemDesc_GetInputs(id)) +
                                   " kind=" + std::to_string(ElemDesc_GetKind(id)) + " class=" + cls +
                                   " operands=" + (ops.empty() ? "-" : ops));
        // The description is turned into UTF-8 bytes, since the script's output is read and
        // compared as bytes.
        s["descriptions"].push_back(std::to_string(id) + " " +
                                    std::string(ElemType_GetDescription(id).utf8_str()));
    }
    for (int t = 0; t < OperandType_Count; ++t)
        s["optypes"].push_back(std::to_string(t) + " " + OperandType_Name(t));
    for (int k = 0; k < OperandKind_Count; ++k) {
        std::string types;
        // The list carries no length; it ends at the OperandType_None() entry. std::to_string
        // promotes the int8_t to int, so the type appears as a number and not as a character.
        for (const int8_t* t = OperandKind_Types(k); *t != OperandType_None(); ++t)
            types += (types.empty() ? "" : ",") + std::to_string(*t);
        s["kinds"].push_back(std::to_string(k) + " " + OperandKind_Name(k) + " " +
                             std::to_string(OperandKind_DataType(k)) + " " + types);
    }
    // Ids 20 to 52 are the contacts with mnemonics, 33 in all; 53 is a contact too, but its forms
    // are empty.
    for (int id = 20; id <= 52; ++id)
        s["ilforms"].push_back(std::to_string(id) + " " + IlName_LdForm(id) + " " + IlName_AndForm(id) + " " +
                               IlName_OrForm(id));
    for (int i = 0; i < IlOp_Count; ++i)
        s["opcodes"].push_back(std::to_string(i) + " " + g_IlOpTable[i]);
    // Variant groups: an opcode with its section forms, each group with its first index.
    for (int i = 0; i < IlOpEx_Count;) {
        // The base comes from the first entry of the group, which may itself be a suffixed form.
        const std::string base = VariantBase(g_IlOpExTable[i]);
        std::string line = std::to_string(i) + " " + g_IlOpExTable[i];
        int j = i + 1;
        // Only neighbours are joined, so the forms of one opcode have to stand together in the
        // table. OUT at 7 and OUT_MCS at 8 share the base "OUT" and fall on one line; a form
        // placed elsewhere would open a second group and change the line count.
        for (; j < IlOpEx_Count && VariantBase(g_IlOpExTable[j]) == base; ++j)
            line += std::string(",") + g_IlOpExTable[j];
        s["variantgroups"].push_back(line);
        // The outer loop has no increment of its own. As j starts at i + 1, this always moves on
        // by at least one entry.
        i = j;
    }
    return s;
}

} // namespace

// Runs the script, cuts its dump into sections and compares each with the same section built from
// the program's tables, so a mismatch names the section and line.
TEST(LadderTables, EqualTheIndependentTranscription)
{
    std::string dump;
    const std::string script = testutil::TestsDir() + "/ladder/tools/ladder_tables.py";
    // A non-zero exit status stops the test here, as a dump from listings that contradict each
    // other would be no reference.
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::ShellQuote(script), &dump), 0)
        << "the transcribed listings disagree with each other";
    const Sections theirs = SplitSections(dump);
    const Sections ours = OurTables();
    // Fixed sizes keep two equally shortened tables from passing as equal. They follow from the
    // index ranges: 0 to 202 is 203 elements, 20 to 202 is 183 descriptors, 20 to 52 is 33 contact
    // forms and 0 to 189 is 190 opcodes.
    const std::map<std::string, size_t> sizes = {
        {"elements", 203}, {"descriptors", 183}, {"descriptions", 183}, {"optypes", 53},
        {"kinds", 30},     {"ilforms", 33},      {"opcodes", 190},      {"variantgroups", 190},
    };
    for (const auto& [name, size] : sizes) {
        // Checked before at(), which throws on a missing key and would hide which section was
        // absent.
        ASSERT_TRUE(theirs.count(name)) << name;
        const auto& a = ours.at(name);
        const auto& b = theirs.at(name);
        EXPECT_EQ(b.size(), size) << name;
        // This has to be an ASSERT: the loop below runs to the size of a and indexes b with the
        // same i.
        ASSERT_EQ(a.size(), b.size()) << name;
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i], b[i]) << name << " line " << i;
    }
}

// Ties three tables together: the descriptors, the name table with its reverse look-up, and the
// flat array of operand slots that the descriptors point into.
TEST(LadderTables, DescriptorNamesAreTheNameTable)
{
    int operands = 0;
    for (int id = ElemType_First; id < ElemType_End; ++id) {
        EXPECT_STREQ(ElemDesc_Get(id)->name, ElemType_NameOf(id)) << id;
        // The round trip also proves that no two of these elements share a name, since a shared
        // name could give back only one of the two ids.
        EXPECT_EQ(ElemType_FromName(ElemType_NameOf(id)), id);
        operands += static_cast<int>(ElemDesc_GetOperandCount(id));
        // The operands of an element are consecutive slots from its first slot.
        for (uint32_t k = 0; k < ElemDesc_GetOperandCount(id); ++k)
            EXPECT_EQ(OperandSlot_Kind(static_cast<int>(ElemDesc_GetFirstSlot(id) + k)),
                      ElemDesc_OperandKind(id, static_cast<int>(k)));
    }
    // The operand counts of the descriptors add up to the size of the slot array. A new element
    // with two operands would raise both figures to 365.
    EXPECT_EQ(operands, 363);
    EXPECT_EQ(OperandSlot_Count(), 363);
    // Valid slots run from 0 to 362; the index on either side gives -1 instead of reading outside
    // the array.
    EXPECT_EQ(OperandSlot_Kind(-1), -1);
    EXPECT_EQ(OperandSlot_Kind(363), -1);
}

TEST(LadderTables, DescriptorRules)
{
    // Id 19 lies just below the first descriptor, and its count is 0 even though it has no
    // descriptor to ask.
    EXPECT_EQ(ElemDesc_GetOperandCount(19), 0u);
    EXPECT_EQ(ElemDesc_GetOperandCount(ElemId::SSTR_CPY), 4u);
    for (int id = ElemType_First; id < ElemType_End; ++id)
        EXPECT_LE(ElemDesc_GetOperandCount(id), 4u);
    EXPECT_EQ(ElemDesc_GetGroup(ElemId::PID), 8u);
    EXPECT_EQ(ElemDesc_GetCategory(ElemId::PID), 2u);

    std::vector<int> multi, railToRail, noRule;
    // The loop starts below the first descriptor and runs two ids past the end, so the lists also
    // show that ids without a descriptor are neither multi-input nor matched to one of these two
    // wirings.
    for (int id = 0; id < ElemType_End + 2; ++id) {
        if (ElemType_IsMultiInput(id))
            multi.push_back(id);
        if (ElemDesc_GetKind(id) == ElemWiring::RailToRail)
            railToRail.push_back(id);
        if (ElemDesc_GetKind(id) == ElemWiring::NoRule)
            noRule.push_back(id);
        // The category follows from the id alone: boxes from 76 give 2, coils from 55 to 75 give
        // 1, contacts give 0. Id 75 is thus 1 and id 76 is 2. The 0 for ids outside the table is
        // not used, as the branch below expects no descriptor there.
        const uint32_t category = id >= 76 && id <= 202 ? 2 : id >= 55 && id <= 75 ? 1 : 0;
        if (id >= 20 && id <= 202)
            EXPECT_EQ(ElemDesc_GetCategory(id), category) << id;
        else
            EXPECT_EQ(ElemDesc_Get(id), nullptr) << id;
    }
    // Ids are visited in rising order, so the expected lists must be sorted as well.
    EXPECT_EQ(multi, (std::vector<int>{76, 77, 86, 87, 88, 94, 198}));
    EXPECT_EQ(railToRail, (std::vector<int>{63, 66, 72, 79, 80}));
    EXPECT_EQ(noRule, (std::vector<int>{61}));
    EXPECT_EQ(ElemDesc_GetInputs(ElemId::CTUD), 3u);
    EXPECT_EQ(ElemDesc_GetInputs(ElemId::SR_B), 2u);
}

TEST(LadderTables, ElementClasses)
{
    // The id is unsigned, as 0xFFFFFFFF in the last row shows: it is what -1 becomes when
    // converted.
    struct Case {
        uint32_t id;
        bool bitContact, cmpContact, contact, coil, box, output;
    };
    // The rows take both ends of each range: bit contacts 20 to 28, compare contacts 29 to 54,
    // coils 55 to 75, boxes 76 to 202. Contact joins the first two ranges. Output has no upper
    // bound, so a caller that needs a real element must check the id separately.
    const Case cases[] = {
        {0, false, false, false, false, false, false},   {19, false, false, false, false, false, false},
        {20, true, false, true, false, false, false},    {28, true, false, true, false, false, false},
        {29, false, true, true, false, false, false},    {54, false, true, true, false, false, false},
        {55, false, false, false, true, false, true},    {75, false, false, false, true, false, true},
        {76, false, false, false, false, true, true},    {202, false, false, false, false, true, true},
        // One past the table: no element, though still "above 54".
        {203, false, false, false, false, false, true},  {0xFFFFFFFF, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElemType_IsBitContact(c.id), c.bitContact) << c.id;
        EXPECT_EQ(ElemType_IsCmpContact(c.id), c.cmpContact) << c.id;
        EXPECT_EQ(ElemType_IsContact(c.id), c.contact) << c.id;
        EXPECT_EQ(ElemType_IsCoil(c.id), c.coil) << c.id;
        EXPECT_EQ(ElemType_IsBox(c.id), c.box) << c.id;
        EXPECT_EQ(ElemType_IsOutput(c.id), c.output) << c.id;
    }
    // The two predicates overlap in BODY only: FREE belongs to the first and PIN to the second, so
    // one cannot replace the other.
    EXPECT_TRUE(ElemType_IsFreeOrBody(ElemId::FREE));
    EXPECT_TRUE(ElemType_IsFreeOrBody(ElemId::BODY));
    EXPECT_FALSE(ElemType_IsFreeOrBody(ElemId::HLINE));
    EXPECT_FALSE(ElemType_IsFreeOrBody(ElemId::PIN));
    EXPECT_TRUE(IsBoxCellType(ElemId::PIN));
    EXPECT_TRUE(IsBoxCellType(ElemId::BODY));
    EXPECT_FALSE(IsBoxCellType(ElemId::FREE));
}

TEST(LadderTables, NameLookupsAreExactCase)
{
    // The count is read after the build, which must leave the table at 203 entries.
    ElemType_BuildNameHash();
    EXPECT_EQ(ElemType_Count(), 203);
    // An unknown name gives 0, not -1 as in the opcode tables. Zero is also the index of the first
    // table entry, so the result alone does not tell the two apart. "sysWR" fails by its case
    // only.
    const std::pair<const char*, int> elements[] = {
        {"||", 20}, {"SYSWR", 202}, {"|=S|", 53}, {"sysWR", 0}, {"", 0}, {"XYZ", 0}, {"RUNLABLE", 17},
    };
    for (const auto& [name, id] : elements)
        EXPECT_EQ(ElemType_FromName(name), id) << name;
    EXPECT_EQ(ElemType_FromName(wxString("CALL")), ElemId::CALL);
    // The three bytes form one character outside ASCII. It must make the look-up fail; if it were
    // dropped on conversion, the rest would match CALL.
    EXPECT_EQ(ElemType_FromName(wxString::FromUTF8("CALL\xE4\xB8\xAD")), 0);
    EXPECT_STREQ(ElemType_NameOf(-1), "");
    EXPECT_STREQ(ElemType_NameOf(203), "");

    // The ids other code keeps as named constants.
    const std::pair<const char*, int> named[] = {
        {"FREE", ElemId::FREE}, {"HLINE", ElemId::HLINE}, {"PIN", ElemId::PIN},     {"BODY", ElemId::BODY},
        {"ANDB", ElemId::ANDB}, {"ORB", ElemId::ORB},     {"MPS", ElemId::MPS},     {"MPR", ElemId::MPR},
        {"MPP", ElemId::MPP},   {"NOP", ElemId::NOP},     {"OUT", ElemId::OUT},     {"SC", ElemId::SC},
        {"SCRE", ElemId::SCRE}, {"LSCR", ElemId::LSCR},   {"MCS", ElemId::MCS},     {"MCR", ElemId::MCR},
        {"CALL", ElemId::CALL}, {"CTUD", ElemId::CTUD},   {"SR", ElemId::SR},       {"|NOT|", ElemId::NOT},
        {"FOR", ElemId::FOR},   {"NEXT", ElemId::NEXT},   {"LBL", ElemId::LBL},     {"JMP", ElemId::JMP},
    };
    for (const auto& [name, id] : named)
        EXPECT_EQ(ElemType_FromName(name), id) << name;

    // Fills the area tables before the first look-up by name.
    InitPlcHashTables();
    // Whole names are matched, so "C" and "Ccur" are separate areas, 8 and 24. Case counts here
    // too: "Tcur" gives 23 and "tcur" gives 0, the result for an unknown area.
    EXPECT_EQ(plc_AreaIdByName("MB"), 11);
    EXPECT_EQ(plc_AreaIdByName("VB"), 14);
    EXPECT_EQ(plc_AreaIdByName("Ccur"), 24);
    EXPECT_EQ(plc_AreaIdByName("C"), 8);
    EXPECT_EQ(plc_AreaIdByName("Tcur"), 23);
    EXPECT_EQ(plc_AreaIdByName("tcur"), 0);
    EXPECT_EQ(plc_AreaIdByName("CONSTREAL"), 52);

    // The position in this array is the expected id, so the order matters.
    const char* mcu[] = {"mcu_51_1dptr", "mcu_51_2dptr", "mcu_stm32", "mcu_Normal", "mcu_c"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(McuKind_IdOf(mcu[i]), i);
        EXPECT_STREQ(McuKind_Name(i), mcu[i]);
    }
    // A mistyped kind is no kind (and so selects no code generator).
    EXPECT_EQ(McuKind_IdOf("mcu_normal"), -1);
    EXPECT_EQ(McuKind_IdOf(""), -1);
}

TEST(LadderTables, OperandTypeClasses)
{
    // Starts one below the first type and ends past OperandType_None(), which is 53, so the values
    // around the table are shown to belong to no class. Pointers (36 to 38) and addresses (39 to
    // 48) together make up the indirect types, while local types lie inside other classes: 5 is
    // also a bit.
    for (int t = -1; t <= 54; ++t) {
        EXPECT_EQ(OperandType_IsBit(t), t >= 0 && t <= 8) << t;
        EXPECT_EQ(OperandType_IsConst(t), t >= 49 && t <= 52) << t;
        EXPECT_EQ(OperandType_IsPointer(t), t >= 36 && t <= 38) << t;
        EXPECT_EQ(OperandType_IsAddressOf(t), t >= 39 && t <= 48) << t;
        EXPECT_EQ(OperandType_IsIndirect(t), t >= 36 && t <= 48) << t;
        EXPECT_EQ(OperandType_IsLocal(t), t == 5 || t == 15 || t == 22 || t == 33) << t;
    }
    // Pairs of type and size in bytes, taken around the points where the size changes. Bits have
    // size 0, and the size does not rise steadily: type 45 takes 4 bytes, 46 takes 1 and 49 takes
    // 4 again.
    const std::pair<int, int> sizes[] = {{0, 0},  {8, 0},  {9, 1},  {15, 1}, {16, 2}, {26, 2}, {27, 4},
                                         {35, 4}, {38, 4}, {45, 4}, {46, 1}, {48, 1}, {49, 4}, {52, 4}};
    for (const auto& [type, size] : sizes)
        EXPECT_EQ(OperandType_Size(type), size) << type;
    // The end marker is one past the last real type, 52, so it can close a type list without
    // hiding an entry.
    EXPECT_EQ(OperandType_None(), 53);
    EXPECT_STREQ(OperandType_Name(53), "");
}

TEST(LadderTables, KindListsAndPlaceholders)
{
    // TAB_TIMINDEX holds T alone; TAB_STRING_TO_INDEX every address form and no constant.
    const int8_t* timer = OperandKind_Types(OperandKind::TAB_TIMINDEX);
    EXPECT_EQ(timer[0], OperandType::T);
    EXPECT_EQ(timer[1], OperandType_None());
    int count = 0;
    for (const int8_t* t = OperandKind_Types(OperandKind::TAB_STRING_TO_INDEX); *t != 53; ++t, ++count)
        EXPECT_FALSE(OperandType_IsConst(*t));
    EXPECT_EQ(count, 44);
    // No kind lists &SMB, &AIW or &AQW.
    for (int k = 0; k < OperandKind_Count; ++k)
        for (int t : {46, 47, 48})
            EXPECT_FALSE(OperandKind_HasType(OperandKind_Types(k), t)) << k;
    // A null list holds nothing, not even type 0. This matters because OperandKind_Types returns
    // null for a kind outside 0 to 29, and that result can be passed straight on.
    EXPECT_FALSE(OperandKind_HasType(nullptr, 0));
    EXPECT_EQ(OperandKind_Types(30), nullptr);
    EXPECT_EQ(OperandKind_DataType(30), -1);
    // A slot is a position in the kind's type list. The timer list has one entry, so slot 1 is
    // already its end marker.
    EXPECT_TRUE(OperandKind_HasSlot(timer, 0));
    EXPECT_FALSE(OperandKind_HasSlot(timer, 1));

    struct Case {
        int kind, slot;
        const char* text;
        bool ok;
        int type;
    };
    // The slot picks the type, and the placeholder is an operand text of that type: slot 0 of
    // TAB_BYTEINPUT gives VB0, slot 1 gives IB0. The last two rows go past the list and past the
    // kinds; there the text becomes question marks and the type is left alone.
    const Case cases[] = {
        {OperandKind::TAB_BOOLINPUT, 0, "M0.0", true, OperandType::M},
        {OperandKind::TAB_BYTEINPUT, 0, "VB0", true, OperandType::VB},
        {OperandKind::TAB_INTINPUT, 0, "VW0", true, OperandType::VW},
        {OperandKind::TAB_REALINPUT, 0, "VD0", true, OperandType::VD},
        {OperandKind::TAB_STATE_CONTROL, 0, "S0.0", true, OperandType::S},
        {OperandKind::TAB_CNTINDEX, 0, "C0", true, OperandType::C},
        {OperandKind::TAB_TIMINDEX, 0, "T0", true, OperandType::T},
        {OperandKind::TAB_QPLUS, 0, "Q0.0", true, OperandType::Q},
        {OperandKind::TAB_Status, 0, "I0.0", true, OperandType::I},
        {OperandKind::TAB_U8_CONST, 0, "0", true, OperandType::CONST8},
        {OperandKind::TAB_U16_CONST, 0, "0", true, OperandType::CONST16},
        {OperandKind::TAB_U32_CONST, 0, "0", true, OperandType::CONST32},
        {OperandKind::TAB_BYTEINPUT, 1, "IB0", true, OperandType::IB},
        {OperandKind::TAB_BOOLINPUT, 9, "?.??", false, -7},
        {30, 0, "?????", false, -7},
    };
    for (const Case& c : cases) {
        wxString text = "x";
        // No type has the value -7, so finding it afterwards proves that a failed call did not
        // write the type.
        int type = -7;
        EXPECT_EQ(OperandKind_Placeholder(text, c.kind, c.slot, type), c.ok) << c.kind;
        EXPECT_EQ(text, c.text) << c.kind;
        EXPECT_EQ(type, c.type) << c.kind;
    }
}

TEST(LadderTables, RangeTexts)
{
    // The position is the data type. For signed types the hex range is written as bit patterns
    // from lowest to highest value, which is why it seems to run backwards: 80 is -128 and 7F is
    // 127.
    const char* expected[] = {
        "DEC:0~1\nHEX:0~1",
        "DEC:0~255\nHEX:00~FF",
        "DEC:-128~127\nHEX:80~7F",
        "DEC:0~65535\nHEX:00~FFFF",
        "DEC:-32768~32767\nHEX:8000~7FFF",
        "DEC:0~4294967295\nHEX:00~FFFFFFFF",
        "DEC:-2147483648~2147483647\nHEX:80000000~7FFFFFFF",
        "(Positive Range)+1.175495E-38 to +3.402823E+38\n(Negative Range)-1.175495E-38 to -3.402823E+38",
    };
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(DataType_RangeText(d), expected[d]) << d;
    EXPECT_EQ(DataType_RangeText(8), "");
    EXPECT_EQ(DataType_RangeText(-1), "");
}

TEST(LadderTables, DescriptionsAndGroups)
{
    // FromUTF8 keeps the expected text independent of the locale, which a plain conversion of
    // these bytes would not.
    EXPECT_EQ(ElemType_GetDescription(20), wxString::FromUTF8("-| |- 常开触点"));
    EXPECT_EQ(ElemType_GetDescription(55), wxString::FromUTF8("-( OUT ) 输出线圈"));
    EXPECT_EQ(ElemType_GetDescription(76), wxString::FromUTF8("-[ SR ] SR触发器"));
    // Ids on either side of the descriptors have an empty description.
    EXPECT_EQ(ElemType_GetDescription(19), "");
    EXPECT_EQ(ElemType_GetDescription(203), "");

    int count = 0;
    const uint32_t* codes = ElemClass_Codes(&count);
    EXPECT_EQ(count, 21);
    // Every instruction's class is one of the named groups.
    for (int id = ElemType_First; id < ElemType_End; ++id)
        EXPECT_STRNE(ElemClass_Name(ElemDesc_GetClass(id)), "") << id;
    // An unknown class gives an empty name, as 0x300 shows below, so the non-empty names in the
    // loop above do prove membership.
    EXPECT_STREQ(ElemClass_Name(codes[0]), "ContactsBit");
    EXPECT_STREQ(ElemClass_Name(0x20C), "BoxsMove");
    EXPECT_STREQ(ElemClass_Name(0x212), "BoxsOther");
    EXPECT_STREQ(ElemClass_Name(0x211), "BoxsTimers");
    EXPECT_STREQ(ElemClass_Name(0x300), "");
}

TEST(LadderTables, OpcodeLookups)
{
    IlOp_BuildNameHash();
    // Here the id is the position in the table and -1 means unknown, since 0 is taken by END. A
    // section form such as OUT_MCS is found only in the variant table. Both look-up functions must
    // agree on each row.
    const std::pair<const char*, int> opcodes[] = {
        {"END", 0}, {"LD", 1}, {"SYSWR", 189}, {"SYSRD", 188}, {"NEX", 126},
        {"OUT_MCS", -1}, {"ld", -1}, {"", -1}, {"MOV_B", -1},
    };
    for (const auto& [name, id] : opcodes) {
        EXPECT_EQ(IlOp_OpcodeOf(name), id) << name;
        EXPECT_EQ(IlOp_IdOf(name), id) << name;
    }
    // The same opcode has different numbers in the two tables, because the section forms take up
    // places between: SYSWR is 189 as an opcode and 461 as a variant. The two kinds of index must
    // not be mixed.
    const std::pair<const char*, int> variants[] = {
        {"END", 0},       {"LD", 1},         {"OUT", 7},      {"OUT_MCS", 8}, {"MCS_MCS", 14},
        {"MOVB_MCS", 45}, {"MOVB", 47},      {"NEX", 310},    {"SYSWR", 461}, {"XYZ", -1},
        {"end", -1},
    };
    for (const auto& [name, id] : variants) {
        EXPECT_EQ(IlOp_VariantOf(name), id) << name;
        EXPECT_EQ(IlOpEx_IdOf(name), id) << name;
    }

    // The shared look-up rule: position 0 belongs to "END" alone.
    const IlNameMap api = {{"LD", 0}, {"END", 3}, {"OUT", 4}};
    EXPECT_EQ(NameIndex_Lookup("LD", api), -1);
    EXPECT_EQ(NameIndex_Lookup("END", api), -1);
    EXPECT_EQ(NameIndex_Lookup("OUT", api), 4);
    EXPECT_EQ(NameIndex_Lookup("AND", api), -1);
    EXPECT_EQ(NameIndex_Lookup("END", IlNameMap{{"END", 0}}), 0);
}

TEST(LadderTables, ContactMnemonics)
{
    // Contact 26 has a real mnemonic only in its AND form. Its other two forms give an "_Err" text
    // and not an empty one, so testing for empty does not detect them.
    EXPECT_STREQ(IlName_AndForm(26), "EU");
    EXPECT_STREQ(IlName_LdForm(26), "LD_EU_Err");
    EXPECT_STREQ(IlName_OrForm(26), "OR_EU_Err");
    EXPECT_STREQ(IlName_LdForm(35), "LDI=");
    EXPECT_STREQ(IlName_OrForm(52), "ORR<");
    // The string compares have no mnemonics.
    EXPECT_STREQ(IlName_LdForm(53), "");
    // An id below the contacts gives an empty text, never a null pointer, so the result can be
    // compared directly.
    EXPECT_STREQ(IlName_AndForm(19), "");
}
