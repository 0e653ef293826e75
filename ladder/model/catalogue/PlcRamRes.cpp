/*
 * Carries RAM-resource settings between a project's text block and an entry of the shared model
 * table, and renders the same entry for generated sources. Writing and applying a block depend on
 * one field order, because a value is cut off at the key that follows it. Applying sizes to the
 * user model goes through the module's own reader and then its layout step. An index without a
 * model changes nothing in the table.
 */
#include "ladder/model/catalogue/PlcRamRes.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ladder/model/project/ConfigDocInfo.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"

namespace {

// Pairs a key with a member pointer, so one loop can write all the sizes.
struct Key {
    const char* name;
    int32_t PlcRamRes::*field;
};
// The values a block carries, in its order.
const Key kBlockKeys[] = {
    {"acc", &PlcRamRes::acc}, {"lb", &PlcRamRes::lb},     {"ib", &PlcRamRes::ib},
    {"qb", &PlcRamRes::qb},   {"mb", &PlcRamRes::mb},     {"t", &PlcRamRes::t},
    {"c", &PlcRamRes::c},     {"sb", &PlcRamRes::sb},     {"smb", &PlcRamRes::smb},
    {"ai", &PlcRamRes::ai},   {"aq", &PlcRamRes::aq},     {"vb", &PlcRamRes::vb},
    {"PN_P", &PlcRamRes::PN_P}, {"PN_N", &PlcRamRes::PN_N}, {"SubLay", &PlcRamRes::SubLay},
};

size_t FindKey(const wxString& text, const wxString& key, size_t from = 0)
{
    return plc_RamResFindKey(text, key, from);
}

// The value after `key` up to the line break before `end`; false when either is missing.
bool Between(const wxString& text, const wxString& key, const wxString& end, wxString& value)
{
    const size_t start = FindKey(text, key);
    if (start == wxString::npos)
        return false;
    const size_t from = start + key.length();
    // The search starts right behind the key, so an empty value is still found: in "cpath,\nlink,"
    // the end lies at once and the result is an empty string. As `end` names the next key, fields
    // out of order are not matched.
    const size_t stop = text.find(end, from);
    if (stop == wxString::npos)
        return false;
    value = text.Mid(from, stop - from);
    // A block that went through a CR LF file keeps its CR before the line feed.
    if (value.EndsWith("\r"))
        value.RemoveLast();
    return true;
}

// Base-2 digits; -1 (all bits) when the text is not a number of at most 32 digits.
uint32_t BinaryValue(const wxString& text)
{
    // The parser leaves v alone on failure, so this start value is the result for a malformed
    // text.
    uint32_t v = 0xFFFFFFFFu;
    plc_LinkFlagsParse(text, v);
    return v;
}

// Keeps the low 32 bits as a signed number, which is what "%d" prints: 3000000000 becomes
// -1294967296.
int Wrap(int64_t v)
{
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))));
}

} // namespace

size_t plc_RamResFindKey(const wxString& text, const wxString& key, size_t from)
{
    // A hit inside a line is rejected and the search resumes one character later. For key "c," in
    // "acc,4\nc,16" the hit at 2 follows a 'c' and is passed over; the one at 6 follows a line
    // feed and counts.
    for (size_t at = text.find(key, from); at != wxString::npos; at = text.find(key, at + 1))
        if (at == 0 || text[at - 1] == '\n')
            return at;
    return wxString::npos;
}

wxString plc_LinkFlagsDigits(uint32_t flags)
{
    wxString digits;
    // Bits above 7 are not written; 0x48 gives "01001000".
    for (int b = 7; b >= 0; --b)
        digits += (flags >> b) & 1u ? '1' : '0';
    return digits;
}

bool plc_LinkFlagsParse(const wxString& text, uint32_t& flags)
{
    // At most 32 digits, so the shifts below push no digit out.
    if (text.empty() || text.length() > 32)
        return false;
    uint32_t v = 0;
    for (wxUniChar c : text) {
        if (c != '0' && c != '1')
            return false;
        v = (v << 1) | (c == '1' ? 1u : 0u);
    }
    flags = v;
    return true;
}

void plc_RamResBlockText(wxString& out, int index)
{
    out.clear();
    Str_PlcModule* m = plc_module_At(index);
    if (!m)
        return;
    if (index == PlcModule_UserModelType)
        m->link |= PlcLink::UserModel;
    out = "RamRes={\n";
    for (const Key& k : kBlockKeys)
        out += wxString::Format("%s,%d\n", k.name, m->ram.*k.field);
    out += "mcu," + Cp936_FieldText(m->mcuText, sizeof m->mcuText) + "\n";
    out += "cpath," + m->cpath + "\n";
    // plc_RamResApply finds the end of the link value by the "\n}" written here.
    out += "link," + plc_LinkFlagsDigits(m->link) + "\n}\n";
}

void plc_RamResApply(const wxString& block, int index)
{
    Str_PlcModule* m = plc_module_At(index);
    if (!m)
        return;
    const bool user = index == PlcModule_UserModelType;

    if (user) {
        const size_t from = FindKey(block, "acc");
        // The slice runs from the "acc" line up to the "cpath," line, so it also holds the mcu
        // line. If either key is missing the sizes stay as they are.
        const size_t to = from == wxString::npos ? from : FindKey(block, "cpath,", from);
        if (to != wxString::npos) {
            std::string bytes;
            // The whole slice is encoded before the model is touched. On failure the sizes remain,
            // but the path, flags and core name below are still applied.
            if (Cp936_Encode(block.Mid(from, to - from), bytes)) {
                plc_module_ReadRamRes(*m, bytes.c_str());
                // Must follow the reading, since the layout is computed from the sizes just
                // stored.
                plc_module_Layout(*m);
            } else {
                Host().OutputLine(wxString::Format(
                    "RAM resources of model %d not applied: the text has no CP936 form", index));
            }
        }
    }

    wxString value;
    if (Between(block, "cpath,", "\nlink,", value))
        m->cpath = value;

    m->link = 0;
    if (Between(block, "link,", "\n}", value)) {
        // A malformed value comes back as all bits set. The user-model flag follows the index and
        // not the text: it is forced on for the user model and stripped for others.
        const uint32_t v = BinaryValue(value);
        m->link = user ? (v | PlcLink::UserModel) : (v & ~uint32_t(PlcLink::UserModel));
    }

    if (Between(block, "mcu,", "\ncpath,", value)) {
        // Converted in a local buffer first, so a name that is refused leaves the model's old one
        // whole.
        char field[sizeof m->mcuText];
        if (Cp936_ToField(value, field, sizeof field))
            std::copy(field, field + sizeof field, m->mcuText);
    }
}

void plc_LinkFlagsText(uint32_t flags, wxString& out)
{
    static const std::pair<uint32_t, const char*> kOrder[] = {
        {PlcLink::prghead, "prghead, "},   {PlcLink::ApiOff, "ApiOff, "}, {PlcLink::plcParam, "plcParam, "},
        {PlcLink::plcConst, "plcConst, "}, {PlcLink::plcRev, "plcRev, "}, {PlcLink::DevPm, "DevPm, "},
    };
    out = "link: ";
    // Flags without an entry in the table are left out of the text; with none set it is just
    // "link: ".
    for (const auto& [bit, text] : kOrder)
        if (flags & bit)
            out += text;
}

void plc_RamResText(wxString& out, int index)
{
    out.clear();
    const Str_PlcModule* m = plc_module_At(index);
    if (!m)
        return;
    const PlcRamRes& r = m->ram;
    out = wxString::Format("acc:%d, lb:%d, ib:%d, qb:%d, mb:%d, t:%d, c:%d, sb:%d, smb:%d, ai:%d, aq:%d\r\n", r.acc,
                           r.lb, r.ib, r.qb, r.mb, r.t, r.c, r.sb, r.smb, r.ai, r.aq);
    out += wxString::Format("; vb:%d, PN_P:%d, PN_N:%d, SubLay:%d, \r\n", r.vb, r.PN_P, r.PN_N, r.SubLay);
    wxString flags;
    plc_LinkFlagsText(m->link, flags);
    out += "; " + flags + "\r\n";
    // The last line has no line end, and the first has no leading "; " as the later ones do.
    out += wxString::Format("; nPlcType: %d, sPlcType: %s, s_KavelTypeName: %s", m->type,
                            Cp936_FieldText(m->txtType, sizeof m->txtType), ConfigDoc_PlcTypeName());
}

// Appends to `out` without clearing it, unlike the other text functions here, so earlier contents
// survive even without a model.
void plc_RamResDefines(wxString& out, int index)
{
    const Str_PlcModule* m = plc_module_At(index);
    if (!m)
        return;
    auto line = [&out](const char* name, int64_t value) {
        out += wxString::Format("#define\t%-25s%d\r\n", name, Wrap(value));
    };
    const int low = m->ApiOffRam[0] & 0xFF;
    const int high = m->ApiOffRam[0] >> 8;
    line("x_nPlcType", low);
    line("x_nMcuType", high);
    out += wxString::Format("#define\t%-25s(%d|((unsigned short)%d<<8))\r\n", ApiOffRam_Name(0), low, high);
    for (int e = 1; e < ApiOff::NamedCount; ++e)
        line(ApiOffRam_Name(e), m->ApiOffRam[e]);
    const PlcRamRes& r = m->ram;
    line("NubSubCallLay", r.SubLay);
    line("NubIntCallLay", r.IntSubLay);
    out += "\r\n";
    // Two bytes for each analog channel, timer or counter value. The product is formed in 64 bits,
    // so it cannot overflow before Wrap cuts it.
    line("AIBCOUNT", 2 * int64_t(r.ai));
    line("AQBCOUNT", 2 * int64_t(r.aq));
    line("TBCURCOUNT", 2 * int64_t(r.t));
    line("CBCURCOUNT", 2 * int64_t(r.c));
    // One bit per timer, rounded up to whole bytes: 16 timers need 2 bytes, 17 need 3.
    line("TBCOUNT", (int64_t(r.t) + 7) / 8);
    line("CBCOUNT", (int64_t(r.c) + 7) / 8);
    line("IBCOUNT", r.ib);
    line("QBCOUNT", r.qb);
    line("MBCOUNT", r.mb);
    line("SBCOUNT", r.sb);
    line("SMBCOUNT", r.smb);
    line("VBCOUNT", r.vb);
}
