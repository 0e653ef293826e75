// The menus, bars and toolbars the builders make, walked item by item and
// compared with the hand-written lists of MenuGolden.h; the translation marks
// through a test catalogue; the recent-files submenu; the link menus.
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stockitem.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include "app/InstallPoints.h"
#include "app/gui/menus/RecentFiles.h"
#include "app/gui/menus/MenuBuilders.h"
#include "app/shell/CommandIds.h"
#include "app/shell/ShellGlobals.h"
#include "ladder/gui/LadderToolBitmap.h"
#include "support/gui/images/ImageBitmaps.h"
#include "tests/app/gui/menus/MenuGolden.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/WxText.h"

namespace {

using testutil::U8;

// Splits without losing empty fields. getline drops the empty piece after a final separator, so
// "a|b|" would give two parts; the check at the end adds the third. An empty text gives no parts
// at all. As a consequence, a golden list must not end in a newline, since that would add an empty
// row.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!text.empty() && text.back() == sep)
        parts.emplace_back();
    return parts;
}

// One line of a golden list taken apart. The line member holds just the fields that are compared
// as text; the picture and the translation mark are kept beside it because they need checks of
// their own.
struct GoldenRow {
    std::string line;    // "id|label|help|kind" with its ">" prefix
    std::string label, help;
    bool translate = false;
    std::string picture; // "main 43", "tool 6", "own cut" or ""
    bool pressed = false;
};

// Menu rows: "id|label|help|kind|T|picture".
std::vector<GoldenRow> GoldenMenu(const char* text)
{
    std::vector<GoldenRow> rows;
    for (const std::string& raw : Split(text, '\n')) {
        std::string line = raw;
        std::string prefix;
        // Each ">" stands for one submenu level. The marks are taken off so that the fields split
        // cleanly, then put back in front of the compared line.
        while (!line.empty() && line[0] == '>') {
            prefix += '>';
            line.erase(0, 1);
        }
        GoldenRow row;
        // A separator has no fields; its row keeps an empty label and picture and is never marked
        // for translation.
        if (line == "-") {
            row.line = prefix + "-";
            rows.push_back(row);
            continue;
        }
        const std::vector<std::string> f = Split(line, '|');
        // An EXPECT, because the fatal form cannot be used in a function that returns a value. A
        // malformed row is reported and left out. The usual short row "5035|...|...|n||" passes
        // only because Split keeps its two empty fields: five pieces from getline and one added
        // make six.
        EXPECT_EQ(f.size(), 6u) << raw;
        if (f.size() != 6)
            continue;
        row.line = prefix + f[0] + "|" + f[1] + "|" + f[2] + "|" + f[3];
        row.label = f[1];
        row.help = f[2];
        row.translate = f[4] == "T";
        row.picture = f[5];
        rows.push_back(row);
    }
    return rows;
}

// Turns a picture spec into the bitmap the item should show. "main 43" asks the main set for
// number 43, "tool 6" asks the ladder tools for number 6, and any other first word looks up the
// second one in the table below. An empty spec has no parts and gives a null bitmap, meaning no
// picture.
wxBitmap ExpectedPicture(const std::string& spec)
{
    static const std::map<std::string, OwnPicture> own = {
        {"new", OwnPicture::NewProject}, {"open", OwnPicture::OpenProject}, {"save", OwnPicture::SaveProject},
        {"cut", OwnPicture::Cut},        {"copy", OwnPicture::Copy},        {"paste", OwnPicture::Paste},
        {"print", OwnPicture::Print},    {"printsetup", OwnPicture::PrintSetup},
        {"preview", OwnPicture::PrintPreview}, {"properties", OwnPicture::Properties},
        {"ladder", OwnPicture::LadderView}, {"stl", OwnPicture::StlView}, {"hardware", OwnPicture::Hardware},
        {"about", OwnPicture::About}};
    const std::vector<std::string> f = Split(spec, ' ');
    if (f.size() != 2)
        return wxNullBitmap;
    if (f[0] == "main")
        return myXpm_GetBitmap16(std::stoi(f[1]));
    if (f[0] == "tool")
        return GetLadderToolBitmap(std::stoi(f[1]));
    const auto it = own.find(f[1]);
    // An unknown name is reported here and then treated as no picture, so a typing slip in a list
    // does not dereference the end iterator.
    EXPECT_NE(it, own.end()) << spec;
    return it == own.end() ? wxNullBitmap : MenuPicture_Bitmap({PictureSet::Own, static_cast<int>(it->second)});
}

// Compares by pixels, because separately made bitmaps can be equal without sharing data. Two
// invalid bitmaps count as the same, which is how an item without a picture matches an empty spec.
bool SameMenuPicture(const wxBitmap& a, const wxBitmap& b)
{
    if (!a.IsOk() || !b.IsOk())
        return a.IsOk() == b.IsOk();
    const wxImage x = a.ConvertToImage();
    const wxImage y = b.ConvertToImage();
    if (x.GetSize() != y.GetSize())
        return false;
    // The image keeps colour as three bytes per pixel and alpha as one byte in a separate buffer:
    // 16 by 16 gives 256 pixels, so 768 and 256 bytes. The sizes were found equal above, so
    // neither memcmp runs past a buffer.
    const size_t n = static_cast<size_t>(x.GetWidth()) * x.GetHeight();
    if (memcmp(x.GetData(), y.GetData(), n * 3) != 0)
        return false;
    // Alpha must be present in both or in neither; only then may the alpha buffers be read, since
    // an image without alpha has none.
    if (x.HasAlpha() != y.HasAlpha())
        return false;
    return !x.HasAlpha() || memcmp(x.GetAlpha(), y.GetAlpha(), n) == 0;
}

using testutil::Utf8;

// What a real menu item shows, with its line built in the same form as GoldenRow's so that the two
// lists compare directly.
struct ActualRow {
    std::string line;
    std::string label, help;
    wxBitmap picture;
};

// Goes through the menu depth first: a submenu's own row comes first, then its items with one more
// ">" in front, then the items that follow it. The golden lists have to be written in this order.
void Walk(wxMenu* menu, const std::string& prefix, std::vector<ActualRow>& out)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        ActualRow row;
        if (item->IsSeparator()) {
            row.line = prefix + "-";
            out.push_back(row);
            continue;
        }
        // The submenu test comes first, so an item that opens a submenu is "s" whatever else it
        // may be.
        const char* kind = item->IsSubMenu() ? "s" : item->IsCheckable() ? "c" : "n";
        // Generated ids are negative below wxID_AUTO_LOWEST .. wxID_AUTO_HIGHEST.
        const std::string id = item->GetId() < 0 ? "any" : std::to_string(item->GetId());
        // GetItemLabel keeps the "&" mark and the accelerator after the tab, so both are part of
        // the comparison.
        row.label = Utf8(item->GetItemLabel());
        row.help = Utf8(item->GetHelp());
        // The library gives a stock id left without a help text its own (Exit).
        if (wxIsStockID(item->GetId()) && item->GetHelp() == wxGetStockHelpString(item->GetId()))
            row.help.clear();
        row.line = prefix + id + "|" + row.label + "|" + row.help + "|" + kind;
        row.picture = item->GetBitmap();
        out.push_back(row);
        if (item->IsSubMenu())
            Walk(item->GetSubMenu(), prefix + ">", out);
    }
}

// Lines of the menu against the golden list; pictures and, with `translated`,
// the texts the test catalogue gives the marked items.
void ExpectMenu(wxMenu* menu, const char* golden, const std::string& name, bool translated = false)
{
    // A fatal failure here leaves only this helper; the calling test goes on with its next menu.
    ASSERT_NE(menu, nullptr) << name;
    std::vector<ActualRow> actual;
    Walk(menu, "", actual);
    const std::vector<GoldenRow> expected = GoldenMenu(golden);
    std::vector<std::string> want, got;
    for (const GoldenRow& r : expected) {
        std::string line = r.line;
        // Only rows marked T get the prefix, so an unmarked item that was translated all the same
        // shows up as a difference. Separators are unmarked and are therefore never split into
        // fields.
        if (translated && r.translate && !r.label.empty()) {
            // The catalogue's entry of every text is "ZZ " and the text.
            const std::vector<std::string> f = Split(line, '|');
            // f[0] still carries the ">" marks, so submenu rows stay in place. An empty help text
            // stays empty, as there is nothing to translate.
            line = f[0] + "|ZZ " + f[1] + "|" + (f[2].empty() ? "" : "ZZ " + f[2]) + "|" + f[3];
        }
        want.push_back(line);
    }
    for (const ActualRow& r : actual)
        got.push_back(r.line);
    EXPECT_EQ(got, want) << name;
    // The loop below uses one index for both lists, so they must be equally long. When only texts
    // differ, the pictures are still checked.
    if (got.size() != want.size())
        return;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Other rows end in their kind letter n, c or s, so a final "-" can only be a separator.
        if (expected[i].line.back() == '-')
            continue;
        const wxBitmap picture = ExpectedPicture(expected[i].picture);
        EXPECT_TRUE(SameMenuPicture(actual[i].picture, picture)) << name << ": " << expected[i].line;
        // Without this a named picture that failed to load would match an item that shows none,
        // since two invalid bitmaps count as equal.
        if (!expected[i].picture.empty())
            EXPECT_TRUE(picture.IsOk()) << expected[i].picture;
    }
}

// Pairs a menu builder with the list it must match. The caller owns the menu that make returns.
struct MenuCase {
    const char* name;
    std::function<wxMenu*()> make;
    const char* golden;
};

// Built on the first call and kept, so the reference stays valid. TestCatalogue reads the same
// table to collect its texts, so a menu added here gets its test translations too.
const std::vector<MenuCase>& MenuCases()
{
    static const std::vector<MenuCase> cases = {
        {"File", &NewFileMenu, golden::kFile},
        {"Edit", &MakeMenu_Edit, golden::kEdit},
        {"TableEdit", &MakeMenu_TableEdit, golden::kTableEdit},
        {"View", &MakeMenu_View, golden::kView},
        {"Plc", &MakeMenu_Plc, golden::kPlc},
        {"PlcNoDoc", &MakeMenu_PlcNoDoc, golden::kPlcNoDoc},
        {"Debug", &MakeMenu_Debug, golden::kDebug},
        {"Tools", &MakeMenu_Tools, golden::kTools},
        {"DevCfgFile", &MakeMenu_DevCfgFile, golden::kDevCfgFile},
        {"DevCfgCtrl", &MakeMenu_DevCfgCtrl, golden::kDevCfgCtrl},
        {"Help", &MakeMenu_Help, golden::kHelp},
        {"Window", &MakeMenu_Window, golden::kWindow},
        {"PcCommPopup", &MakeMenu_PcCommPopup, golden::kPcComm},
    };
    return cases;
}

// Gives each test a shown frame as the application's top window, to serve as parent for toolbars
// and as target for commands.
class MenuBuilders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "menus");
        frame->Show();
        wxTheApp->SetTopWindow(frame);
        guitest::Yield(20);
    }
    void TearDown() override
    {
        // Cleared here and not in the test that sets it, so that a failed assertion cannot leave
        // the mode on for later tests.
        g_FileBrowserMode = false;
        // Destroy puts off the deletion of a top-level window, so events are run once more before
        // the next test. Toolbars made as children go with the frame.
        frame->Destroy();
        guitest::Yield(20);
    }
    wxFrame* frame = nullptr;
};

TEST_F(MenuBuilders, EveryMenuAsItsList)
{
    for (const MenuCase& c : MenuCases()) {
        // A menu that is on no bar has no owner, so the test deletes it.
        std::unique_ptr<wxMenu> menu(c.make());
        ExpectMenu(menu.get(), c.golden, c.name);
    }
}

TEST_F(MenuBuilders, FillingBuildersAppendAfterWhatTheMenuHolds)
{
    // The list form of the item and separator appended in the loop below. It ends in a newline so
    // that a golden list can follow directly.
    const char* const kBefore = "1|first||n||\n-\n";
    struct Case {
        const char* name;
        void (*fill)(wxMenu*);
        std::string golden;
    } cases[] = {
        {"File", &MakeMenu_File, std::string(kBefore) + golden::kFile},
        {"Project", &MakeMenu_Project,
         std::string(kBefore) + "6008|Passwrod(工程密码)|设置工程文档打开密码.|n||\n"
                                "6050|Properties(工程说明)|工程文档注释...|n||tool 6"},
        {"Find", &MakeMenu_Find,
         std::string(kBefore) + "5035|&Find(查找)\tCtrl+F|更加元件名称查找.|n||\n"
                                "5036|&Replace(替换)\tCtrl+R|替换梯形图中的元件。|n||\n"
                                "6037|&Go to...(定位)...\tCtrl+G|定位到梯形图。|n||"},
        {"PcComm", &MakeMenu_PcComm, std::string(kBefore) + golden::kPcComm},
    };
    for (const Case& c : cases) {
        wxMenu menu;
        menu.Append(1, "first");
        menu.AppendSeparator();
        // The builder gets a menu that already has entries. ExpectMenu then proves that those stay
        // in front and that the new items follow in order.
        c.fill(&menu);
        ExpectMenu(&menu, c.golden.c_str(), c.name);
    }
    // On an empty menu the link items are four, the third a separator.
    std::unique_ptr<wxMenu> popup(MakeMenu_PcCommPopup());
    ASSERT_EQ(popup->GetMenuItemCount(), 4u);
    EXPECT_TRUE(popup->FindItemByPosition(2)->IsSeparator());
    // Filling an empty menu must give the same shape as the popup builder, with no extra separator
    // at the start.
    wxMenu empty;
    MakeMenu_PcComm(&empty);
    ASSERT_EQ(empty.GetMenuItemCount(), 4u);
    EXPECT_TRUE(empty.FindItemByPosition(2)->IsSeparator());
}

// Describes a bar by its builder and its menus in order. The string pointers refer to literals and
// golden lists, so copies of a case are cheap and stay valid.
struct BarCase {
    const char* name;
    wxMenuBar* (*make)();
    std::vector<std::pair<const char*, const char*>> menus; // title, golden (null: not compared)
};

// The expected make-up of each bar. Bars share the golden lists, so a change to a common menu such
// as Tools is made once in its list and checked in each bar that holds it.
std::vector<BarCase> BarCases()
{
    return {
        {"NoDoc", &MakeMenuBar_NoDoc,
         {{"&File文件", golden::kFile}, {"&Edit编辑", golden::kEdit}, {"&VN5控制器", golden::kPlcNoDoc},
          {"&View视图", golden::kView}, {"&Tools", golden::kTools}, {"&Window窗口", golden::kWindow},
          {"&Help帮助", golden::kHelp}}},
        {"Document", &MakeMenuBar_Document,
         {{"&File文件", golden::kFile}, {"&Edit编辑", golden::kEdit}, {"&VN5控制器", golden::kPlc},
          {"&Debug监控", golden::kDebug}, {"&View视图", golden::kView}, {"&Tools", golden::kTools},
          {"&Window窗口", golden::kWindow}, {"&Help帮助", golden::kHelp}}},
        {"Symbol", &MakeMenuBar_Symbol,
         {{"&File文件", golden::kFile}, {"&Edit编辑", golden::kTableEdit}, {"&VN5控制器", golden::kPlc},
          {"&Debug监控", golden::kDebug}, {"&View视图", golden::kView}, {"&Tools", golden::kTools},
          {"&Window窗口", golden::kWindow}, {"&Help帮助", golden::kHelp}}},
        {"Frame", &MakeMenuBar_Frame,
         {{"&File文件", golden::kFile}, {"&VN5控制器", golden::kPlcNoDoc}, {"&View视图", golden::kView},
          {"&Tools", golden::kTools}, {"&Window窗口", golden::kWindow}, {"&Help帮助", golden::kHelp}}},
        {"FileMode", &MakeMenuBar_FileMode, {{"&File", golden::kExitOnly}, {"&Help帮助", golden::kHelp}}},
        {"SdBrowser", &MakeMenuBar_SdBrowser,
         {{"&File", golden::kExitOnly}, {"&VN5控制器", golden::kPcComm}, {"&Help帮助", golden::kHelp}}},
        {"SdFile", &MakeMenuBar_SdFile,
         {{"&File", golden::kSdFile}, {"Format Set", nullptr}, {"&Help帮助", golden::kHelp}}},
        {"DevCfg", &MakeMenuBar_DevCfg,
         {{"&File", golden::kDevCfgFile}, {"&Controller", golden::kDevCfgCtrl}, {"&Tools", golden::kTools},
          {"&Help", golden::kHelp}}},
    };
}

void ExpectBar(wxMenuBar* bar, const BarCase& c, bool translated = false,
               const std::vector<const char*>& markedTitles = {})
{
    // The bar is read by the index of the expected list, so a wrong count has to end the check
    // here.
    ASSERT_EQ(bar->GetMenuCount(), c.menus.size()) << c.name;
    for (size_t i = 0; i < c.menus.size(); ++i) {
        std::string title = c.menus[i].first;
        // A title is expected in translation only if it is in the given list. "&File" becomes "ZZ
        // &File", while "&File文件" must stay as it is although the catalogue holds an entry for it
        // too.
        for (const char* marked : markedTitles)
            if (translated && title == marked)
                title = "ZZ " + title;
        EXPECT_EQ(Utf8(bar->GetMenuLabel(i)), title) << c.name << " " << i;
        if (c.menus[i].second)
            ExpectMenu(bar->GetMenu(i), c.menus[i].second, std::string(c.name) + "/" + c.menus[i].first, translated);
    }
}

// The bar titles that pass through translation. They are matched as whole texts, so a bilingual
// title such as "&Help帮助" is not covered by "&Help".
const std::vector<const char*> kMarkedTitles = {"&Tools", "&File", "Format Set", "&Controller", "&Help"};

TEST_F(MenuBuilders, BarsHoldTheirMenusInOrder)
{
    for (const BarCase& c : BarCases()) {
        // The bar owns its menus, so deleting it frees them as well.
        std::unique_ptr<wxMenuBar> bar(c.make());
        ExpectBar(bar.get(), c);
    }
    // The converter's format set menu is the data-log viewer's.
    std::unique_ptr<wxMenuBar> sd(MakeMenuBar_SdFile());
    // The case table compares only this menu's title, so here it is at least shown to have
    // entries.
    EXPECT_GT(sd->GetMenu(1)->GetMenuItemCount(), 0u);
}

TEST_F(MenuBuilders, FileBrowserModeDropsTheUpdateItemFromEveryHelpMenu)
{
    // Set before anything is built, because a menu's items are settled when its builder runs.
    g_FileBrowserMode = true;
    std::unique_ptr<wxMenu> help(MakeMenu_Help());
    ExpectMenu(help.get(), golden::kHelpFileMode, "Help");
    for (wxMenuBar* (*make)() : {&MakeMenuBar_FileMode, &MakeMenuBar_Document, &MakeMenuBar_DevCfg}) {
        std::unique_ptr<wxMenuBar> bar(make());
        // Help is the last menu in each of these bars, whatever their number of menus.
        ExpectMenu(bar->GetMenu(bar->GetMenuCount() - 1), golden::kHelpFileMode, "bar Help");
    }
}

// Writes a catalogue that translates every text of the lists (marked or not) to
// "ZZ " and the text, compiles it with msgfmt and makes it the one in use.
class TestCatalogue
{
public:
    TestCatalogue()
    {
        // Unmarked texts are put in as well, on purpose: if a builder translated one of them, it
        // would turn into a "ZZ" text and fail the comparison. With only the marked ones in the
        // catalogue, such a slip would go unseen.
        std::vector<std::string> texts(kMarkedTitles.begin(), kMarkedTitles.end());
        for (const BarCase& c : BarCases())
            for (const auto& m : c.menus)
                texts.push_back(m.first);
        // These three lists belong to no entry of MenuCases, so they are added by hand.
        std::vector<const char*> lists = {golden::kHelpFileMode, golden::kExitOnly, golden::kSdFile};
        for (const MenuCase& c : MenuCases())
            lists.push_back(c.golden);
        for (const char* list : lists)
            for (const GoldenRow& r : GoldenMenu(list)) {
                texts.push_back(r.label);
                texts.push_back(r.help);
            }
        // The library looks for catalogues under prefix/language/LC_MESSAGES, so the folder has to
        // match the "fr" set below.
        const std::string folder = dir_.path() + "/fr/LC_MESSAGES";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::ofstream po(folder + "/menutest.po");
        // The entry with the empty msgid is the header of a catalogue. It names the charset, which
        // the Chinese texts need to be read correctly.
        po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        std::set<std::string> done;
        for (const std::string& t : texts) {
            // An empty text would become a second header entry, and msgfmt refuses a msgid defined
            // twice. Texts do repeat, since the bars share titles and the menus share items.
            if (t.empty() || !done.insert(t).second)
                continue;
            po << "msgid \"" << Escape(t) << "\"\nmsgstr \"ZZ " << Escape(t) << "\"\n\n";
        }
        // Closing writes out what is still buffered; msgfmt reads the file in the next step.
        po.close();
        const int rc = testutil::Run("msgfmt --check-format -o " + testutil::ShellQuote(folder + "/menutest.mo") +
                                     " " + testutil::ShellQuote(folder + "/menutest.po"));
        EXPECT_EQ(rc, 0);
        auto* translations = new wxTranslations;
        // Set takes over the object, so it is not deleted here. The path and the language must be
        // in place before AddCatalog, which searches for the file at once.
        wxTranslations::Set(translations);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(U8(dir_.path()));
        translations->SetLanguage("fr");
        EXPECT_TRUE(translations->AddCatalog("menutest"));
    }
    // Removes the test translations so that later tests see plain texts again. This runs before
    // the member dir_ is destroyed.
    ~TestCatalogue() { wxTranslations::Set(nullptr); }

private:
    // Makes a text fit between the quotes of a catalogue entry. The tab in "&Find(查找)\tCtrl+F" is
    // written as a backslash and a t, and quotes and backslashes get a backslash in front.
    // Newlines need no case, as the lists are split at them. UTF-8 bytes pass through unchanged.
    static std::string Escape(const std::string& s)
    {
        std::string out;
        for (char c : s) {
            if (c == '\t')
                out += "\\t";
            else if (c == '"' || c == '\\')
                out += std::string("\\") + c;
            else
                out += c;
        }
        return out;
    }
    testutil::TempDir dir_;
};

TEST_F(MenuBuilders, OnlyTheMarkedItemsAreTranslated)
{
    TestCatalogue catalogue;
    // Shows that the catalogue is really in use, so a setup problem ends the test here with one
    // clear failure instead of one for each menu.
    ASSERT_EQ(wxGetTranslation("On line"), "ZZ On line");
    for (const BarCase& c : BarCases()) {
        // Made after the catalogue was installed, because the texts are looked up while the menus
        // are built.
        std::unique_ptr<wxMenuBar> bar(c.make());
        ExpectBar(bar.get(), c, true, kMarkedTitles);
    }
    std::unique_ptr<wxMenu> popup(MakeMenu_PcCommPopup());
    ExpectMenu(popup.get(), golden::kPcComm, "PcCommPopup", true);
}

// Needs no window, hence no fixture. msgfmt checks the syntax and the format strings of the
// catalogue; its output is thrown away and only the exit status counts.
TEST(MenuCatalogue, ShippedCatalogueChecksOut)
{
    EXPECT_EQ(testutil::Run("msgfmt --check-format -o /dev/null " +
                            testutil::ShellQuote(testutil::SourceDir() + "/app/locale/zh_CN.po")),
              0);
}

TEST_F(MenuBuilders, TheFirstFileMenuKeepsTheRecentProjectsCurrent)
{
    CRecentFiles* recent = RecentFiles_Open();
    recent->AddFileToHistory("/tmp/one.devx");
    // Finds the recent-files entry by its id wherever it sits in the bar, and returns the submenu
    // behind it.
    auto submenu = [](wxMenuBar* bar) { return bar->FindItem(kCmdRecentFilesMenu)->GetSubMenu(); };
    auto entries = [](wxMenu* menu) {
        std::vector<std::string> out;
        for (wxMenuItem* item : menu->GetMenuItems())
            out.push_back(Utf8(item->GetItemLabelText()));
        return out;
    };
    {
        // The order matters: the File menu made first is registered with the list and follows its
        // changes, while the one made next only copies the entries present at that time.
        std::unique_ptr<wxMenuBar> first(MakeMenuBar_NoDoc());
        std::unique_ptr<wxMenuBar> later(MakeMenuBar_Document());
        EXPECT_EQ(recent->GetMenus().GetCount(), 1u);
        EXPECT_EQ(entries(submenu(first.get())).size(), 1u);
        EXPECT_EQ(entries(submenu(later.get())).size(), 1u);
        // Tells the two apart: the registered submenu grows to two entries and the copy stays at
        // one.
        recent->AddFileToHistory("/tmp/two.devx");
        EXPECT_EQ(entries(submenu(first.get())).size(), 2u) << "kept current";
        EXPECT_EQ(entries(submenu(later.get())).size(), 1u) << "the entries of its making";
        // Deleting the unregistered bar must leave the registered one in the list.
        later.reset();
        EXPECT_EQ(recent->GetMenus().GetCount(), 1u) << "a menu the list does not keep changes nothing";
    }
    EXPECT_EQ(recent->GetMenus().GetCount(), 0u) << "a bar that goes takes its submenu out of the list";
    // The next File menu is kept current again, and nothing touches the gone one.
    std::unique_ptr<wxMenuBar> next(MakeMenuBar_Frame());
    recent->AddFileToHistory("/tmp/three.devx");
    EXPECT_EQ(entries(submenu(next.get())).size(), 3u);
    // The bar goes before the list is closed, so its submenu can still take itself out.
    next.reset();
    RecentFiles_Close();
}

TEST_F(MenuBuilders, SettingsCommandArrivesAfterTheHandlerReturns)
{
    // A null target must be accepted and do nothing; this runs before any handler is bound.
    PostPcCommSetCommand(nullptr);
    int arrived = 0;
    // Starts at -1, so the 0 expected later also proves that the handler ran.
    int seenInHandler = -1;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++arrived; }, Cmd::CommSettings);
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) {
        // Posts from inside a handler, the case the test is about: the count must still be 0 right
        // after the call, and becomes 1 only once events run.
        PostPcCommSetCommand(frame);
        seenInHandler = arrived;
    }, 1);
    wxCommandEvent click(wxEVT_MENU, 1);
    frame->ProcessWindowEvent(click);
    EXPECT_EQ(seenInHandler, 0);
    EXPECT_EQ(arrived, 0);
    guitest::Yield(50);
    EXPECT_EQ(arrived, 1);
}

// Toolbar rows: "id|kind|label|short|long|picture[|pressed]".
void ExpectToolBar(wxToolBar* bar, const char* golden, const std::string& name)
{
    std::vector<std::string> want, got;
    std::vector<std::string> pictures;
    std::vector<bool> pressed;
    for (const std::string& line : Split(golden, '\n')) {
        if (line == "-") {
            // Separators get empty entries in the other two lists as well, so that one index fits
            // all of them.
            want.push_back("-");
            pictures.emplace_back();
            pressed.push_back(false);
            continue;
        }
        std::vector<std::string> f = Split(line, '|');
        ASSERT_GE(f.size(), 6u) << line;
        // The first five fields are compared as text. The sixth is the picture, and a seventh is
        // there only for tools that start pressed.
        want.push_back(f[0] + "|" + f[1] + "|" + f[2] + "|" + f[3] + "|" + f[4]);
        pictures.push_back(f[5]);
        pressed.push_back(f.size() > 6 && f[6] == "pressed");
    }
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        if (tool->IsSeparator()) {
            got.push_back("-");
            continue;
        }
        got.push_back(std::to_string(tool->GetId()) + "|" + (tool->GetKind() == wxITEM_CHECK ? "c" : "n") + "|" +
                      Utf8(tool->GetLabel()) + "|" + Utf8(tool->GetShortHelp()) + "|" + Utf8(tool->GetLongHelp()));
    }
    // Fatal, because the loop below uses positions in got to read pictures and pressed; equal
    // lists make those indexes valid.
    ASSERT_EQ(got, want) << name;
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] == "-")
            continue;
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        EXPECT_TRUE(SameMenuPicture(tool->GetNormalBitmap(), ExpectedPicture(pictures[i]))) << name << " " << got[i];
        EXPECT_EQ(tool->IsToggled(), pressed[i]) << name << " " << got[i];
    }
}

TEST_F(MenuBuilders, ToolbarsAsTheirLists)
{
    const wxSize size16 = frame->FromDIP(wxSize(16, 16));
    auto* standard = new wxToolBar(frame, wxID_ANY);
    // The size is set before the builder adds its tools, so that they are made for it. The
    // builders called in the loop below create the toolbar and set the size themselves.
    standard->SetToolBitmapSize(size16);
    MakeToolBar_Standard(standard);
    ExpectToolBar(standard, golden::kStandardTools, "standard");
    auto* edit = new wxToolBar(frame, wxID_ANY);
    edit->SetToolBitmapSize(size16);
    MakeToolBar_LadderEdit(edit);
    ExpectToolBar(edit, golden::kLadderEditTools, "ladder edit");
    EXPECT_EQ(edit->GetMargins(), wxSize(2, 2));

    struct Case {
        const char* name;
        wxToolBar* (*make)(wxWindow*);
        const char* golden;
    } cases[] = {{"build", &MakeToolBar_Build, golden::kBuildTools},
                 {"memory", &MakeToolBar_MemMonitor, golden::kMemMonitorTools},
                 {"view", &MakeToolBar_View, golden::kViewTools}};
    // These toolbars are children of the frame, which deletes them, so the test does not.
    for (const Case& c : cases) {
        wxToolBar* bar = c.make(frame);
        EXPECT_EQ(bar->GetParent(), frame);
        // This is the library's default toolbar name, so the builders must not give one of their
        // own.
        EXPECT_EQ(bar->GetName(), "toolbar");
        EXPECT_EQ(bar->GetToolBitmapSize(), size16) << c.name;
        EXPECT_TRUE(bar->HasFlag(wxTB_FLAT) && bar->HasFlag(wxTB_NODIVIDER)) << c.name;
        ExpectToolBar(bar, c.golden, c.name);
    }
}

TEST_F(MenuBuilders, APictureTheSetDoesNotHoldShowsEmpty)
{
    // The test rests on 999 not being in the main set, so this is checked first.
    ASSERT_FALSE(myXpm_GetBitmap16(999).IsOk());
    // One normal and one check tool, with numbers 999 and 0; both are expected to show an empty
    // picture.
    const ToolRow rows[] = {{7001, ToolKind::Normal, "none", "", "", {PictureSet::Main, 999}, false},
                            {7002, ToolKind::Check, "none", "", "", {PictureSet::Main, 0}, false}};
    auto* bar = new wxToolBar(frame, wxID_ANY);
    bar->SetToolBitmapSize(frame->FromDIP(wxSize(16, 16)));
    ToolBar_AddTools(bar, {rows, 2});
    EXPECT_TRUE(bar->Realize());
    ASSERT_EQ(bar->GetToolsCount(), 2u);
    for (int pos = 0; pos < 2; ++pos) {
        const wxImage image = bar->GetToolByPos(pos)->GetNormalBitmap().ConvertToImage();
        // The toolbar must receive a valid bitmap even for a missing picture, just one whose
        // pixels are all fully transparent.
        ASSERT_TRUE(image.IsOk());
        ASSERT_TRUE(image.HasAlpha());
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                ASSERT_EQ(image.GetAlpha(x, y), 0);
    }
    wxMenu menu;
    const MenuPicture none {PictureSet::Main, 999};
    // Menus differ from toolbars here: a missing picture stays an invalid bitmap, which
    // SameMenuPicture treats as no picture.
    EXPECT_FALSE(MenuPicture_Bitmap(none).IsOk());
}

} // namespace
