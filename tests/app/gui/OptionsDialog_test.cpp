// The options dialog on the test display: its controls, the stored language
// it shows, and what OK, Cancel and the close box store for the next start.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/testing.h>

#include "app/gui/OptionsDialog.h"
#include "app/shell/AppLanguage.h"
#include "tests/app/common/ShellHome.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace fs = std::filesystem;

namespace {

// Opens dlg_Options on the test display and compares what its list shows and what ends up in the
// language file under the test's own data folder. The first test works on a dialog that is never
// shown modally. The second goes through ShowOptionsDialog with ChooseOptions answering in the
// user's place, and the last runs the real modal loop. AppLanguage_Reset before and after each
// test keeps one test's language out of the next.
class OptionsDialog : public ::testing::Test
{
protected:
    OptionsDialog() { AppLanguage_Reset(); }
    ~OptionsDialog() override { AppLanguage_Reset(); }
    std::string LanguageFile() const { return home.data() + "/KavelStudio/cfgLocale/KavelStudio.lng"; }
    std::string Stored() const
    {
        std::string text;
        testutil::ReadFile(LanguageFile(), text);
        return text;
    }

    shelltest::ShellHome home;
};

// Answers the modal dialog with `answer` after choosing `row` (-1: untouched).
class ChooseOptions : public wxExpectModalBase<dlg_Options, ChooseOptions>
{
public:
    ChooseOptions(int row, int answer) : row_(row), answer_(answer) {}

protected:
    // The returned value becomes the result of ShowModal without a modal loop, so no button is
    // pressed: what gets stored depends on that result and on the row selected by then.
    int OnInvoked(dlg_Options* dlg) const override
    {
        // -1 must not reach SetSelection, where it equals wxNOT_FOUND and would clear the entry
        // shown.
        if (row_ >= 0)
            dlg->LanguageBox()->SetSelection(row_);
        return answer_;
    }

private:
    int row_, answer_;
};

} // namespace

TEST_F(OptionsDialog, ControlsAndTheStoredLanguageShown)
{
    dlg_Options dlg(nullptr, wxID_ANY, "Option");
    wxComboBox* box = dlg.LanguageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetId(), 10085);
    EXPECT_EQ(box->GetName(), "comboBox");
    EXPECT_TRUE(box->HasFlag(wxCB_READONLY));
    ASSERT_EQ(box->GetCount(), 3u);
    EXPECT_EQ(box->GetString(0), "System Default");
    EXPECT_EQ(box->GetString(1), "English");
    EXPECT_EQ(box->GetString(2), wxString::FromUTF8("简体中文(Chinese Simplified)"));
    EXPECT_EQ(box->GetValue(), "System Default");
    auto* ok = dynamic_cast<wxButton*>(dlg.FindWindow(wxID_OK));
    auto* cancel = dynamic_cast<wxButton*>(dlg.FindWindow(wxID_CANCEL));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->GetName(), "button");
    EXPECT_TRUE(dlg.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_NE(dlg.GetSize(), wxSize(400, 300)) << "fitted to the controls";
    // Creation by class name needs the dialog's runtime class information and a default
    // constructor.
    wxObject* byName = wxCreateDynamicObject("dlg_Options");
    EXPECT_NE(dynamic_cast<dlg_Options*>(byName), nullptr);
    delete byName;

    // Letter case does not matter in a stored name, but the whole name must match: "Chinese" alone
    // falls back to the first entry, as an empty value does.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"ENGLISH", "English"}, {"简体中文(chinese simplified)", "简体中文(Chinese Simplified)"},
                 {"Chinese", "System Default"}, {"", "System Default"}};
    for (const auto& c : cases) {
        home.Write(LanguageFile(), std::string("Language=") + c.stored + "\n");
        // The same dialog serves all cases, so a fallback must also move the selection back from
        // the Chinese row.
        dlg.ReadLanguage();
        EXPECT_EQ(box->GetValue(), wxString::FromUTF8(c.shown)) << c.stored;
    }
}

TEST_F(OptionsDialog, OkStoresTheChoiceAndCancelNothing)
{
    // A fresh file: OK without touching the list stores the entry shown.
    wxTEST_DIALOG(ShowOptionsDialog(nullptr), ChooseOptions(-1, wxID_OK));
    EXPECT_EQ(LanguageFile_ReadLanguage(), "System Default");

    wxTEST_DIALOG(ShowOptionsDialog(nullptr), ChooseOptions(1, wxID_OK));
    EXPECT_EQ(LanguageFile_ReadLanguage(), "English");
    EXPECT_EQ(LanguageFile_Load().scanThreadDisable, 0) << "the other keys stay";

    const std::string before = Stored();
    // Row 2 differs from the stored English, so a write on Cancel would change the text.
    wxTEST_DIALOG(ShowOptionsDialog(nullptr), ChooseOptions(2, wxID_CANCEL));
    EXPECT_EQ(Stored(), before);
}

TEST_F(OptionsDialog, TheCloseBoxWritesNothing)
{
    home.Write(LanguageFile(), "Language=English\n");
    const std::string before = Stored();
    bool closed = false;
    // The real modal loop: choose Chinese, then close the window as the close box does.
    wxTheApp->CallAfter([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<dlg_Options*>(w)) {
                EXPECT_EQ(dlg->LanguageBox()->GetValue(), "English");
                dlg->LanguageBox()->SetSelection(2);
                closed = dlg->Close();
            }
    });
    // Blocks until the queued call closes the dialog, which keeps the captured locals alive while
    // it runs.
    ShowOptionsDialog(nullptr);
    EXPECT_TRUE(closed);
    EXPECT_EQ(Stored(), before);
}
