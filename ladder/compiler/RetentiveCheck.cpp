/*
 * Converts retentive range entries to and from their packed five-byte form and tests them against
 * the area limits of a model.
 */
#include "ladder/compiler/RetentiveCheck.h"

#include "support/bytes/ByteIO.h"

RetentiveRangeEntry RetentiveEntry_Read(const uint8_t* p)
{
    RetentiveRangeEntry e;
    e.type = p[0];
    e.start = Get16LE(p + 1);
    e.count = Get16LE(p + 3);
    return e;
}

void RetentiveEntry_Write(uint8_t* p, const RetentiveRangeEntry& entry)
{
    p[0] = entry.type;
    Put16LE(p + 1, entry.start);
    Put16LE(p + 3, entry.count);
}

// The 2 for counters is the byte size of a current value, whereas the limit table counts them in
// units of 1.
int RetentiveType_UnitBytes(int type)
{
    static const int units[RetentiveType::Count] = {1, 2, 4, 1, 2, 4, 2};
    return type >= 0 && type < RetentiveType::Count ? units[type] : 0;
}

namespace {

bool EntryFits(const RetentiveRangeEntry& e, const AreaLimitTable& limits)
{
    // Signed 64-bit throughout: an absent area has a size of 0 or below, which
    // must refuse every range rather than wrap round to a huge limit.
    const int64_t start = e.start;
    const int64_t count = e.count;
    if (e.type == RetentiveType::C) {
        const int64_t n = limits[RetentiveType::C].count;
        return start <= n - 1 && count <= n - start;
    }
    if (e.type < RetentiveType::C) {
        const int64_t u = limits[e.type].unit;
        const int64_t n = limits[e.type].count;
        if (u <= 0)
            return false;
        // The start may lie at most one unit before the area's end, and the count is limited to
        // the whole units left. With 50 words, start 91 is within 98 and leaves (100 - 91) / 2 = 4
        // words.
        return start <= u * n - u && count <= (u * n - start) / u;
    }
    return false;
}

} // namespace

bool plcParamSet_Check(const RetentiveRangeEntry (&entries)[Retentive_EntryCount], const AreaLimitTable& limits,
                       wxString* log)
{
    wxString report;
    bool ok = true;
    for (int i = 0; i < Retentive_EntryCount; ++i) {
        // An unused entry passes whatever its type and start hold.
        if (entries[i].count == 0)
            continue;
        // Testing goes on after a failure, so that the log names each bad entry.
        if (!EntryFits(entries[i], limits)) {
            report += wxString::Format("rage%d, error\r\n", i);
            ok = false;
        }
    }
    if (log) {
        *log += "---plcParamSet_Check-- \r\n";
        *log += report.empty() ? wxString("ok....") : report;
    }
    return ok;
}

int RetentiveSeg_CompareStart(const _RetentivevMptySeg& a, const _RetentivevMptySeg& b)
{
    return a.start - b.start;
}
