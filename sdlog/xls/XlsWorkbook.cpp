/*
 * Builds a binary Excel workbook in memory and writes it in one go. Sheets turn each accepted cell
 * into a finished record at once and track the range in use, while texts go into a table shared by
 * the whole workbook. Dump then puts the globals and the sheets into one stream, fills in where
 * each sheet starts and wraps the result in a compound file. The first failure is remembered and
 * makes Dump return before it writes. Dump also empties the sheets' cell buffers, so a workbook is
 * meant for one successful Dump.
 */
#include "sdlog/xls/XlsWorkbook.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <wx/intl.h>

#include "sdlog/xls/CompoundFile.h"
#include "support/file/SafeFile.h"

namespace {

// Record types.
enum : uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kInterfaceHdr = 0x00E1,
    kMms = 0x00C1,
    kInterfaceEnd = 0x00E2,
    kWriteAccess = 0x005C,
    kCodePage = 0x0042,
    kDsf = 0x0161,
    kTabId = 0x013D,
    kWindowProtect = 0x0019,
    kProtect = 0x0012,
    kPassword = 0x0013,
    kProt4Rev = 0x01AF,
    kProt4RevPass = 0x01BC,
    kBackup = 0x0040,
    kHideObj = 0x008D,
    kWindow1 = 0x003D,
    kDateMode = 0x0022,
    kPrecision = 0x000E,
    kRefreshAll = 0x01B7,
    kBookBool = 0x00DA,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kUsesElfs = 0x0160,
    kBoundSheet = 0x0085,
    kCountry = 0x008C,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kDimensions = 0x0200,
    kWindow2 = 0x023E,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kRk = 0x027E,
};

// The most data one record may carry; the shared strings go on in further records beyond it.
constexpr size_t kMaxRecordData = 8224;
constexpr uint16_t kCellXf = 15;  // the default cell format
constexpr uint64_t kMaxFileSize = uint64_t(1) << 31;

// Collects little-endian fields, and each call returns the object so that calls can be chained.
// Values too wide for a field lose their high bits silently, so ranges must be checked before.
class Bytes
{
public:
    std::string s;
    Bytes& u8(unsigned v) { s.push_back(char(v & 0xFF)); return *this; }
    Bytes& u16(unsigned v) { u8(v); return u8(v >> 8); }
    Bytes& u32(uint32_t v) { u16(v & 0xFFFF); return u16(v >> 16); }
    Bytes& f64(double d)
    {
        uint64_t b;
        std::memcpy(&b, &d, 8);
        u32(uint32_t(b));
        return u32(uint32_t(b >> 32));
    }
    Bytes& raw(const std::string& r) { s += r; return *this; }
};

// Writes a 4-byte header, type and length, and then the data. The length has 16 bits and is not
// checked here.
void Record(std::string& out, uint16_t type, const std::string& data = std::string())
{
    Bytes h;
    h.u16(type).u16(static_cast<unsigned>(data.size()));
    out += h.s;
    out += data;
}

std::u16string ToUtf16(const wxString& text)
{
    std::u16string u;
    u.reserve(text.length());
    for (wxUniChar ch : text) {
        const uint32_t c = ch.GetValue();
        // Characters above U+FFFF become two units: U+1F600 gives D83D DE00. Such a character
        // therefore counts twice towards the length limits.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            u.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            u.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            u.push_back(char16_t(c > 0x10FFFF ? 0xFFFD : c));
        }
    }
    return u;
}

// Decides the storage of a whole string: one byte per unit if none exceeds 0xFF, else two bytes
// for every unit.
bool HasHighBytes(const std::u16string& u)
{
    for (char16_t c : u)
        if (c > 0xFF)
            return true;
    return false;
}

// A ShortXLUnicodeString (sheet and font names): 8-bit count, flags, characters.
std::string ShortString(const std::u16string& u)
{
    Bytes b;
    const bool high = HasHighBytes(u);
    // The count has one byte, so the text must stay under 256 units.
    b.u8(static_cast<unsigned>(u.size())).u8(high ? 1 : 0);
    for (char16_t c : u)
        high ? b.u16(c) : b.u8(c);
    return b.s;
}

std::string Bof(unsigned kind)
{
    // The kind tells the two sorts of substream apart: Globals passes 0x0005, Dump passes 0x0010
    // for each sheet.
    Bytes b;
    b.u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x00000006);
    return b.s;
}

std::string Font()
{
    Bytes b;
    b.u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0).raw(ShortString(u"Arial"));
    return b.s;
}

std::string Xf(unsigned font, bool style, unsigned usedAttributes)
{
    Bytes b;
    b.u16(font).u16(0).u16(style ? 0xFFF5 : 0x0001).u8(0x20).u8(0).u8(0).u8(usedAttributes);
    b.u32(0).u32(0).u16(0x20C0);
    return b.s;
}

// RK form of a number when it holds the value exactly.
bool RkValue(double v, uint32_t& rk)
{
    // Whole numbers of 30 bits are shifted left by two with bit 1 set as the integer mark: 5
    // becomes 22. Negative zero is kept out because an integer would lose its sign; the test below
    // takes it.
    if (v == std::floor(v) && v >= -536870912.0 && v <= 536870911.0 && !(v == 0 && std::signbit(v))) {
        rk = (static_cast<uint32_t>(static_cast<int32_t>(v)) << 2) | 2;
        return true;
    }
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    // Otherwise only the top 30 bits of the double are kept, so the lower 34 must be zero. 0.5
    // passes as 0x3FE00000, while 0.1 does not and needs a full number record.
    if ((bits & 0x3FFFFFFFFull) != 0)
        return false;
    rk = static_cast<uint32_t>(bits >> 32);
    return true;
}

} // namespace

// ----------------------------------------------------------------------------

bool XlsSheet::Place(int row, int col)
{
    // The limits are tested before the range is touched, so a refused cell does not widen it.
    // Messages count rows and columns from 1.
    if (col < 0 || col >= Xls_MaxColumns) {
        m_book->Fail(Xls_TooManyColumns, wxString::Format(_("sheet \"%s\", column %d"), m_name, col + 1));
        return false;
    }
    if (row < 0 || row >= Xls_MaxRows) {
        m_book->Fail(Xls_TooManyRows, wxString::Format(_("sheet \"%s\", row %d"), m_name, row + 1));
        return false;
    }
    // A negative first row or column means that no cell has been placed yet; Dump relies on this
    // to recognise an empty sheet.
    if (m_firstRow < 0 || row < m_firstRow)
        m_firstRow = row;
    if (row > m_lastRow)
        m_lastRow = row;
    if (m_firstCol < 0 || col < m_firstCol)
        m_firstCol = col;
    if (col > m_lastCol)
        m_lastCol = col;
    return true;
}

void XlsSheet::Cell(uint16_t type, int row, int col, const void* payload, size_t size)
{
    Bytes b;
    // Row, column and format take 6 bytes ahead of the payload, so a text cell with its 4-byte
    // index has length 10. Place must have accepted the position first, as both numbers are cut to
    // 16 bits.
    b.u16(type).u16(static_cast<unsigned>(6 + size)).u16(row).u16(col).u16(kCellXf);
    m_cells += b.s;
    m_cells.append(static_cast<const char*>(payload), size);
}

bool XlsSheet::Label(int row, int col, const char* utf8)
{
    // A null pointer gives an empty text cell.
    return Label(row, col, wxString::FromUTF8(utf8 ? utf8 : ""));
}

bool XlsSheet::Label(int row, int col, const wxString& text)
{
    std::u16string u = ToUtf16(text);
    if (u.size() > size_t(Xls_MaxTextChars)) {
        m_book->Fail(Xls_TextTooLong, wxString::Format(_("sheet \"%s\", row %d, column %d: %zu characters"),
                                                       m_name, row + 1, col + 1, u.size()));
        return false;
    }
    if (!Place(row, col))
        return false;
    Bytes b;
    // Asked for only after the length and the position are accepted, so a refused cell leaves no
    // unused string and no extra reference behind.
    b.u32(m_book->SharedString(u));
    Cell(kLabelSst, row, col, b.s.data(), b.s.size());
    return true;
}

bool XlsSheet::Number(int row, int col, double value)
{
    if (!Place(row, col))
        return false;
    Bytes b;
    uint32_t rk;
    // The short form takes 4 bytes instead of 8 and is used whenever it loses nothing.
    if (RkValue(value, rk)) {
        b.u32(rk);
        Cell(kRk, row, col, b.s.data(), b.s.size());
    } else {
        b.f64(value);
        Cell(kNumber, row, col, b.s.data(), b.s.size());
    }
    return true;
}

bool XlsSheet::Number(int row, int col, int32_t value)
{
    return Number(row, col, static_cast<double>(value));
}

bool XlsSheet::Number(int row, int col, uint32_t value)
{
    // A double holds every 32-bit integer exactly. Large ones such as 4294967295 miss the short
    // form and are stored in full.
    return Number(row, col, static_cast<double>(value));
}

// ----------------------------------------------------------------------------

XlsWorkbook::XlsWorkbook() = default;
XlsWorkbook::~XlsWorkbook() = default;

XlsSheet* XlsWorkbook::AddSheet(const wxString& name)
{
    if (ToUtf16(name).size() > size_t(Xls_MaxSheetNameChars))
        Fail(Xls_SheetNameTooLong, wxString::Format(_("\"%s\""), name));
    // The sheet is added even when its name is too long, so the caller gets a usable pointer and
    // learns of the failure from Dump. The workbook owns the sheet, and adding more sheets does
    // not move it.
    m_sheets.emplace_back(new XlsSheet(this, name));
    return m_sheets.back().get();
}

void XlsWorkbook::Fail(int code, const wxString& detail)
{
    if (m_error != Xls_Ok)
        return;
    m_error = code;
    m_errorText = ResultText(code) + ": " + detail;
}

wxString XlsWorkbook::ResultText(int code)
{
    switch (code) {
    case Xls_Ok:
        return wxString();
    case Xls_TooManyColumns:
        return _("a sheet holds at most 256 columns");
    case Xls_TooManyRows:
        return _("a sheet holds at most 65536 rows");
    case Xls_TextTooLong:
        return _("a cell holds at most 32767 characters");
    case Xls_SheetNameTooLong:
        return _("a sheet name has at most 31 characters");
    case Xls_FileTooLarge:
        return _("a workbook file stays under 2 GiB");
    case Xls_WriteFailed:
        return _("the file could not be written");
    default:
        return _("unknown error");
    }
}

uint32_t XlsWorkbook::SharedString(const std::u16string& text)
{
    // Counts uses, not strings: a text in three cells adds 3 here and one entry to m_strings.
    // Cells store the position in that list, so its order must not change.
    ++m_stringRefs;
    auto it = m_stringIndex.find(text);
    if (it != m_stringIndex.end())
        return it->second;
    const uint32_t index = static_cast<uint32_t>(m_strings.size());
    m_strings.push_back(text);
    m_stringIndex.emplace(text, index);
    return index;
}

std::string XlsWorkbook::Globals(const std::vector<uint32_t>& sheetOffsets, std::vector<size_t>& offsetAt) const
{
    // The sheet offsets passed in may be placeholders. They have a fixed width, so Dump can
    // overwrite them later at the positions in offsetAt without moving anything.
    std::string g;
    Record(g, kBof, Bof(0x0005));
    Record(g, kInterfaceHdr, Bytes().u16(1200).s);
    Record(g, kMms, Bytes().u16(0).s);
    Record(g, kInterfaceEnd);
    {
        Bytes w;
        const char user[] = "KavelStudio";
        w.u16(sizeof user - 1).u8(0);
        for (const char* p = user; *p; ++p)
            w.u8(*p);
        // The field has a fixed size of 112 bytes and is filled up with blanks.
        w.s.resize(112, ' ');
        Record(g, kWriteAccess, w.s);
    }
    Record(g, kCodePage, Bytes().u16(1200).s);
    Record(g, kDsf, Bytes().u16(0).s);
    {
        Bytes t;
        for (size_t i = 0; i < m_sheets.size(); ++i)
            t.u16(static_cast<unsigned>(i + 1));
        Record(g, kTabId, t.s);
    }
    Record(g, kWindowProtect, Bytes().u16(0).s);
    Record(g, kProtect, Bytes().u16(0).s);
    Record(g, kPassword, Bytes().u16(0).s);
    Record(g, kProt4Rev, Bytes().u16(0).s);
    Record(g, kProt4RevPass, Bytes().u16(0).s);
    Record(g, kBackup, Bytes().u16(0).s);
    Record(g, kHideObj, Bytes().u16(0).s);
    Record(g, kWindow1, Bytes().u16(0x0168).u16(0x010E).u16(0x3A5C).u16(0x23BE).u16(0x0038)
                            .u16(0).u16(0).u16(1).u16(0x0258).s);
    Record(g, kDateMode, Bytes().u16(0).s);
    Record(g, kPrecision, Bytes().u16(1).s);
    Record(g, kRefreshAll, Bytes().u16(0).s);
    Record(g, kBookBool, Bytes().u16(0).s);
    // Five fonts: indexes 0 to 3 and 5 (there is no font 4).
    for (int i = 0; i < 5; ++i)
        Record(g, kFont, Font());
    // Fifteen style formats, then the default cell format.
    Record(g, kXf, Xf(0, true, 0x00));
    // Formats 1 and 2 use font 1, formats 3 and 4 use font 2, and the rest use font 0.
    for (int i = 1; i < 15; ++i)
        Record(g, kXf, Xf(i < 3 ? 1 : i < 5 ? 2 : 0, true, 0xF4));
    // This is the sixteenth format, index 15, which kCellXf names in every cell. A format added
    // before it would shift that index.
    Record(g, kXf, Xf(0, false, 0x00));
    Record(g, kStyle, Bytes().u16(0x8000).u8(0).u8(0xFF).s);  // "Normal"
    Record(g, kUsesElfs, Bytes().u16(1).s);
    offsetAt.clear();
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        // The 4 skips the header of the record about to be written; the offset is its first field.
        offsetAt.push_back(g.size() + 4);
        Bytes b;
        b.u32(sheetOffsets[i]).u8(0).u8(0).raw(ShortString(ToUtf16(m_sheets[i]->m_name)));
        Record(g, kBoundSheet, b.s);
    }
    Record(g, kCountry, Bytes().u16(1).u16(1).s);

    // The shared strings, continued in CONTINUE records; a string's header is never
    // split, its characters may be (the continuation repeats the flags byte).
    const uint32_t unique = static_cast<uint32_t>(m_strings.size());
    // Keeps the index to at most 128 buckets, so that it fits in one record. 10000 strings give 79
    // a bucket and 127 buckets.
    const uint32_t perBucket = std::max<uint32_t>(8, unique / 128 + 1);
    Bytes ext;
    ext.u16(perBucket);
    size_t recStart = g.size();
    Record(g, kSst, Bytes().u32(m_stringRefs).u32(unique).s);
    auto used = [&] { return g.size() - recStart - 4; };
    // The length is not known when the record is begun, so it is written into the header once the
    // record is full or the strings end.
    auto close = [&] {
        const size_t len = g.size() - recStart - 4;
        g[recStart + 2] = char(len & 0xFF);
        g[recStart + 3] = char(len >> 8);
    };
    auto open = [&] {
        close();
        recStart = g.size();
        Record(g, kContinue);
    };
    for (uint32_t k = 0; k < unique; ++k) {
        const std::u16string& u = m_strings[k];
        const bool high = HasHighBytes(u);
        const size_t width = high ? 2 : 1;
        // The 3-byte string header and at least one character must still fit, or a new record is
        // begun. An empty string needs only the header.
        if (used() + 3 + (u.empty() ? 0 : width) > kMaxRecordData)
            open();
        // Taken after a possible new record, so that both positions, in the stream and within the
        // current record, point at the string itself. The first holds because the globals open the
        // stream.
        if (k % perBucket == 0)
            ext.u32(static_cast<uint32_t>(g.size())).u16(static_cast<unsigned>(g.size() - recStart)).u16(0);
        Bytes h;
        h.u16(static_cast<unsigned>(u.size())).u8(high ? 1 : 0);
        g += h.s;
        size_t at = 0;
        while (at < u.size()) {
            // Counts whole characters that still fit: with 8220 bytes used, 4 remain, enough for
            // two wide characters or four narrow ones.
            size_t n = std::min(u.size() - at, (kMaxRecordData - used()) / width);
            // A surrogate pair stays in one record.
            if (n > 1 && at + n < u.size() && u[at + n - 1] >= 0xD800 && u[at + n - 1] < 0xDC00)
                --n;
            Bytes c;
            for (size_t i = at; i < at + n; ++i)
                high ? c.u16(u[i]) : c.u8(u[i]);
            g += c.s;
            at += n;
            if (at < u.size()) {
                open();
                g.push_back(high ? 1 : 0);
            }
        }
    }
    // Sets the length of the last record, which no further call to open would do.
    close();
    Record(g, kExtSst, ext.s);
    Record(g, kEof);
    return g;
}

int XlsWorkbook::Dump(const wxString& path, wxString* text)
{
    auto result = [&](int code, const wxString& message) {
        if (text)
            *text = message;
        return code;
    };
    // An earlier failure ends here, before anything is built.
    if (m_error != Xls_Ok)
        return result(m_error, m_errorText);

    std::vector<uint32_t> offsets(m_sheets.size(), 0);
    std::vector<size_t> offsetAt;
    // This first build uses zero offsets; the size of the globals must be known before the sheets
    // can be placed.
    std::string globals = Globals(offsets, offsetAt);
    uint64_t streamSize = globals.size();
    // The fixed parts are the sheet's records with their 4-byte headers: start 4 + 16, dimensions
    // 4 + 14, window 4 + 18, end 4. A record added to the loop below must be added to this sum
    // too.
    for (const auto& sh : m_sheets)
        streamSize += 20 + 18 + sh->m_cells.size() + 22 + 4;
    const uint64_t fileSize = CompoundFile_TotalSize(streamSize);
    // Tested before the large buffer is reserved. The limit also keeps the sizes and offsets below
    // within 32 bits.
    if (fileSize >= kMaxFileSize)
        return result(Xls_FileTooLarge, ResultText(Xls_FileTooLarge) +
                                            wxString::Format(": %llu bytes", (unsigned long long)fileSize));

    std::string file;
    file.reserve(fileSize);
    // Leaves room for the header, which CompoundFile_Finish fills at the end.
    file.resize(CompoundFile_HeaderSize);
    file += globals;
    globals = std::string();
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        XlsSheet& sh = *m_sheets[i];
        // Counted from the start of the stream, so the file header is taken off here and added
        // again when the globals are patched.
        const uint32_t at = static_cast<uint32_t>(file.size() - CompoundFile_HeaderSize);
        for (int k = 0; k < 4; ++k)
            file[CompoundFile_HeaderSize + offsetAt[i] + k] = char((at >> (8 * k)) & 0xFF);
        Record(file, kBof, Bof(0x0010));
        const bool empty = sh.m_firstRow < 0;
        // The end values are one past the last cell: rows 0 to 9 and columns 0 to 2 give 0, 10, 0,
        // 3. An empty sheet gives zeros.
        Record(file, kDimensions, Bytes().u32(empty ? 0 : sh.m_firstRow).u32(empty ? 0 : sh.m_lastRow + 1)
                                      .u16(empty ? 0 : sh.m_firstCol).u16(empty ? 0 : sh.m_lastCol + 1).u16(0).s);
        file += sh.m_cells;
        // Swapping with an empty string releases the memory, where clear would keep it, so the
        // cells are not held twice for long.
        std::string().swap(sh.m_cells);
        Record(file, kWindow2, Bytes().u16(i == 0 ? 0x06B6 : 0x00B6).u16(0).u16(0).u16(64).u16(0)
                                   .u16(0).u16(0).u32(0).s);
        Record(file, kEof);
    }
    // Must follow the last sheet, because the tables go right behind the stream.
    CompoundFile_Finish(file, u"Workbook");

    wxString why;
    // The target path is first touched here, so the failures above leave an existing file as it
    // was.
    if (!SafeFile_Write(path, file, 0644, &why))
        return result(Xls_WriteFailed, wxString::Format("%s: %s", path, why));
    return result(Xls_Ok, wxString());
}
