/*
 * Builds the popup plan for an element and later runs a command from it. MonitorPopup_Build
 * empties the table, then passes one running id through AppendOperandMenu for each operand in
 * turn; an item with an action stores that action and a pointer to the operand under its own id.
 * Find turns an id back into its entry, which MonitorCommand_Run makes into a link request.
 * Entries do not own their operands, so they hold good just while the element's operands exist and
 * until the next build refills the table.
 */
#include "editor/monitor/MonitorPopup.h"

#include <wx/intl.h>

#include "comm/link/CommandSet.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/codes/OperandTypes.h"
#include "support/host/Host.h"
#include "support/text/SourceText.h"

namespace {

MonitorMenuItem Command(int id, const wxString& label)
{
    MonitorMenuItem item;
    item.kind = MonitorMenuItem::Kind::Command;
    item.id = id;
    item.label = label;
    return item;
}

MonitorMenuItem MenuSeparator()
{
    MonitorMenuItem item;
    item.kind = MonitorMenuItem::Kind::Separator;
    return item;
}

MonitorMenuItem Submenu(const wxString& label)
{
    MonitorMenuItem item;
    item.kind = MonitorMenuItem::Kind::Submenu;
    item.label = label;
    return item;
}

// Operand areas: bits that take every bit command, T and C bits, values.
constexpr int kLastForcedBitArea = OperandType::V;
// AppendOperandMenu compares areas with <= and >=, so renumbering the OperandType codes changes
// which items an operand gets.
constexpr int kLastBitArea = OperandType::C;
constexpr int kFirstValueArea = OperandType::IB;
constexpr int kLastValueArea = OperandType::LD;

} // namespace

void CMonitorPopupTable::ClearPopupTable()
{
    // Action 0 is Invert, so the null operand is what marks an entry as empty.
    entries_.fill(MonitorPopupEntry {});
}

const MonitorPopupEntry* CMonitorPopupTable::Find(int id) const
{
    // Id 6179 maps to index 0 and 6248 to index 69; the check has to come first, as a lower id
    // would wrap to a huge index.
    if (id < MonitorPopupId::First || id > MonitorPopupId::Last)
        return nullptr;
    return &entries_[static_cast<size_t>(id - MonitorPopupId::First)];
}

MonitorPopupEntry* CMonitorPopupTable::Find(int id)
{
    return const_cast<MonitorPopupEntry*>(static_cast<const CMonitorPopupTable*>(this)->Find(id));
}

void AppendOperandMenu(MonitorMenuPlan& plan, CElementParam& operand, int& nextId, CMonitorPopupTable& table)
{
    const int area = operand.GetArea();
    if (area < 0 || area > kLastValueArea)
        return;
    const int entryId = nextId;
    MonitorMenuItem sub = Submenu(operand.GetText());
    // Each item with an action takes the next id; none is left after 6248.
    auto take = [&](std::vector<MonitorMenuItem>& into, const char* label, uint32_t action) {
        // Nothing has been changed yet when the ids run out, so a failed take leaves the menu and
        // nextId as they were.
        MonitorPopupEntry* entry = table.Find(nextId);
        if (!entry)
            return false;
        *entry = MonitorPopupEntry {action, &operand};
        into.push_back(Command(nextId, U8(label)));
        ++nextId;
        return true;
    };
    bool room = true;
    if (area <= kLastForcedBitArea) {
        // The && chain stops at the first item that gets no id. A bit operand that comes first
        // takes 6179 to 6182 in this block and 6183 for the differential monitor.
        room = take(sub.items, "反转(NOT)(&V)", MonitorAction::Invert) &&
               take(sub.items, "微分(a)", MonitorAction::Pulse);
        if (room) {
            MonitorMenuItem write = Submenu(U8("写入"));
            room = take(write.items, "ON", MonitorAction::ForceOn) && take(write.items, "OFF", MonitorAction::ForceOff);
            if (!write.items.empty())
                sub.items.push_back(write);
        }
    }
    if (room && area <= kLastBitArea) {
        if (!sub.items.empty())
            sub.items.push_back(MenuSeparator());
        room = take(sub.items, "微分监视器(I)", MonitorAction::DifferentialMonitor);
        if (!room && sub.items.back().kind == MonitorMenuItem::Kind::Separator)
            sub.items.pop_back();
    }
    if (room && area >= kFirstValueArea)
        take(sub.items, "写入VALUE", MonitorAction::WriteValue);
    if (sub.items.empty())
        return;
    // Tests the id at entry rather than the operand's position, so an earlier operand that added
    // nothing does not cost the first submenu its separator.
    if (entryId == MonitorPopupId::First)
        plan.push_back(MenuSeparator());
    plan.push_back(sub);
}

bool MonitorPopup_Build(int kind, CElement* current, CMonitorPopupTable& table, MonitorMenuPlan& plan)
{
    plan.clear();
    constexpr int kElementKind = 4;
    if (kind != kElementKind)
        return false;
    if (current && current->GetParamCount() > 0) {
        plan.push_back(Command(MonitorPopupId::FindAddress, U8("查找地址(&Ctrl+F)")));
        table.ClearPopupTable();
        int nextId = MonitorPopupId::First;
        for (int i = 0; i < current->GetParamCount(); ++i)
            if (CElementParam* operand = current->GetParam(i))
                AppendOperandMenu(plan, *operand, nextId, table);
    }
    plan.push_back(MenuSeparator());
    plan.push_back(Command(MonitorPopupId::Automatic, U8("属性")));
    return true;
}

bool MonitorCommand_Address(int model, const CElementParam& operand, uint16_t& address)
{
    // A negative result stands for an operand without an address. The range check comes before the
    // cast, which would cut 0x10000 down to 0.
    const int a = PlcModule_OperandAddr(model, operand.GetArea(), operand.GetValue());
    if (a < 0 || a > 0xFFFF)
        return false;
    address = static_cast<uint16_t>(a);
    return true;
}

bool MonitorCommand_Run(const MonitorPopupEntry& entry, int model, IMonitorValueAsk& ask)
{
    CElementParam* operand = entry.operand;
    if (!operand)
        return true;
    const uint32_t action = entry.action;
    if (action != MonitorAction::Invert && action != MonitorAction::Pulse && action != MonitorAction::ForceOn &&
        action != MonitorAction::ForceOff && action != MonitorAction::WriteValue)
        return true;
    // A request to an unknown address would change some other byte of a running controller.
    auto noAddress = [operand] {
        Host().OutputLine(wxString::Format(
            wxGetTranslation(U8("%s: 控制器型号模块未装载，地址无法确定，未发送。")), operand->GetText()));
        return false;
    };
    uint16_t address = 0;
    // Checked before the value is asked for, so the user is not prompted for an operand that has
    // no address.
    if (!MonitorCommand_Address(model, *operand, address))
        return noAddress();
    // Eight bits share one byte address, so operand value 21 is bit 5 of its byte.
    const int bit = static_cast<int>(operand->GetValue() % 8);
    bool ok = false;
    switch (action) {
    case MonitorAction::Invert:
        ok = comm_BitInvert(address, bit);
        break;
    case MonitorAction::Pulse:
        ok = comm_BitPulse(address, bit);
        break;
    case MonitorAction::ForceOn:
        ok = comm_BitSet(address, bit, 1);
        break;
    case MonitorAction::ForceOff:
        ok = comm_BitSet(address, bit, 0);
        break;
    default: {
        uint32_t value = 0;
        if (!ask.AskValue(*operand, value))
            return true;
        // AskValue gets the operand as a non-const reference and may change it, so the address is
        // worked out again before the write.
        if (!MonitorCommand_Address(model, *operand, address))
            return noAddress();
        ok = comm_ValueWrite(address, value, OperandType_Size(operand->GetArea()));
        break;
    }
    }
    if (!ok)
        Host().OutputLine(wxGetTranslation(U8("通讯错误")));
    return ok;
}
