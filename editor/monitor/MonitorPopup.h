// The monitor canvas's popup on an element: one submenu per operand offering to
// invert, pulse or force a bit or to write a value, the table of the commands
// the items stand for (ids 6179 to 6248), and running one of them on the link.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <wx/string.h>

class CElement;
class CElementParam;

// What an item of the popup does.
namespace MonitorAction {
enum : uint32_t {
    Invert = 0,
    Unused = 1,
    Pulse = 2,
    ForceOn = 3,
    ForceOff = 4,
    DifferentialMonitor = 5, // shown; nothing behind it
    WriteValue = 6,
};
}

// Command ids of the popup.
namespace MonitorPopupId {
enum : int {
    First = 6179,
    Last = 6248,
    Count = Last - First + 1,
    FindAddress = 5035, // the ladder frame's find command
    Automatic = -1,     // an id the menu gives itself
};
}

struct MonitorPopupEntry {
    uint32_t action = MonitorAction::Invert;
    CElementParam* operand = nullptr; // none: an empty entry
};

class CMonitorPopupTable
{
public:
    // Every entry back to action 0 without operand.
    void ClearPopupTable();
    // The entry of a command id; null outside 6179..6248.
    const MonitorPopupEntry* Find(int id) const;
    MonitorPopupEntry* Find(int id);

private:
    std::array<MonitorPopupEntry, MonitorPopupId::Count> entries_ {};
};

// One item of a popup plan: a command (its id, or Automatic), a separator, or
// a submenu with its items.
struct MonitorMenuItem {
    enum class Kind { Command, Separator, Submenu };
    Kind kind = Kind::Command;
    int id = MonitorPopupId::Automatic;
    wxString label;
    std::vector<MonitorMenuItem> items;
};
using MonitorMenuPlan = std::vector<MonitorMenuItem>;

// The popup of a hit kind with the block's current element: only an element
// (CanvasRegion::Element) gives one: false and an empty plan otherwise. The
// table is cleared and refilled when the element has operands.
bool MonitorPopup_Build(int kind, CElement* current, CMonitorPopupTable& table, MonitorMenuPlan& plan);
// Appends one operand's submenu, its items taking ids from nextId on. Items
// stop when the ids run out; an operand without any item adds nothing.
void AppendOperandMenu(MonitorMenuPlan& plan, CElementParam& operand, int& nextId, CMonitorPopupTable& table);

// Asks the value of a write (the value dialog); false when cancelled.
class IMonitorValueAsk
{
public:
    virtual ~IMonitorValueAsk() = default;
    virtual bool AskValue(CElementParam& operand, uint32_t& value) = 0;
};

// The controller memory address of an operand's byte on a model; false when
// the model has no module loaded or the address does not fit the 16 bits of a
// request.
bool MonitorCommand_Address(int model, const CElementParam& operand, uint16_t& address);
// Runs the command of an entry on the link for the project's model. True when
// the controller acknowledged, and when nothing was to be sent (an empty entry,
// the differential monitor, a cancelled value). A refused request logs
// "通讯错误"; an operand without an address sends nothing and says so.
bool MonitorCommand_Run(const MonitorPopupEntry& entry, int model, IMonitorValueAsk& ask);
