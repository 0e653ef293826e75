/*
 * Turns model packages into the process-wide table that is queried by model type. plc_module_init
 * drives the work: plc_module_Load unpacks a package, plc_module_Parse reads its six csv members
 * into a fresh record, plc_module_Layout computes addresses and limits from the RAM counts, and
 * the record moves into the slot of its type. Layout must follow parsing, and a later change to
 * the RAM counts needs another layout call. The table owns its records, so pointers from
 * plc_module_At end with the next init or free.
 */
#include "ladder/model/catalogue/PlcModule.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>

#include "ladder/InstallPoints.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/codes/McuKind.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/catalogue/PlcCsv.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/catalogue/PlcPack.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"

namespace {

// Indexed by model type; types without a package hold null, so every walk over the table has to
// test the slot.
std::vector<std::unique_ptr<Str_PlcModule>> g_table;

// Indexed by the ApiOff entry number, so the order must match that enum.
const char* const kApiOffNames[ApiOff::NamedCount] = {
    "Off_PlcType", "Off_HCB",   "Off_ACB",     "Off_LB",       "Off_IB",        "Off_QB",
    "Off_MB",      "Off_TB",    "Off_CB",      "Off_SB",       "Off_TSB",       "Off_CUB",
    "Off_CDB",     "Off_SMB",   "Off_AIB",     "Off_AQB",      "Off_TCURB",     "Off_CCURB",
    "Off_VB",      "Off_PN_P",  "Off_PN_N",    "Off_irq_IMR",  "Off_irqAtchI",  "Size_Ram0",
    "Size_Ram1",   "P1P2_Distance", "SP1S_Distance", "Size_LB", "Size_PN_PB",
};

// A signed 32-bit number of `base`, or -1 when the text is not one.
int32_t ToInt(const wxString& text, int base = 10)
{
    // The whole text has to convert, so "12x" gives -1. The range test matters where long has 64
    // bits: 3000000000 converts there but does not fit the result. A genuine -1 looks the same as
    // a failure to the caller.
    long v = 0;
    if (!text.ToLong(&v, base) || v < INT32_MIN || v > INT32_MAX)
        return -1;
    return static_cast<int32_t>(v);
}

// Calls `onPair` for every line of the table that gives exactly two fields;
// false when the text is not valid.
template <class F>
bool ForEachPair(const char* text, bool upper, F onPair)
{
    // Blank lines and lines with one or three fields are skipped without failing the table. With
    // upper set the whole line is folded before splitting, so names match whatever their case in
    // the file.
    return plc_CsvForEachLine(text, [&](const wxString& line) {
               const std::vector<wxString> f = plc_CsvSplitLine(upper ? line.Upper() : line);
               if (f.size() == 2)
                   onPair(f[0], f[1]);
           }) == 0;
}

wxString ModelName(const Str_PlcModule& m)
{
    wxString name;
    Cp936_FromField(m.txtType, sizeof m.txtType, name);
    return name;
}

// Ties a csv key to the member it fills, so the reader is one loop over the table and a new key
// needs only a new row. Keys are compared with their case.
struct IntKey {
    const char* name;
    int32_t PlcRamRes::*field;
};
const IntKey kRamKeys[] = {
    {"rambase", &PlcRamRes::rambase}, {"rev0", &PlcRamRes::rev0},
    {"rev1", &PlcRamRes::rev1},       {"ZeroR", &PlcRamRes::ZeroR},
    {"ZeroW", &PlcRamRes::ZeroW},     {"hc", &PlcRamRes::hc},
    {"acc", &PlcRamRes::acc},         {"lb", &PlcRamRes::lb},
    {"ib", &PlcRamRes::ib},           {"qb", &PlcRamRes::qb},
    {"mb", &PlcRamRes::mb},           {"t", &PlcRamRes::t},
    {"c", &PlcRamRes::c},             {"sb", &PlcRamRes::sb},
    {"smb", &PlcRamRes::smb},         {"ai", &PlcRamRes::ai},
    {"aq", &PlcRamRes::aq},           {"vb", &PlcRamRes::vb},
    {"PN_P", &PlcRamRes::PN_P},       {"PN_N", &PlcRamRes::PN_N},
    {"irq_event", &PlcRamRes::irq_event}, {"PLCState", &PlcRamRes::PLCState},
    {"SubLay", &PlcRamRes::SubLay},   {"IntSubLay", &PlcRamRes::IntSubLay},
};

// Separate from IntKey because a pointer to member is bound to its class, here PlcRomRes.
struct RomKey {
    const char* name;
    int32_t PlcRomRes::*field;
};
const RomKey kRomKeys[] = {
    {"CodeBytes", &PlcRomRes::CodeBytes}, {"PrgBytes", &PlcRomRes::PrgBytes},
    {"rombase", &PlcRomRes::rombase},     {"prgflag", &PlcRomRes::prgflag},
    {"dptrlen", &PlcRomRes::dptrlen},     {"ParamLen", &PlcRomRes::ParamLen},
    {"subCnt", &PlcRomRes::subCnt},       {"intsubCnt", &PlcRomRes::intsubCnt},
};

struct HwKey {
    const char* name;
    uint8_t Str_PlcModule::*field;
};
const HwKey kHwKeys[] = {
    {"hw_di", &Str_PlcModule::hw_di},     {"hw_do", &Str_PlcModule::hw_do},
    {"hw_ai", &Str_PlcModule::hw_ai},     {"hw_ao", &Str_PlcModule::hw_ao},
    {"hw_rtc", &Str_PlcModule::hw_rtc},   {"hw_uart", &Str_PlcModule::hw_uart},
    {"hw_eNet", &Str_PlcModule::hw_eNet}, {"hw_usb", &Str_PlcModule::hw_usb},
    {"hw_can", &Str_PlcModule::hw_can},   {"hw_extbus", &Str_PlcModule::hw_extbus},
};

// Fills the identity and hardware fields of the record. It sets `why` itself on failure, unlike
// the other readers, whose reasons plc_module_Parse supplies.
bool ReadHw(Str_PlcModule& m, const char* text, wxString& why)
{
    bool badMcu = false;
    const bool ok = ForEachPair(text, false, [&](const wxString& key, const wxString& value) {
        if (key == "txtType") {
            Cp936_ToField(value, m.txtType, sizeof m.txtType);
        } else if (key == "txtSerial") {
            Cp936_ToField(value, m.txtSerial, sizeof m.txtSerial);
        } else if (key == "type") {
            m.type = ToInt(value);
        } else if (key == "mcu") {
            // Non-ASCII text skips the lookup and counts as an unknown kind, which is stored as
            // kind 0 and does not reject the model.
            const int id = value.IsAscii() ? McuKind_IdOf(std::string(value.ToAscii())) : -1;
            badMcu = id < 0;
            m.mcu = id < 0 ? 0 : id;
        } else {
            for (const HwKey& k : kHwKeys)
                if (key == k.name)
                    m.*k.field = static_cast<uint8_t>(ToInt(value));
        }
    });
    // The warning waits until all lines are read, because the txtType line that names the model
    // may come after the mcu line.
    if (!ok)
        why = "hw.csv is not valid text";
    else if (badMcu)
        Host().OutputLine(wxString::Format("Model module %s: unknown mcu kind, taken as %s", ModelName(m),
                                           McuKind_Name(0)));
    return ok;
}

bool ReadRom(Str_PlcModule& m, const char* text)
{
    // rombase is the one value written in hexadecimal: "1000" is read as 4096 there and as 1000
    // for the other keys.
    return ForEachPair(text, false, [&](const wxString& key, const wxString& value) {
        for (const RomKey& k : kRomKeys)
            if (key == k.name)
                m.rom.*k.field = ToInt(value, k.field == &PlcRomRes::rombase ? 16 : 10);
    });
}

bool ReadProTxt(Str_PlcModule& m, const char* text)
{
    return ForEachPair(text, false, [&](const wxString& name, const wxString& value) {
        for (int t = 0; t < OperandType_Count; ++t) {
            if (name == OperandType_Name(t)) {
                // The 64 possible types share two words: type 37 is bit 5 of word 1. A 0 clears
                // the bit and any other value sets it, so the last line for a name wins.
                const uint32_t bit = 1u << (t % 32);
                if (ToInt(value) != 0)
                    m.ProTxt_Enable[t / 32] |= bit;
                else
                    m.ProTxt_Enable[t / 32] &= ~bit;
                return;
            }
        }
    });
}

bool ReadIns(Str_PlcModule& m, const char* text)
{
    return ForEachPair(text, true, [&](const wxString& name, const wxString& value) {
        // Names come in upper case from ForEachPair. Names outside the instruction range are
        // ignored, which also keeps the bit index below from going negative.
        const int id = ElemType_FromName(name);
        if (id < ElemType_First || id >= ElemType_End)
            return;
        // Bits count from ElemType_First, not from id 0; with a first id of 20, id 55 becomes
        // index 35, which is bit 3 of word 1. PlcModule_InstEnabled must use the same numbering.
        const int i = id - ElemType_First;
        const uint32_t bit = 1u << (i % 32);
        if (ToInt(value) != 0)
            m.Inst_Enable[i / 32] |= bit;
        else
            m.Inst_Enable[i / 32] &= ~bit;
    });
}

bool ReadApi(Str_PlcModule& m, const char* text)
{
    return ForEachPair(text, true, [&](const wxString& name, const wxString& value) {
        // The map is keyed by CP936 bytes. A name that cannot be encoded is left out, and a
        // repeated name keeps its last address.
        std::string key;
        if (Cp936_Encode(name, key))
            m.HashMap_inst_api[key] = ToInt(value);
    });
}

// Derived quantities are computed in 64 bits and kept as their low 32 (or 16)
// bits, so no table value can overflow the arithmetic.
int32_t Low32(int64_t v)
{
    // Going through unsigned types makes the cut to 32 bits plain modulo arithmetic: 4294967301
    // becomes 5.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

} // namespace

const char* ApiOffRam_Name(int entry)
{
    return entry >= 0 && entry < ApiOff::NamedCount ? kApiOffNames[entry] : "";
}

int plc_module_ReadRamRes(Str_PlcModule& m, const char* text)
{
    const bool ok = ForEachPair(text, false, [&](const wxString& key, const wxString& value) {
        for (const IntKey& k : kRamKeys)
            if (key == k.name)
                m.ram.*k.field = ToInt(value);
    });
    return ok ? 0 : -1;
}

// Finds all six members before reading any, then runs the readers in a chain that stops at the
// first failure. A fresh record starts zeroed, so keys absent from the tables leave 0 behind. The
// derived fields are still zero on return; plc_module_Layout fills them.
std::unique_ptr<Str_PlcModule> plc_module_Parse(const std::string& payload, wxString* why)
{
    static const char* const kMembers[] = {"hw.csv", "RomRes.csv", "RamRes.csv",
                                           "ProTxt.csv", "ins.csv", "api.csv"};
    const char* text[6];
    for (int i = 0; i < 6; ++i) {
        text[i] = plc_PackFindFile(payload, kMembers[i]);
        if (!text[i]) {
            if (why)
                *why = wxString::Format("no member %s", kMembers[i]);
            return nullptr;
        }
    }

    auto m = std::make_unique<Str_PlcModule>();
    wxString reason;
    // The empty branch is intended: ReadHw has already put its text into reason.
    if (!ReadHw(*m, text[0], reason)) {
    } else if (!ReadRom(*m, text[1])) {
        reason = "RomRes.csv is not valid text";
    } else if (plc_module_ReadRamRes(*m, text[2]) != 0) {
        reason = "RamRes.csv is not valid text";
    } else if (!ReadProTxt(*m, text[3])) {
        reason = "ProTxt.csv is not valid text";
    } else if (!ReadIns(*m, text[4])) {
        reason = "ins.csv is not valid text";
    } else if (!ReadApi(*m, text[5])) {
        reason = "api.csv is not valid text";
    } else if (m->type < 0 || m->type >= PlcModule_TypeLimit) {
        // A type that is not a number arrives here as -1 and is refused. This check guarantees
        // that plc_module_init can use the type as an index.
        reason = wxString::Format("model type %d outside 0..%d", m->type, PlcModule_TypeLimit - 1);
    } else {
        return m;
    }
    if (why)
        *why = reason;
    return nullptr;
}

// Places the areas one after another from rambase and derives from those positions the base and
// limit of each operand type, the total RAM size and the 16-bit offset block. It reads only ram,
// mcu and type and overwrites its results, so it can be run again after the RAM counts change.
void plc_module_Layout(Str_PlcModule& m)
{
    const PlcRamRes& r = m.ram;
    // Timer and counter status take one bit each, rounded up to whole bytes: 20 timers need 3
    // bytes.
    const int64_t t8 = (int64_t(r.t) + 7) / 8;
    const int64_t c8 = (int64_t(r.c) + 7) / 8;
    // Byte size of one bit image, made of the I, Q, M, T, C and S areas. With 4 bytes each of I,
    // Q, M and S and 32 timers and 32 counters it is 8 + 16 = 24.
    const int64_t B = (int64_t(r.t) + r.c) / 8 + r.ib + r.qb + r.mb + r.sb;

    // From here on each start is the previous start plus the previous size, so the order of these
    // lines is the memory order. HC and AC entries take 4 bytes each.
    const int64_t atHC = int64_t(r.rambase) + r.rev0 + r.rev1 + r.ZeroR + r.ZeroW;
    const int64_t atAC = atHC + 4 * int64_t(r.hc);
    const int64_t atL = atAC + 4 * int64_t(r.acc);
    // A non-empty L area is followed by 4 extra bytes; an empty one takes no space at all.
    const int64_t atI = atL + r.lb + (r.lb > 0 ? 4 : 0);
    const int64_t atQ = atI + r.ib;
    const int64_t atM = atQ + r.qb;
    const int64_t atT = atM + r.mb;
    const int64_t atC = atT + t8;
    const int64_t atS = atC + c8;
    const int64_t atSM = atC + 2 * B + t8 + 3 * c8;
    const int64_t atAIW = atSM + r.smb;
    const int64_t atAQW = atAIW + 2 * int64_t(r.ai);
    const int64_t atTcur = atAQW + 2 * int64_t(r.aq);
    const int64_t atCcur = atTcur + 2 * int64_t(r.t);
    const int64_t atV = atCcur + 2 * int64_t(r.c);

    // Kept in bits, not bytes: a 24-byte image gives 192. The address functions for the image
    // copies add it to a bit address before dividing by 8.
    m.P1P2_Distance = m.SP1S_Distance = Low32(B * 8);

    using namespace OperandType;
    // Types that get no entry below keep limit 0, so no address from 0 upward lies inside them.
    std::fill(std::begin(m.ProTxtOFFmenory), std::end(m.ProTxtOFFmenory), 0);
    std::fill(std::begin(m.ProTxtRage), std::end(m.ProTxtRage), 0);
    // Types that view the same memory as bits, bytes, words or double words share one base; only
    // their limits differ.
    auto set = [&](std::initializer_list<int> types, int64_t base) {
        for (int type : types)
            m.ProTxtOFFmenory[type] = Low32(base);
    };
    set({I, IB, IW, ID, AddrIB}, atI);
    set({Q, QB, QW, QD, AddrQB}, atQ);
    set({M, MB, MW, MD, AddrMB}, atM);
    set({SM, SMB, SMW, SMD, AddrSMB}, atSM);
    set({S, SB, SW, SD, AddrSB}, atS);
    set({L, LB, LW, LD, PtrLD}, atL);
    set({V, VB, VW, VD, PtrVD, AddrVB}, atV);
    set({T}, atT);
    set({C}, atC);
    set({Tcur, AddrT}, atTcur);
    set({Ccur, AddrC}, atCcur);
    set({AIW, AddrAIW}, atAIW);
    set({AQW, AddrAQW}, atAQW);
    set({HC}, atHC);
    set({AC, PtrAC}, atAC);

    int32_t* size = m.ProTxtRage;
    // Bits, bytes, words (count - 1) and double words (count - 3) of each byte area.
    auto area = [&](int bit, int byte, int word, int dword, int64_t count) {
        // A negative bit type means the caller sets the bit limit itself, as is done for V.
        if (bit >= 0)
            size[bit] = Low32(8 * count);
        size[byte] = Low32(count);
        // A word needs one more byte after its address and a double word three more. With 16 bytes
        // the limits are 15 and 13, so the last word starts at 14 and the last double word at 12.
        // An empty area gives -1 and -3, which admit nothing.
        size[word] = Low32(count - 1);
        size[dword] = Low32(count - 3);
    };
    area(I, IB, IW, ID, r.ib);
    area(Q, QB, QW, QD, r.qb);
    area(M, MB, MW, MD, r.mb);
    area(SM, SMB, SMW, SMD, r.smb);
    area(S, SB, SW, SD, r.sb);
    area(L, LB, LW, LD, r.lb);
    // Bytes, words and double words use the full V size, while the bit limit is set apart just
    // below. With V starting at 8000 and 500 bytes long, only 192 bytes lie below 8192, giving
    // 1536 bits.
    area(-1, VB, VW, VD, r.vb);
    // The V bits end at byte address 8192.
    size[V] = Low32(8 * std::min<int64_t>(r.vb, 8192 - atV));
    size[T] = r.t;
    size[C] = r.c;
    size[Tcur] = r.t;
    size[Ccur] = r.c;
    size[AIW] = r.ai;
    size[AQW] = r.aq;
    size[HC] = r.hc;
    size[AC] = r.acc;
    size[PtrLD] = Low32(int64_t(r.lb) - 3);
    size[PtrVD] = Low32(int64_t(r.vb) - 3);
    size[PtrAC] = r.acc;
    size[AddrVB] = r.vb;
    size[AddrIB] = r.ib;
    size[AddrQB] = r.qb;
    size[AddrMB] = r.mb;
    size[AddrSB] = r.sb;
    size[AddrT] = r.t;
    size[AddrC] = r.c;
    size[AddrSMB] = r.smb;
    size[AddrAIW] = r.ai;
    size[AddrAQW] = r.aq;

    const int64_t irq = r.irq_event;
    // The span from rambase to the end of V plus the blocks behind it. The call-layer part exists
    // only when SubLay is positive: 8 layers with 60 L bytes add 8 * 76 + 120 + 46 = 774. Events
    // need one byte each plus one bit each, so 20 events add 23.
    m.ramSize = Low32((atV + r.vb - r.rambase) + 8 +
                      (r.SubLay > 0 ? int64_t(r.SubLay) * (int64_t(r.lb) + 16) + 2 * int64_t(r.lb) + 46 : 0) +
                      r.PLCState + (irq > 0 ? irq + (irq + 7) / 8 : 0) + (int64_t(r.PN_P) + 7) / 8 +
                      (int64_t(r.PN_N) + 7) / 8);

    // The offsets handed to the controller core are 16-bit.
    uint16_t* a = m.ApiOffRam;
    auto w = [](int64_t v) { return static_cast<uint16_t>(static_cast<uint64_t>(v)); };
    std::fill(a, a + ApiOff::Count, 0);
    // The MCU kind goes above the low byte: kind 2 with type 240 gives 0x02F0.
    a[ApiOff::Off_PlcType] = w((int64_t(m.mcu) << 8) | (m.type & 0xFFFF));
    a[ApiOff::Off_HCB] = w(atHC);
    a[ApiOff::Off_ACB] = w(atAC);
    a[ApiOff::Off_LB] = w(atL);
    a[ApiOff::Off_IB] = w(atI);
    a[ApiOff::Off_QB] = w(atQ);
    a[ApiOff::Off_MB] = w(atM);
    a[ApiOff::Off_TB] = w(atT);
    a[ApiOff::Off_CB] = w(atC);
    a[ApiOff::Off_SB] = w(atS);
    // This equals the S start plus two image sizes, so the block begins where the S part of a
    // third image would.
    a[ApiOff::Off_TSB] = w(atC + 2 * B + c8);
    // Chaining from entries already cut to 16 bits is harmless, since addition modulo 65536 gives
    // the same result as cutting the full sum.
    a[ApiOff::Off_CUB] = w(a[ApiOff::Off_TSB] + t8);
    a[ApiOff::Off_CDB] = w(a[ApiOff::Off_CUB] + t8);
    a[ApiOff::Off_SMB] = w(atSM);
    a[ApiOff::Off_AIB] = w(atAIW);
    a[ApiOff::Off_AQB] = w(atAQW);
    a[ApiOff::Off_TCURB] = w(atTcur);
    a[ApiOff::Off_CCURB] = w(atCcur);
    a[ApiOff::Off_VB] = w(atV);
    a[ApiOff::Size_Ram0] = w(atV + r.vb);
    // The entries from here to Size_Ram1 build on one another and on Size_Ram0, so they must be
    // assigned in this order.
    a[ApiOff::Off_PN_P] = w(a[ApiOff::Size_Ram0] + 8);
    a[ApiOff::Off_PN_N] = w(a[ApiOff::Off_PN_P] + (int64_t(r.PN_P) + 7) / 8);
    a[ApiOff::Off_irq_IMR] = w(a[ApiOff::Off_PN_N] + (int64_t(r.PN_N) + 7) / 8);
    a[ApiOff::Off_irqAtchI] = w(a[ApiOff::Off_irq_IMR] + (irq + 7) / 8);
    a[ApiOff::Size_Ram1] = w(a[ApiOff::Off_irqAtchI] + irq);
    a[ApiOff::P1P2_Distance] = w(B * 8);
    a[ApiOff::SP1S_Distance] = w(B * 8);
    a[ApiOff::Size_LB] = w(int64_t(r.lb) + 4);
    a[ApiOff::Size_PN_PB] = w((int64_t(r.PN_P) + 7) / 8);
}

// The record returned has no layout yet; a caller that needs addresses or limits must run
// plc_module_Layout on it, as plc_module_init does.
std::unique_ptr<Str_PlcModule> plc_module_Load(const wxString& path, wxString* why)
{
    std::string payload;
    if (!plc_PackLoad(path, payload, why))
        return nullptr;
    auto m = plc_module_Parse(payload, why);
    plc_PackFree(payload);
    return m;
}

void plc_module_Free(std::unique_ptr<Str_PlcModule>& m)
{
    m.reset();
}

void plc_module_FreeAll()
{
    g_table.clear();
    // clear alone would keep the vector's storage.
    g_table.shrink_to_fit();
}

void plc_module_init(const wxString& folder)
{
    plc_module_FreeAll();
    // Installed before the folder is looked at, so each early return below leaves the limits
    // answering from an empty table.
    InstallPlcModelLimits(&PlcModule_Limits());
    if (folder.empty() || !wxDirExists(folder))
        return;
    wxString dirPath = folder;
    if (!dirPath.EndsWith("/"))
        dirPath += "/";

    std::vector<wxString> names;
    {
        // The inner block closes the directory before any package is opened.
        wxDir dir(dirPath);
        if (!dir.IsOpened())
            return;
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
            if (name.EndsWith(".datz"))
                names.push_back(name);
    }
    // Name order, so which of two packages of one type is kept does not depend on
    // the file system.
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
        // Compares UTF-8 bytes, so the order ignores the locale and upper case sorts first: B.datz
        // comes before a.datz.
        return std::string(a.utf8_str()) < std::string(b.utf8_str());
    });

    std::vector<std::unique_ptr<Str_PlcModule>> loaded;
    int32_t largest = -1;
    for (const wxString& name : names) {
        wxString why;
        auto m = plc_module_Load(dirPath + name, &why);
        if (!m) {
            Host().OutputLine(wxString::Format("Model module %s not loaded: %s", name, why));
            continue;
        }
        plc_module_Layout(*m);
        largest = std::max(largest, m->type);
        loaded.push_back(std::move(m));
    }
    if (loaded.empty())
        return;

    // Sized once for the largest type, so no slot moves while records are placed. Types 3 and 240
    // alone give 241 slots, 239 of them null.
    g_table.resize(static_cast<size_t>(largest) + 1);
    for (auto& m : loaded) {
        auto& slot = g_table[static_cast<size_t>(m->type)];
        // An occupied slot belongs to a package earlier in name order, which stays; the later
        // record is reported and freed.
        if (!slot) {
            slot = std::move(m);
            continue;
        }
        const wxString fresh = ModelName(*m);
        Host().OutputLine(wxString::Format(wxString::FromUTF8("%s,%s的型号重复,无法加载%s"), fresh, ModelName(*slot), fresh));
        plc_module_Free(m);
    }
}

int plc_module_Count()
{
    return static_cast<int>(g_table.size());
}

Str_PlcModule* plc_module_At(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= g_table.size())
        return nullptr;
    return g_table[static_cast<size_t>(index)].get();
}

// A result of 0 stands both for an absent model and for one without flags; use plc_module_At to
// tell them apart.
uint32_t plc_module_GetLinkFlags(int index)
{
    const Str_PlcModule* m = plc_module_At(index);
    return m ? m->link : 0;
}

wxString plc_module_GetCPath(int index)
{
    const Str_PlcModule* m = plc_module_At(index);
    return m ? m->cpath : wxString();
}
