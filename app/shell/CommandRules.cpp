/*
 * Answers, from a command id and a snapshot of the frame's flags, whether the command is enabled
 * and whether it is ticked. CommandRules_For keeps no state of its own, while a process-wide set
 * remembers the ids that have no handler yet. CommandRules_SetHandled edits that set and
 * CommandRules_Handled reads it. The two answers do not consult each other, so a caller has to
 * combine them.
 */
#include "app/shell/CommandRules.h"

#include <set>

#include "app/shell/CommandIds.h"

namespace {

struct KeyBit {
    int id;
    const char* key;
    unsigned bit;
};
// Read in both directions: ViewToggle_Key goes from id to key, ViewBit_OfKey from key to bit. A
// view toggle without a row here would be enabled but stay unticked.
const KeyBit kViewKeys[] = {
    {Cmd::ViewSymbol, "symbol", ViewBit_Symbol}, {Cmd::ViewCross, "cross", ViewBit_Cross},
    {Cmd::ViewMemory, "memory", ViewBit_Memory}, {Cmd::ViewStatus, "status", ViewBit_Status},
    {Cmd::ViewLadder, "ld", ViewBit_Ladder},     {Cmd::ViewStl, "stlv", ViewBit_Stl},
    {Cmd::ViewIoConfig, "ioconfig", ViewBit_IoConfig},
};

// Ids whose handlers other parts of the program bring.
std::set<int>& Unhandled()
{
    // Filled on the first call, so it is ready even when that call comes during another file's
    // static initialisation.
    static std::set<int> ids = [] {
        std::set<int> s;
        for (int id : {Cmd::SaveAsImage, Cmd::SaveAsHex, Cmd::PlcRun, Cmd::PlcStop,
                       Cmd::PlcDownload, Cmd::PlcUpload, Cmd::OpenUpload, Cmd::PowerOnReset, Cmd::PlcClear,
                       Cmd::CommSettings, Cmd::GoOnLine, Cmd::GoOffLine, Cmd::UpdateCheck, Cmd::About,
                       Cmd::SdFileBrowser, Cmd::SdFileConverter})
            s.insert(id);
        return s;
    }();
    return ids;
}

// Leaves setsCheck false, so the caller does not touch a tick.
CommandState Enabled(bool on)
{
    CommandState s;
    s.ruled = true;
    s.setsEnable = true;
    s.enable = on;
    return s;
}

// The counterpart of Enabled: setsEnable stays false, so these commands keep whatever enabled
// state they have.
CommandState Ticked(bool on)
{
    CommandState s;
    s.ruled = true;
    s.setsCheck = true;
    s.check = on;
    return s;
}

bool InRange(int id, int first, int last)
{
    return id >= first && id <= last;
}

bool LadderEditId(int id)
{
    // 6014, 6015, 6017 and 6018 .. 6036: 6016 is not one of them.
    return InRange(id, Cmd::LadderEditFirst, Cmd::LadderEditLast) && id != Cmd::LadderEditFirst + 2;
}

} // namespace

unsigned ViewBit_OfKey(const wxString& key)
{
    for (const KeyBit& k : kViewKeys)
        if (key == k.key)
            return k.bit;
    // The device configuration has no toggle id in kViewKeys, so its key is matched here.
    return key == "VN5config" ? ViewBit_DeviceConfig : 0u;
}

wxString ViewToggle_Key(int id)
{
    for (const KeyBit& k : kViewKeys)
        if (id == k.id)
            return k.key;
    return wxString();
}

CommandState CommandRules_For(int id, const CommandFlags& f)
{
    const bool idle = !f.monitoringRuns;
    CommandState s;
    switch (id) {
    case Cmd::Close:
    case Cmd::SaveAs:
    case Cmd::SaveAsImage:
    case Cmd::SaveAsHex:
        s = Enabled(f.docExists);
        break;
    case Cmd::Save:
        s = Enabled(f.docExists && f.modified);
        break;
    case Cmd::Open:
    case Cmd::New:
    case Cmd::PlcDownload:
    case Cmd::PlcUpload:
        s = Enabled(idle);
        break;
    case Cmd::ProjectPassword:
        s = Enabled(f.docExists && idle);
        break;
    case Cmd::ProjectProperties:
        s = Enabled(f.docExists && idle && f.propertiesDialog);
        break;
    case Cmd::CompileBlock:
    case Cmd::CompileProject:
        s = Enabled(f.docExists && f.open && idle);
        break;
    case Cmd::RamResource:
        s = Enabled(f.docExists && f.open && idle && f.ramResDialog);
        break;
    case Cmd::DeleteComments:
        s = Enabled(f.docExists && f.open && !f.locked && idle);
        break;
    case Cmd::PlcMonitor:
        s = Enabled(f.docExists && f.open);
        // Without a document the command is disabled and its tick is left as it was, not cleared.
        if (f.docExists) {
            s.setsCheck = true;
            s.check = f.monitorMode;
        }
        break;
    case Cmd::CommSettings:
    case Cmd::GoOnLine:
        s = Enabled(!f.onLine);
        break;
    case Cmd::GoOffLine:
        s = Enabled(f.onLine);
        break;
    case Cmd::DeviceConfig:
        s = Enabled(true);
        s.setsCheck = true;
        s.check = (f.openViews & ViewBit_DeviceConfig) != 0;
        break;
    case Cmd::WorkspacePane:
        s = Ticked(f.workspaceShown);
        break;
    case Cmd::OutputPane:
        s = Ticked(f.outputShown);
        break;
    case Cmd::CommentTable:
        s = Ticked(f.showCommentTable);
        break;
    case Cmd::BlockTitle:
        s = Ticked(f.showBlockTitle);
        break;
    default:
        // Id ranges are tested here because they cannot be case labels. An id that fits none of
        // them leaves with ruled still false.
        if (InRange(id, Cmd::RecentFirst, Cmd::RecentLast)) {
            s = Enabled(idle);
        } else if (InRange(id, Cmd::ViewSymbol, Cmd::ViewIoConfig)) {
            s = Enabled(f.docExists);
            s.setsCheck = true;
            // Goes from id to key to bit: Cmd::ViewLadder gives "ld", then 1u << 4 = 16, and is
            // ticked when openViews contains 16.
            s.check = (f.openViews & ViewBit_OfKey(ViewToggle_Key(id))) != 0;
        } else if (LadderEditId(id)) {
            s = Enabled(f.ladderActive && !f.monitorShown);
        }
        break;
    }
    return s;
}

bool CommandRules_Handled(int id)
{
    // An id that was never in the set counts as handled, even one the rules do not know.
    return Unhandled().count(id) == 0;
}

void CommandRules_SetHandled(int first, int last, bool handled)
{
    // Both ends are included, and first greater than last changes nothing. Repeating a call is
    // harmless because the ids form a set.
    for (int id = first; id <= last; ++id) {
        if (handled)
            Unhandled().erase(id);
        else
            Unhandled().insert(id);
    }
}
