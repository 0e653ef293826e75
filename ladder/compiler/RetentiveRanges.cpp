/*
 * Turns the retentive range entries of a project into the segments the controller saves and
 * clears, and turns a device's segment list back into entries. Going forward, entries are checked,
 * mapped to controller addresses, sorted and joined; the joined stretches become save segments and
 * the gaps between them clear segments. This is done twice, once for M and once for the counter
 * values with V behind them. The way back tests each device segment against the same areas and
 * splits one that crosses from counters into V.
 */
#include "ladder/compiler/RetentiveRanges.h"

#include <algorithm>
#include <vector>

#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/bytes/ByteIO.h"
#include "support/time/Clock.h"

namespace {

// "Www Mmm dd hh:mm:ss yyyy" in local time, in English whatever the locale.
wxString AscTimeNow()
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = Clock_Seconds();
    std::tm tm{};
    if (!localtime_r(&now, &tm))
        return wxString();
    // The remainders keep the table indexes in range, and tm_year counts from 1900.
    return wxString::Format("%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[tm.tm_wday % 7], months[tm.tm_mon % 12],
                            tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
}

using SegList = std::vector<_RetentivevMptySeg>;

void SortSegs(SegList& segs)
{
    // Segments with equal starts keep the order of their entries.
    std::stable_sort(segs.begin(), segs.end(), [](const _RetentivevMptySeg& a, const _RetentivevMptySeg& b) {
        return RetentiveSeg_CompareStart(a, b) < 0;
    });
}

// Merges segments that overlap or touch; the list must be sorted.
void JoinSegs(SegList& segs)
{
    // The maximum matters when a segment lies inside the one before. (0,10), (10,20), (12,15)
    // become (0,20): the second touches at 10, and the third leaves the end at 20.
    SegList joined;
    for (const _RetentivevMptySeg& s : segs) {
        if (!joined.empty() && s.start <= joined.back().end)
            joined.back().end = std::max(joined.back().end, s.end);
        else
            joined.push_back(s);
    }
    segs.swap(joined);
}

void LogSegs(wxString* log, const SegList& segs)
{
    if (!log)
        return;
    for (size_t k = 0; k < segs.size(); ++k)
        *log += wxString::Format("rage%d: (%-5d,%-5d)\r\n", static_cast<int>(k), segs[k].start, segs[k].end);
}

// The mark tells a used slot from an empty one. Start and count must fit 16 bits, as the casts
// drop anything higher.
StrRetentiveClearRec MakeRec(int32_t start, int32_t count)
{
    StrRetentiveClearRec r;
    r.mark = Retentive_SegMark;
    r.start = static_cast<uint16_t>(start);
    r.count = static_cast<uint16_t>(count);
    return r;
}

// Save segments of the joined list and clear segments of the gaps of [lo, hi).
void Segments(const SegList& segs, int32_t lo, int32_t hi, std::vector<StrRetentiveClearRec>& save,
              std::vector<StrRetentiveClearRec>& clear)
{
    // The cursor is the end of what is covered so far. For [0, 100) with (10,20) and (50,100), the
    // saves are 10 bytes at 10 and 50 at 50, the clears 10 at 0 and 30 at 20; the cursor ends at
    // 100, so no tail is cleared. An empty list clears the whole area. The list must be sorted and
    // joined, since an overlap would give a negative gap.
    int32_t cursor = lo;
    for (const _RetentivevMptySeg& s : segs) {
        save.push_back(MakeRec(s.start, s.end - s.start));
        if (s.start != cursor)
            clear.push_back(MakeRec(cursor, s.start - cursor));
        cursor = s.end;
    }
    if (cursor < hi)
        clear.push_back(MakeRec(cursor, hi - cursor));
}

void WriteRec(uint8_t* p, const StrRetentiveClearRec& r)
{
    p[0] = r.mark;
    Put16LE(p + 1, r.start);
    Put16LE(p + 3, r.count);
}

// ms and vs are sizes in bytes, while cc is a number of counters and counts double in address
// sums.
struct Areas {
    int32_t mb, ms, cb, cc, vs;
};

// The base of V is not fetched, because the callers place V directly behind the counter values, at
// cb + 2 * cc.
Areas AreasOf(int model)
{
    Areas a;
    a.mb = PlcModule_AreaBase(model, OperandType::MB);
    a.ms = PlcModule_AreaSize(model, OperandType::MB);
    a.cb = PlcModule_AreaBase(model, OperandType::Ccur);
    a.cc = PlcModule_AreaSize(model, OperandType::Ccur);
    a.vs = PlcModule_AreaSize(model, OperandType::VB);
    return a;
}

} // namespace

// Counterpart of WriteRec. With mark 0 the slot is unused and its start and count mean nothing.
StrRetentiveClearRec RetentiveSeg_Read(const uint8_t* p)
{
    StrRetentiveClearRec r;
    r.mark = p[0];
    r.start = Get16LE(p + 1);
    r.count = Get16LE(p + 3);
    return r;
}


// The rows describe the same bytes in different units. With 100 bytes of V, VB gets {1, 100, 99},
// VW {2, 50, 98} and VD {4, 25, 96}. Counters are counted whole, so their unit is 1.
void compile_AreaLimitsFor(int model, AreaLimitTable& table)
{
    const int32_t b = PlcModule_AreaSize(model, OperandType::VB);
    const int32_t c = PlcModule_AreaSize(model, OperandType::MB);
    const int32_t a = PlcModule_AreaSize(model, OperandType::C);
    table[RetentiveType::VB] = {1, b, b - 1};
    table[RetentiveType::VW] = {2, b / 2, b - 2};
    table[RetentiveType::VD] = {4, b / 4, b - 4};
    table[RetentiveType::MB] = {1, c, c - 1};
    table[RetentiveType::MW] = {2, c / 2, c - 2};
    table[RetentiveType::MD] = {4, c / 4, c - 4};
    table[RetentiveType::C] = {1, a, a - 1};
}

void compile_AreaLimits(AreaLimitTable& table)
{
    compile_AreaLimitsFor(LadderContext().CurPlcType(), table);
}

// Reads the entries at the start of the block and writes only the segment slots behind them. The
// check comes before any write, so on false the block is unchanged.
bool compile_RetentiveRangesFor(int model, uint8_t* block, wxString* log)
{
    AreaLimitTable limits;
    compile_AreaLimitsFor(model, limits);
    RetentiveRangeEntry entries[Retentive_EntryCount];
    for (int i = 0; i < Retentive_EntryCount; ++i)
        entries[i] = RetentiveEntry_Read(block + i * Retentive_EntryBytes);
    if (!plcParamSet_Check(entries, limits, log))
        return false;

    const Areas ar = AreasOf(model);
    if (log) {
        *log += wxString::Format("off_m:%-10d RangeBytes_m:%d\r\noff_ccur_v:%-10d count_c:%-10d, RangeBytes_v:%d\r\n",
                                 ar.mb, ar.ms, ar.cb, ar.cc, ar.vs);
        *log += wxString::Format("------%s-----------------------------------------------------------------\r\n",
                                 AscTimeNow());
    }

    // Both areas add to the same two lists, M first. An area has at most one gap more than it has
    // ranges, which is where 6 + 2 = 8 clear segments come from.
    std::vector<StrRetentiveClearRec> save, clear;

    // M area.
    SegList m;
    for (const RetentiveRangeEntry& e : entries) {
        // Relies on MB, MW and MD being consecutive type values. The start is a byte offset but
        // the count is in units: MW with start 4 and count 3 covers bytes 4 to 10 of M, end
        // excluded.
        if (e.count != 0 && e.type >= RetentiveType::MB && e.type <= RetentiveType::MD) {
            const int32_t s = ar.mb + e.start;
            m.push_back({s, s + e.count * RetentiveType_UnitBytes(e.type)});
        }
    }
    // JoinSegs compares each segment only with the last joined one, so sorting has to come first.
    SortSegs(m);
    if (log) {
        *log += wxString::Format("rage-: start:%-5d, top:%-5d, range:%-5d)\r\n", ar.mb, ar.mb + ar.ms, ar.ms);
        *log += wxString::Format("Mxxx count= %d\r\n", static_cast<int>(m.size()));
        LogSegs(log, m);
    }
    JoinSegs(m);
    if (log) {
        *log += wxString::Format("joined after, Mxxx count= %d\r\n", static_cast<int>(m.size()));
        LogSegs(log, m);
    }
    Segments(m, ar.mb, ar.mb + ar.ms, save, clear);

    // Counter current values, then V, in one area.
    const int32_t vBase = ar.cb + 2 * ar.cc;
    // Counters and V share a list so that ranges meeting at the border become one segment. With
    // ar.cb 1000 and 256 counters, vBase is 1512; six counters from 250 give (1500,1512), ten
    // bytes from VB 0 give (1512,1522), and they join to (1500,1522).
    SegList v;
    for (const RetentiveRangeEntry& e : entries) {
        // The start is a counter number here, so it is doubled as well as the count.
        if (e.count != 0 && e.type == RetentiveType::C)
            v.push_back({ar.cb + 2 * e.start, ar.cb + 2 * (e.start + e.count)});
    }
    for (const RetentiveRangeEntry& e : entries) {
        if (e.count != 0 && e.type <= RetentiveType::VD) {
            const int32_t s = vBase + e.start;
            v.push_back({s, s + e.count * RetentiveType_UnitBytes(e.type)});
        }
    }
    SortSegs(v);
    if (log) {
        *log += wxString::Format("\r\nrage-: start:%-5d, top:%-5d, range:%-5d)\r\n", ar.cb, vBase + ar.vs,
                                 2 * ar.cc + ar.vs);
        *log += wxString::Format("Vxxx/cnt count= %d\r\n", static_cast<int>(v.size()));
        LogSegs(log, v);
    }
    JoinSegs(v);
    if (log) {
        *log += wxString::Format("after joined, Vxxx/cnt count= %d\r\n", static_cast<int>(v.size()));
        LogSegs(log, v);
    }
    Segments(v, ar.cb, vBase + ar.vs, save, clear);

    if (log) {
        *log += wxString::Format("\r\nsave seg: count= %d\r\n", static_cast<int>(save.size()));
        for (size_t k = 0; k < save.size(); ++k)
            *log += wxString::Format("save seg%d: start:%-5d, Qty:%-5d)\r\n", static_cast<int>(k), save[k].start,
                                     save[k].count);
        *log += wxString::Format("\r\nclear seg: count= %d\r\n", static_cast<int>(clear.size()));
        for (size_t k = 0; k < clear.size(); ++k)
            *log += wxString::Format("clear seg%d: start:%-5d, Qty:%-5d)\r\n", static_cast<int>(k), clear[k].start,
                                     clear[k].count);
    }

    // Clearing the marks of all slots first keeps segments of an earlier run from surviving behind
    // a shorter new list. Start and count of an unused slot are left as they were.
    for (int k = 0; k < Retentive_ClearSlots; ++k)
        block[Retentive_ClearOffset + k * Retentive_EntryBytes] = 0;
    for (int k = 0; k < Retentive_SaveSlots; ++k)
        block[Retentive_SaveOffset + k * Retentive_EntryBytes] = 0;
    // Six ranges give at most six save segments and eight gaps; the bounds only
    // guard the slots.
    for (size_t k = 0; k < clear.size() && k < Retentive_ClearSlots; ++k)
        WriteRec(block + Retentive_ClearOffset + k * Retentive_EntryBytes, clear[k]);
    for (size_t k = 0; k < save.size() && k < Retentive_SaveSlots; ++k)
        WriteRec(block + Retentive_SaveOffset + k * Retentive_EntryBytes, save[k]);

    if (log)
        *log += "--plc param Retentive rage check ---------------------\r\nok...";
    return true;
}

bool compile_RetentiveRanges(uint8_t* block, wxString* log)
{
    return compile_RetentiveRangesFor(LadderContext().CurPlcType(), block, log);
}

// The list holds a count byte, a byte that is not read, then four bytes per segment: start address
// and length in bytes, both 16-bit little-endian. Entries are written as they are found, so on
// false some may already be in the block, and slots beyond the last one written keep their
// content.
bool param_init_form_devFor(int model, uint8_t* block, const uint8_t* list, size_t length)
{
    if (!list || length < 2)
        return false;
    // Read as a signed byte, so 0xFF becomes -1 and is refused.
    const int n = static_cast<int8_t>(list[0]);
    if (n > Retentive_EntryCount || n < 0)
        return false;
    // An empty list is valid and leaves the block as it is.
    if (n == 0)
        return true;
    // Three segments, for example, need 2 + 4 * 3 = 14 bytes.
    if (length < 2 + 4 * static_cast<size_t>(n))
        return false;

    const Areas ar = AreasOf(model);
    const int32_t vb = ar.cb + 2 * ar.cc;
    int written = 0;
    bool allConverted = true;
    // Fills the next free slot and refuses a seventh entry, which would run into the segment
    // slots.
    auto put = [&](int type, int32_t start, int32_t count) {
        if (written >= Retentive_EntryCount)
            return false;
        RetentiveRangeEntry e;
        e.type = static_cast<uint8_t>(type);
        e.start = static_cast<uint16_t>(start);
        e.count = static_cast<uint16_t>(count);
        RetentiveEntry_Write(block + written * Retentive_EntryBytes, e);
        ++written;
        return true;
    };

    for (int i = 0; i < n; ++i) {
        // One split segment may bring the entries to one more than n. That is enough, as only one
        // of several separate segments can cross the border between counters and V.
        if (written > n)
            return false;
        const uint8_t* r = list + 2 + 4 * i;
        const int32_t s = Get16LE(r);
        const int32_t l = Get16LE(r + 2);
        // Summed in 32 bits, so a start and length near 65535 cannot wrap round and seem to fit.
        const int32_t e = s + l;
        // The areas are tried one by one and the mixed case comes last, because its condition also
        // holds for segments wholly in the counters or wholly in V. Memory comes back as byte
        // ranges, whatever unit the original entry had.
        if (ar.mb <= s && e <= ar.mb + ar.ms) {
            if (!put(RetentiveType::MB, s - ar.mb, l))
                return false;
        } else if (ar.cb <= s && e <= vb) {
            if (!put(RetentiveType::C, (s - ar.cb) / 2, l / 2))
                return false;
        } else if (vb <= s && e <= vb + ar.vs) {
            if (!put(RetentiveType::VB, s - vb, l))
                return false;
        } else if (ar.cb <= s && e <= vb + ar.vs) {
            // Starts among the counters and ends inside V, or exactly at its end.
            const int before = written;
            // The V part is written first, then the counters. With ar.cb 1000 and vb 1512, a
            // segment from 1500 to 1522 gives VB start 0 count 10, then C start 500 / 2 = 250
            // count 12 / 2 = 6.
            if (!put(RetentiveType::VB, 0, e - vb))
                return false;
            if (before >= n || !put(RetentiveType::C, (s - ar.cb) / 2, (vb - s) / 2))
                return false;
        } else {
            // A segment outside the known areas is skipped; the others are still converted, but
            // the result is false.
            allConverted = false;
        }
    }
    return allConverted;
}

bool param_init_form_dev(uint8_t* block, const uint8_t* list, size_t length)
{
    return param_init_form_devFor(LadderContext().CurPlcType(), block, list, length);
}
