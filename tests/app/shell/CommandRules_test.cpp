// The update rules of the main frame's commands as a table of flags.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/CommandIds.h"
#include "app/shell/CommandRules.h"

namespace {

// The starting point for most tests here: a document with its project open and every other flag at
// its default. The tests then change single flags, so a changed answer can be put down to that
// flag.
CommandFlags OpenProject()
{
    CommandFlags f;
    f.docExists = true;
    f.open = true;
    return f;
}

// Checks first that a rule exists and that it sets the enabled state. Without this a false could
// also come from a command that has no rule. The check does not stop the test, so the state is
// returned either way.
bool Enabled(int id, const CommandFlags& f)
{
    const CommandState s = CommandRules_For(id, f);
    EXPECT_TRUE(s.ruled && s.setsEnable) << id;
    return s.enable;
}

} // namespace

TEST(CommandRules, MonitoringDisablesTheProjectAndTransferCommands)
{
    CommandFlags f = OpenProject();
    f.monitoringRuns = true;
    // The recent projects are sampled at the first id, the last and one more, as they share one
    // rule over a range of ids.
    for (int id : std::vector<int>{Cmd::New, Cmd::Open, Cmd::RecentFirst, Cmd::RecentFirst + 4, Cmd::RecentLast, Cmd::PlcDownload,
                   Cmd::PlcUpload, Cmd::ProjectPassword, Cmd::ProjectProperties, Cmd::CompileBlock,
                   Cmd::CompileProject, Cmd::RamResource, Cmd::DeleteComments})
        EXPECT_FALSE(Enabled(id, f)) << id;
    // Only this flag changes, so the commands refused above must all come back. That shows
    // monitoring alone was holding them.
    f.monitoringRuns = false;
    for (int id : {Cmd::New, Cmd::Open, Cmd::RecentFirst, Cmd::RecentLast, Cmd::PlcDownload, Cmd::PlcUpload,
                   Cmd::ProjectPassword, Cmd::ProjectProperties, Cmd::CompileBlock, Cmd::CompileProject,
                   Cmd::RamResource, Cmd::DeleteComments})
        EXPECT_TRUE(Enabled(id, f)) << id;
}

TEST(CommandRules, WithoutADocument)
{
    const CommandFlags none;
    for (int id : {Cmd::Save, Cmd::SaveAs, Cmd::Close, Cmd::SaveAsImage, Cmd::SaveAsHex, Cmd::ViewSymbol,
                   Cmd::ViewCross, Cmd::ViewMemory, Cmd::ViewStatus, Cmd::ViewLadder, Cmd::ViewStl,
                   Cmd::ViewIoConfig, Cmd::ProjectPassword, Cmd::CompileProject, Cmd::PlcMonitor})
        EXPECT_FALSE(Enabled(id, none)) << id;
    // These three need no document, since they are ways to begin from nothing.
    EXPECT_TRUE(Enabled(Cmd::DeviceConfig, none));
    EXPECT_TRUE(Enabled(Cmd::New, none));
    EXPECT_TRUE(Enabled(Cmd::Open, none));
    // setsCheck false means the rule leaves the tick alone, which differs from a rule that clears
    // it.
    EXPECT_FALSE(CommandRules_For(Cmd::PlcMonitor, none).setsCheck) << "no tick without a document";
}

TEST(CommandRules, TableOfSingleRules)
{
    // Each row names a command, one change of flags, and the enabled state before and after it.
    // Save, for example, is off for the unmodified project and on once modified is set.
    const struct {
        int id;
        void (*set)(CommandFlags&);
        bool before, after;
    } cases[] = {
        // Save needs a modified document.
        {Cmd::Save, [](CommandFlags& f) { f.modified = true; }, false, true},
        // Delete comments not on a locked project.
        {Cmd::DeleteComments, [](CommandFlags& f) { f.locked = true; }, true, false},
        // Compile needs the project open.
        {Cmd::CompileProject, [](CommandFlags& f) { f.open = false; }, true, false},
        {Cmd::CommSettings, [](CommandFlags& f) { f.onLine = true; }, true, false},
        {Cmd::GoOnLine, [](CommandFlags& f) { f.onLine = true; }, true, false},
        {Cmd::GoOffLine, [](CommandFlags& f) { f.onLine = true; }, false, true},
        // Ladder editing only in the active ladder view without the monitor.
        {Cmd::LadderEditFirst, [](CommandFlags& f) { f.ladderActive = true; }, false, true},
        {Cmd::LadderEditLast, [](CommandFlags& f) { f.ladderActive = true; }, false, true},
        {Cmd::LadderEditFirst + 4, [](CommandFlags& f) { f.ladderActive = true; }, false, true},
        // Properties and RAM resource wait for their dialogs.
        {Cmd::ProjectProperties, [](CommandFlags& f) { f.propertiesDialog = false; }, true, false},
        {Cmd::RamResource, [](CommandFlags& f) { f.ramResDialog = false; }, true, false},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so the changes of earlier rows do not add up.
        CommandFlags f = OpenProject();
        EXPECT_EQ(Enabled(c.id, f), c.before) << c.id;
        c.set(f);
        EXPECT_EQ(Enabled(c.id, f), c.after) << c.id;
    }
    CommandFlags shown = OpenProject();
    shown.ladderActive = true;
    // ladderActive alone would enable the edit commands, as the table shows. With the monitor
    // shown they must be off all the same.
    shown.monitorShown = true;
    EXPECT_FALSE(Enabled(Cmd::LadderEditFirst + 10, shown));
    // The ids have gaps: offsets 0 and 4 are ladder commands and 2 is not, so a plain range test
    // on the id would be wrong.
    EXPECT_FALSE(CommandRules_For(Cmd::LadderEditFirst + 2, shown).ruled) << "6016 is not a ladder command";
}

TEST(CommandRules, Ticks)
{
    CommandFlags f = OpenProject();
    EXPECT_FALSE(CommandRules_For(Cmd::PlcMonitor, f).check);
    // The monitor's tick follows monitorMode, not monitoringRuns, which disables commands, nor
    // monitorShown, which stops ladder editing.
    f.monitorMode = true;
    EXPECT_TRUE(CommandRules_For(Cmd::PlcMonitor, f).check);

    // Two bits at once show that each view is ticked by its own bit and not by openViews merely
    // being nonzero. The loop relies on the view ids running without a break from ViewSymbol to
    // ViewIoConfig.
    f.openViews = ViewBit_Ladder | ViewBit_Cross;
    for (int id = Cmd::ViewSymbol; id <= Cmd::ViewIoConfig; ++id) {
        const CommandState s = CommandRules_For(id, f);
        EXPECT_TRUE(s.setsCheck);
        EXPECT_EQ(s.check, id == Cmd::ViewLadder || id == Cmd::ViewCross) << id;
    }
    EXPECT_FALSE(CommandRules_For(Cmd::DeviceConfig, f).check) << "no view ticks it";

    const struct {
        int id;
        // A pointer to member lets one loop set a different flag for each row.
        bool CommandFlags::*flag;
    } toggles[] = {{Cmd::WorkspacePane, &CommandFlags::workspaceShown},
                   {Cmd::OutputPane, &CommandFlags::outputShown},
                   {Cmd::CommentTable, &CommandFlags::showCommentTable},
                   {Cmd::BlockTitle, &CommandFlags::showBlockTitle}};
    for (const auto& t : toggles) {
        CommandFlags g;
        EXPECT_FALSE(CommandRules_For(t.id, g).check);
        // These rules set only the tick, so they cannot go through Enabled, which expects
        // setsEnable.
        EXPECT_FALSE(CommandRules_For(t.id, g).setsEnable);
        g.*t.flag = true;
        EXPECT_TRUE(CommandRules_For(t.id, g).check) << t.id;
    }
}

TEST(CommandRules, KeysOfTheViewToggles)
{
    EXPECT_EQ(ViewToggle_Key(Cmd::ViewSymbol), "symbol");
    EXPECT_EQ(ViewToggle_Key(Cmd::ViewLadder), "ld");
    EXPECT_EQ(ViewToggle_Key(Cmd::ViewStl), "stlv");
    EXPECT_EQ(ViewToggle_Key(Cmd::ViewIoConfig), "ioconfig");
    // The two lookups are not inverses here: this id has no key, yet the key VN5config below has a
    // bit.
    EXPECT_EQ(ViewToggle_Key(Cmd::DeviceConfig), "");
    EXPECT_EQ(ViewBit_OfKey("LD"), 0u) << "keys compare exactly";
    EXPECT_EQ(ViewBit_OfKey("VN5config"), ViewBit_DeviceConfig);
}

TEST(CommandRules, CommandsOfOtherPartsWaitUntilHandled)
{
    EXPECT_FALSE(CommandRules_Handled(Cmd::PlcDownload));
    EXPECT_TRUE(CommandRules_Handled(Cmd::CompileProject));
    // The handled marks are kept outside the test, so they last until they are changed again.
    CommandRules_SetHandled(Cmd::PlcDownload, Cmd::PlcUpload);
    EXPECT_TRUE(CommandRules_Handled(Cmd::PlcDownload));
    EXPECT_TRUE(CommandRules_Handled(Cmd::PlcUpload));
    // Besides testing the reset, this restores the state the first check expects, so the test can
    // run twice in one process.
    CommandRules_SetHandled(Cmd::PlcDownload, Cmd::PlcUpload, false);
    EXPECT_FALSE(CommandRules_Handled(Cmd::PlcUpload));
}
