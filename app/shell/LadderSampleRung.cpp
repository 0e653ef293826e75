/*
 * Supplies the fixed six-element rung of the display options' preview, along with the list texts
 * of its pages. The calls have an order: LadderSampleRung_Build resets the records,
 * LadderSampleRung_SetWidths fills in the widths, and LadderSampleRung_Place adds those widths up
 * into positions. After that, ToCell turns a record into what the drawing code takes.
 */
#include "app/shell/LadderSampleRung.h"

#include "ladder/model/codes/ElemTypes.h"

namespace {

constexpr int kLeftMargin = 10;
constexpr int kTop = 5;

// Operand and symbol slots a row leaves out are null, and Texts skips them: {"M10.0"} becomes a
// list of one.
struct SampleSpec {
    const char* type;
    const char* operands[2];
    const char* symbols[2];
    int wireFlags;
    int kind;
};

constexpr int kDownAboveRight = CellWire::Down | CellWire::FromAbove | CellWire::StubRight;
constexpr int kThrough = CellWire::StubRight | CellWire::StubLeft;

// The order matters: records 0 to 2 form the first row and 3 to 5 the second, and
// LadderSampleRung_RecordOfKind names records by these positions.
const SampleSpec kSamples[kSampleRungSize] = {
    {"|=W|", {"VW1000", "VW1001"}, {"Symbol1", "Symbol2"}, kDownAboveRight, LADDER_WIDTH_CompContact},
    {"HLINE", {}, {}, kThrough, LADDER_WIDTH_Contact},
    {"OUT", {"M10.0"}, {"报警输出"}, kThrough, LADDER_WIDTH_Coil},
    {"||", {"M0.0"}, {"传输数据"}, kDownAboveRight, LADDER_WIDTH_Contact},
    {"|NOT|", {}, {}, kThrough, LADDER_WIDTH_Contact},
    {"MOV_W", {"VW100", "VW102"}, {"Symbol3", "Symbol4"}, kThrough, LADDER_WIDTH_Box},
};

// Indexed by colour id, so the order must follow the enumeration. An id added there without a text
// here would leave a null entry.
const char* const kColourTexts[COLOR_ID_Count] = {
    "Default Text 默认文本",
    "Comment 注释",
    "Instruction Text 指令",
    "Symbols 符号",
    "Adress 地址",
    "ConstData 常数",
    "Error 错误",
    "Block块 (Cross Reference)",
    "Location位于 (Cross Reference)",
    "Context索引 (Cross Reference)",
    "Value(Debug) 监控值",
    "Flow(Debug) 电流",
    "OnText(Debug) On触点文字",
};

const char* const kKindTexts[LADDER_WIDTH_Count] = {"Contact触点", "Comp Contact比较触点", "Coil线圈",
                                                      "box功能块"};
const char* const kAddressModeTexts[2] = {"Adress仅地址", "Adress+Symbol符号+地址"};

wxArrayString Texts(const char* const (&list)[2])
{
    wxArrayString out;
    for (const char* text : list)
        if (text)
            out.Add(wxString::FromUTF8(text));
    return out;
}

} // namespace

LadderCellDraw ElementDrawRecord::ToCell() const
{
    LadderCellDraw cell;
    cell.x = x;
    cell.y = y;
    cell.w = width;
    cell.yOffset = symbolRowHeight;
    // Only the body height goes into the cell; the symbol row travels separately as yOffset, so
    // r.height must not be used here.
    cell.h = baseHeight;
    cell.showSymbols = showSymbol;
    cell.type = type;
    cell.params = operands;
    cell.symbols = symbols;
    cell.values = texts;
    cell.wireFlags = wireFlags;
    return cell;
}

SampleRung& LadderSampleRung()
{
    static SampleRung rung;
    return rung;
}

void LadderSampleRung_Build(SampleRung& rung, int baseHeight)
{
    for (int i = 0; i < kSampleRungSize; ++i) {
        const SampleSpec& spec = kSamples[i];
        ElementDrawRecord& r = rung[static_cast<size_t>(i)];
        // Clears positions and widths too, so the widths must be set and the rung placed again
        // after each build.
        r = ElementDrawRecord();
        r.type = ElemType_FromName(spec.type);
        r.operands = Texts(spec.operands);
        r.symbols = Texts(spec.symbols);
        r.wireFlags = spec.wireFlags;
        r.baseHeight = baseHeight;
        r.height = baseHeight;
    }
}

int LadderSampleRung_KindOf(int record)
{
    // An index outside the rung falls back to the contact kind, which keeps the lookup in the
    // widths array within bounds.
    return record >= 0 && record < kSampleRungSize ? kSamples[record].kind : LADDER_WIDTH_Contact;
}

int LadderSampleRung_RecordOfKind(int kind)
{
    switch (kind) {
    case LADDER_WIDTH_CompContact:
        return 0;
    case LADDER_WIDTH_Coil:
        return 2;
    case LADDER_WIDTH_Box:
        return 5;
    default:
        // Records 1, 3 and 4 share the contact width; the contact itself is record 3, which also
        // serves unknown kinds.
        return 3;
    }
}

void LadderSampleRung_SetWidths(SampleRung& rung, const int widths[LADDER_WIDTH_Count], double scale)
{
    // A width of 75 at scale 1.5 gives 112.5 and is stored as 112.
    for (int i = 0; i < kSampleRungSize; ++i)
        rung[static_cast<size_t>(i)].width = static_cast<int>(widths[LadderSampleRung_KindOf(i)] * scale);
}

int LadderSampleRung_Place(SampleRung& rung, bool showSymbol, double scale)
{
    const int symbolRow = showSymbol ? static_cast<int>(16 * scale) : 0;
    for (int row = 0; row < 2; ++row) {
        int x = kLeftMargin;
        // Widths 60, 40 and 50 put the three records at x = 10, 70 and 110.
        for (int i = 3 * row; i < 3 * row + 3; ++i) {
            ElementDrawRecord& r = rung[static_cast<size_t>(i)];
            r.x = x;
            x += r.width;
        }
    }
    for (ElementDrawRecord& r : rung) {
        r.showSymbol = showSymbol;
        r.symbolRowHeight = symbolRow;
        r.height = r.baseHeight + symbolRow;
        r.y = kTop;
    }
    // Needs the heights set in the loop above, and must follow it because that loop puts every
    // record at kTop. With base height 40, scale 1.5 and symbols shown, the height is 40 + 24 = 64
    // and the second row starts at 5 + 64 - 9 = 60.
    const int secondRow = static_cast<int>(kTop + rung[0].height - 6.0 * scale);
    for (int i = 3; i < kSampleRungSize; ++i)
        rung[static_cast<size_t>(i)].y = secondRow;
    return symbolRow;
}

wxString LadderColourCategory_Text(int id)
{
    return id >= 0 && id < COLOR_ID_Count ? wxString::FromUTF8(kColourTexts[id]) : wxString();
}

wxString LadderElementKind_Text(int kind)
{
    return kind >= 0 && kind < LADDER_WIDTH_Count ? wxString::FromUTF8(kKindTexts[kind]) : wxString();
}

wxString LadderAddressMode_Text(int index)
{
    return index == 0 || index == 1 ? wxString::FromUTF8(kAddressModeTexts[index]) : wxString();
}
