// The expression test dialog on its real controls.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "sdlog/gui/ParserTestDlg.h"
#include "tests/sdlog/gui/SdGuiFixture.h"

namespace {

class ParserDialogTest : public ::testing::Test
{
protected:
    // The dialog is shown without ShowModal, so the constructor returns and the tests can work its
    // controls directly.
    ParserDialogTest()
    {
        owner = new wxFrame(nullptr, wxID_ANY, "owner");
        owner->Show();
        dlg = new parsertestdlg(owner, ParserTest_IdDialog, "parsertestdlg");
        dlg->Show();
        guitest::Yield();
    }
    // The dialog goes before its owner, which would otherwise take its child windows with it. The
    // yield lets the scheduled deletions run.
    ~ParserDialogTest() override
    {
        dlg->Destroy();
        owner->Destroy();
        guitest::Yield();
    }
    void Click(int id)
    {
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(dlg->FindWindow(id));
        dlg->FindWindow(id)->ProcessWindowEvent(e);
    }
    // Sets only the first variable, x, with its type; the other five keep what they had. Returns
    // the output after one run.
    wxString RunWith(const wxString& function, const wxString& x, const wxString& type)
    {
        dlg->FunctionField()->SetValue(function);
        dlg->ValueField(0)->SetValue(x);
        dlg->TypeChoice(0)->SetStringSelection(type);
        Click(ParserTest_IdRun);
        return dlg->OutputField()->GetValue();
    }

    wxFrame* owner;
    parsertestdlg* dlg;
};

} // namespace

TEST_F(ParserDialogTest, RunShowsValuesAndMessages)
{
    EXPECT_EQ(dlg->FunctionField()->GetValue(), "if(x>1, x*x*(x-1), 1)");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dlg->ValueField(i)->GetValue(), "0");
        EXPECT_EQ(dlg->TypeChoice(i)->GetStringSelection(), "float");
        EXPECT_EQ(dlg->TypeChoice(i)->GetCount(), 7u);
    }
    Click(ParserTest_IdRun);
    // x is 0, so the condition x>1 is false and the last branch gives 1.
    EXPECT_EQ(dlg->OutputField()->GetValue(), "1");
    const wxString sample = "if(x>1, x*x*(x-1), 1)";
    // The type is applied to x before the function runs: 2.5 as int_8 becomes 2, and 2*2*1 = 4,
    // while as float it gives 6.25*1.5 = 9.375. Values out of range are clamped and do not wrap,
    // so 300 as uint_8 is 255 and not 44; the lower end of int_16 is -32767. Results show six
    // significant digits. Division by zero shows 0, and a blank is a syntax error, not an empty
    // function.
    struct Case {
        const char* function;
        const char* x;
        const char* type;
        const char* shown;
    } cases[] = {
        {"if(x>1, x*x*(x-1), 1)", "3", "float", "18"},
        {"if(x>1, x*x*(x-1), 1)", "2.5", "int_8", "4"},
        {"if(x>1, x*x*(x-1), 1)", "2.5", "float", "9.375"},
        {"x", "300", "uint_8", "255"},
        {"x", "-5", "uint_8", "0"},
        {"x", "-200", "int_8", "-128"},
        {"x", "-40000", "int_16", "-32767"},
        {"x", " -5", "uint_32", "0"},
        {"x", "4294967295", "uint_32", "4.29497e+09"},
        {"x", "123456789", "int_32", "1.23457e+08"},
        {"1/x", "0", "float", "0"},
        {"", "0", "float", "Function is Empty!"},
        {" ", "0", "float", "Syntax error"},
        {"x+", "0", "float", "Syntax error"},
    };
    for (auto& c : cases)
        EXPECT_EQ(RunWith(c.function, c.x, c.type), c.shown) << c.function << " x=" << c.x << " " << c.type;

    // The fields get 10 to 15, all different, so the result tells which field a variable reads: w
    // gives 15, the sixth, and y gives 11, the second.
    for (int i = 0; i < 6; ++i)
        dlg->ValueField(i)->SetValue(wxString::Format("%d", 10 + i));
    dlg->FunctionField()->SetValue("w");
    Click(ParserTest_IdRun);
    EXPECT_EQ(dlg->OutputField()->GetValue(), "15");
    dlg->FunctionField()->SetValue("y");
    Click(ParserTest_IdRun);
    Click(ParserTest_IdRun);
    EXPECT_EQ(dlg->OutputField()->GetValue(), "11") << "two runs leave one result";
    // Enter in a value field runs too.
    dlg->ValueField(1)->SetValue("21");
    // The value fields have consecutive ids, so the first id plus 1 is the field of y, which the
    // function still names.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, ParserTest_IdFirstValue + 1);
    enter.SetEventObject(dlg->ValueField(1));
    dlg->ValueField(1)->ProcessWindowEvent(enter);
    EXPECT_EQ(dlg->OutputField()->GetValue(), "21");
    // Clear empties the output alone; the function and the values stay for the next run.
    Click(ParserTest_IdClear);
    EXPECT_EQ(dlg->OutputField()->GetValue(), "");
    EXPECT_EQ(dlg->FunctionField()->GetValue(), "y");
    EXPECT_EQ(dlg->ValueField(1)->GetValue(), "21");
}

TEST_F(ParserDialogTest, ControlsInTheirVisualOrder)
{
    std::string problem;
    const std::vector<int> ids = sdgui::VisualFocusOrder(dlg, &problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ids, (std::vector<int>{10189, 10190, 10191, 10192, 10193, 10194, 10195, 10197, 10198, 10201, 10202,
                                     10203, ParserTest_IdFunction, ParserTest_IdOutput, ParserTest_IdRun,
                                     ParserTest_IdClear, wxID_EXIT}));
}

TEST_F(ParserDialogTest, ExitEscapeAndTheCloseBoxEndTheModalDialog)
{
    sdgui::ModalDriver driver;
    // Three ways out: the exit button, Escape sent as a key event to a child field, and closing
    // the window.
    const std::vector<std::function<void(parsertestdlg*)>> ends = {
        [](parsertestdlg* d) {
            wxCommandEvent e(wxEVT_BUTTON, wxID_EXIT);
            d->FindWindow(wxID_EXIT)->ProcessWindowEvent(e);
        },
        [](parsertestdlg* d) {
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_ESCAPE;
            key.SetEventObject(d->ValueField(0));
            d->ValueField(0)->ProcessWindowEvent(key);
        },
        [](parsertestdlg* d) { d->Close(); },
    };
    for (size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(i);
        // Queued before ShowModal, which blocks until the action ends the dialog. Its return is
        // part of the test, since a dialog that ignored the action would stay open.
        driver.ExpectClass<parsertestdlg>(ends[i]);
        parsertestdlg modal(owner, ParserTest_IdDialog, "parsertestdlg");
        modal.ShowModal();
        EXPECT_EQ(driver.Pending(), 0u);
    }
}
