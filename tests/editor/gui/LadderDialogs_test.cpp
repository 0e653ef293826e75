// The instruction picker, the element properties editor and the insert
// dialog on real windows, modal runs driven by keys.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/app.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "editor/InstallPoints.h"
#include "editor/editing/LadderCommands.h"
#include "editor/gui/ElementPropDlg.h"
#include "editor/gui/InsNavigateDlg.h"
#include "editor/gui/InsertDlg.h"
#include "ladder/InstallPoints.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/ladder/model/LadderTestEnv.h"

using namespace editortest;

namespace {

// Model 1 enables the listed instructions only; model 2 every instruction.
class Enabled : public IPlcModelLimits
{
public:
    // Read for model 1 only. Left empty, it disables every instruction of model 1 and changes
    // nothing for model 2.
    std::set<uint32_t> only;
    bool TypeEnabled(int, int) const override { return true; }
    bool AddrInRange(int, int, uint32_t) const override { return true; }
    bool InstEnabled(int model, uint32_t type) const override
    {
        // Types from 203 up are refused for both models, and a model other than 1 or 2 has no
        // instruction at all. With only = {OUT, SET}, model 1 answers true for those two types and
        // false for the rest.
        return type < 203 && (model == 2 || (model == 1 && only.count(type)));
    }
};

// The dialogs here take keys: each action waits for the dialog's keyboard focus.
void WhenModal(const std::function<void(wxDialog*)>& action)
{
    // Call this before ShowModal, which blocks until the dialog ends: the action has to be waiting
    // already when the modal loop starts.
    guitest::WhenModal(action, guitest::ModalInput::Keys);
}

// Copies the labels in display order, so comparing the result with a vector checks order and
// completeness as well as content.
std::vector<wxString> Items(wxListBox* list)
{
    std::vector<wxString> items;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        items.push_back(list->GetString(i));
    return items;
}

class Dialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Messages of the operand check go to stderr, not to message boxes.
        previousLog = wxLog::SetActiveTarget(&stderrLog);
        env.style->Install();
        InstallLadderViewStyle(env.style.get());
        frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(600, 400));
        frame->Show();
        guitest::Yield(50);
    }
    void TearDown() override
    {
        // Destroy only queues a top-level window for deletion. The Yield after it lets pending
        // events run while the view style is still installed.
        frame->Destroy();
        guitest::Yield();
        // Repeated here although the picker tests do it themselves: a failed ASSERT leaves a test
        // early, and the installed limits would then point at a local object that is gone.
        InstallPlcModelLimits(&models.models);
        InstallLadderViewStyle(nullptr);
        wxLog::SetActiveTarget(previousLog);
    }
    template <class T>
    T* Find(wxWindow* parent, int id)
    {
        // Null when no child has the id and also when the child is of another class, so the result
        // needs a check before the first use.
        return dynamic_cast<T*>(parent->FindWindow(id));
    }

    StyleEnv env;
    laddertest::LadderEnv models;
    wxFrame* frame = nullptr;
    wxUIActionSimulator sim;
    wxLogStderr stderrLog;
    wxLog* previousLog = nullptr;
};

} // namespace

TEST_F(Dialogs, PickerCoilPageOfAModelWithOutAndSet)
{
    Enabled limits;
    // Two coil instructions and no contact: the coil list can be compared exactly, while the
    // contact list has to come out empty.
    limits.only = {ElemId::OUT, ElemId::SET};
    InstallPlcModelLimits(&limits);
    CInsNavigateDlg dlg(frame, 1);
    dlg.SelectPage(PickerPage::Coils);
    auto* classes = Find<wxListBox>(&dlg, PickerId::CoilClass);
    auto* list = Find<wxListBox>(&dlg, PickerId::CoilList);
    ASSERT_TRUE(classes && list);
    EXPECT_EQ(classes->GetSelection(), 0);
    EXPECT_EQ(classes->GetString(0), wxString::FromUTF8("所有指令"));
    EXPECT_EQ(Items(list), (std::vector<wxString>{"OUT", "SET"}));
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(Find<wxTextCtrl>(&dlg, PickerId::CoilSelected)->GetValue(), "OUT");
    EXPECT_EQ(Find<wxTextCtrl>(&dlg, PickerId::CoilText)->GetValue(), ElemType_GetDescription(ElemId::OUT));
    // No contact is enabled: OK on the contact page answers FREE.
    dlg.SelectPage(PickerPage::Contacts);
    EXPECT_TRUE(Items(Find<wxListBox>(&dlg, PickerId::ContactList)).empty());
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    // The dialog is never shown modally. The OK event is handled synchronously, so the result can
    // be read on the next line.
    dlg.ProcessWindowEvent(ok);
    EXPECT_EQ(dlg.GetResult(), ElemId::FREE);
    InstallPlcModelLimits(&models.models);
}

TEST_F(Dialogs, PickerClassesPagesAndResult)
{
    // The set stays empty on purpose: the dialog is built for model 2, which does not look at it.
    Enabled limits;
    InstallPlcModelLimits(&limits);
    CInsNavigateDlg dlg(frame, 2);
    auto* classes = Find<wxListBox>(&dlg, PickerId::CoilClass);
    auto* list = Find<wxListBox>(&dlg, PickerId::CoilList);
    // SetSelection sends no event, so the class change is announced by hand with the position in
    // the event's int. The coil list is read after the handler has refilled it.
    auto pick = [&](int position) {
        classes->SetSelection(position);
        wxCommandEvent e(wxEVT_LISTBOX, PickerId::CoilClass);
        e.SetInt(position);
        dlg.ProcessWindowEvent(e);
        return Items(list);
    };
    EXPECT_EQ(pick(2), (std::vector<wxString>{"NEXT", "JMP", "SCRT", "SCRE", "RET", "END", "STOP", "WDR", "MCS", "MCR"}));
    EXPECT_EQ(pick(3), (std::vector<wxString>{"ENI", "DISI", "RETI"}));

    // A compare contact changes only the contact description.
    const wxString coilName = Find<wxTextCtrl>(&dlg, PickerId::CoilSelected)->GetValue();
    const wxString boxName = Find<wxTextCtrl>(&dlg, PickerId::BoxSelected)->GetValue();
    dlg.ShowInstruction(ElemId::CMP_FIRST);
    EXPECT_EQ(Find<wxTextCtrl>(&dlg, PickerId::ContactText)->GetValue(), ElemType_GetDescription(ElemId::CMP_FIRST));
    EXPECT_EQ(Find<wxTextCtrl>(&dlg, PickerId::CoilSelected)->GetValue(), coilName);
    EXPECT_EQ(Find<wxTextCtrl>(&dlg, PickerId::BoxSelected)->GetValue(), boxName);

    // SelectPage(3) leaves the page; OK answers the selected instruction.
    dlg.SelectPage(PickerPage::Coils);
    dlg.SelectPage(3);
    EXPECT_EQ(dlg.GetNotebook()->GetSelection(), PickerPage::Coils);
    // The list still holds the class picked last, ENI, DISI, RETI, so index 1 is DISI. No list
    // event follows SetSelection, so the expected DISI depends on OK reading the list's current
    // selection.
    list->SetSelection(1);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dlg.ProcessWindowEvent(ok);
    EXPECT_EQ(dlg.GetResult(), ElemType_FromName("DISI"));
    InstallPlcModelLimits(&models.models);
}

TEST_F(Dialogs, PropertiesOfAnElementWithoutOperands)
{
    CElement e;
    e.Init(ElemId::NOT, nullptr, nullptr, 0);
    ASSERT_EQ(e.GetParamCount(), 0);
    CElementPropDlg dlg(&e, frame, wxPoint(50, 50));
    // Even with no operand the dialog builds one field, a disabled one with a fixed text. A
    // disabled field takes no keys, so Enter is given to HandleKey directly.
    ASSERT_EQ(dlg.GetFields().size(), 1u);
    EXPECT_EQ(dlg.GetFields()[0]->GetValue(), "sssss");
    EXPECT_FALSE(dlg.GetFields()[0]->IsEnabled());
    WhenModal([](wxDialog* d) { static_cast<CElementPropDlg*>(d)->HandleKey(WXK_RETURN); });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_FALSE(dlg.IsModified());
}

TEST_F(Dialogs, PropertiesSaveCancelAndKeys)
{
    struct Case {
        const char* name;
        const char* typed; // null: nothing typed
        int key;
        int result;
        // Enter always answers wxID_OK, but modified is set only if the text differs from the
        // operand's. "m1.2" is stored as "M1.2"; "ZZ9" is stored too and marked invalid. Esc
        // leaves "I0.0" in place whatever was typed.
        bool modified;
        const char* text;
        bool invalid;
    };
    const Case cases[] = {
        {"same text, Enter", "I0.0", WXK_RETURN, wxID_OK, false, "I0.0", false},
        {"new text, Enter", "m1.2", WXK_RETURN, wxID_OK, true, "M1.2", false},
        {"rejected text, Enter", "ZZ9", WXK_RETURN, wxID_OK, true, "ZZ9", true},
        {"new text, Esc", "M3.3", WXK_ESCAPE, wxID_CANCEL, false, "I0.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CElement e;
        e.Init(ElemId::CONTACT, nullptr, nullptr, 0);
        e.SetParamText(0, "I0.0");
        CElementPropDlg dlg(&e, frame, wxPoint(50, 50));
        // Set inside the modal action and checked after ShowModal; false is also what remains if
        // the action never runs.
        bool lettersPassed = false, tabPassed = false;
        WhenModal([&](wxDialog*) {
            CElemTextCtrl* field = dlg.GetFields()[0];
            // Hands a character event straight to the field's handlers. A skipped event means the
            // dialog left the key to the control, as it must for letters and Tab.
            auto send = [field](int key) {
                wxKeyEvent k(wxEVT_CHAR);
                k.m_keyCode = key;
                k.SetEventObject(field);
                field->ProcessWindowEvent(k);
                return k.GetSkipped(); // handed on to the field itself
            };
            lettersPassed = send('a');
            tabPassed = send(WXK_TAB);
            // ChangeValue sends no text event, so the modified state expected below cannot depend
            // on one.
            field->ChangeValue(c.typed);
            send(c.key);
        });
        EXPECT_EQ(dlg.ShowModal(), c.result);
        EXPECT_TRUE(lettersPassed);
        EXPECT_TRUE(tabPassed);
        EXPECT_EQ(dlg.IsModified(), c.modified);
        EXPECT_EQ(e.GetParam(0)->GetText(), c.text);
        EXPECT_EQ(e.GetParam(0)->IsMarkedInvalid(), c.invalid);
    }
}

TEST_F(Dialogs, PropertiesOfABoxWithThreeOperands)
{
    const int type = ElemType_FromName("ADD_I");
    CElement e;
    e.Init(type, nullptr, nullptr, 0);
    ASSERT_EQ(e.GetParamCount(), 3);
    CElementPropDlg dlg(&e, frame, wxPoint(60, 60));
    const ElementPropMetrics& m = dlg.GetMetrics();
    // Four rows for three operands, each with a gap above it, then a closing gap and the tool
    // strip. With a gap of 5, rows of 20 and a strip of 16 that gives 5 + 4 * 25 + 16 = 121.
    EXPECT_EQ(dlg.GetClientSize().y, dlg.FromDIP(5) + 4 * (dlg.FromDIP(5) + m.rowHeight) + m.toolStrip);
    EXPECT_GE(m.toolStrip, dlg.FromDIP(16));
    EXPECT_GE(m.toolStrip, dlg.GetToolBar()->GetSize().y);
    EXPECT_GE(dlg.GetClientSize().x, dlg.FromDIP(170));
    ASSERT_EQ(dlg.GetFields().size(), 3u);
    // Starts below any valid position, so the first field passes at 0 and each later one must lie
    // strictly lower.
    int y = -1;
    for (CElemTextCtrl* field : dlg.GetFields()) {
        EXPECT_EQ(field->GetWindowStyleFlag() & wxTE_CENTRE, 0);
        EXPECT_EQ(field->GetPosition().x, m.margin + 2 * m.band);
        EXPECT_GT(field->GetPosition().y, y);
        y = field->GetPosition().y;
    }
    // The tool bar sits in the top right corner.
    EXPECT_EQ(dlg.GetToolBar()->GetPosition().x + dlg.GetToolBar()->GetSize().x, dlg.GetClientSize().x);
    // Focus and selection are captured while the dialog is open, because closing it moves the
    // focus. The -1 values make the checks fail if nothing was captured.
    wxWindow* focused = nullptr;
    long from = -1, to = -1;
    WhenModal([&](wxDialog* d) {
        focused = wxWindow::FindFocus();
        dlg.GetFields()[0]->GetSelection(&from, &to);
        static_cast<CElementPropDlg*>(d)->HandleKey(WXK_ESCAPE);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(focused, dlg.GetFields()[0]);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, dlg.GetFields()[0]->GetLastPosition());
}

TEST_F(Dialogs, InsertDialogAnswers)
{
    {
        CInsertDlg dlg(frame);
        WhenModal([](wxDialog*) {
            // Enter goes through the simulator as a real key press, so this run also covers the
            // dialog's default button. The values checked afterwards are the untouched defaults.
            wxUIActionSimulator keys;
            keys.Char(WXK_RETURN);
            EXPECT_TRUE(guitest::SettleInput(keys));
        });
        EXPECT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_EQ(dlg.object, 0);
        EXPECT_EQ(dlg.position, 0);
        EXPECT_EQ(dlg.count, 1);
        EXPECT_EQ(dlg.countCtrl->GetMin(), 1);
        EXPECT_EQ(dlg.countCtrl->GetMax(), 1000);
        EXPECT_GE(dlg.GetSize().x, dlg.FromDIP(250));
        EXPECT_GE(dlg.GetSize().y, dlg.FromDIP(190));
    }
    {
        CInsertDlg dlg(frame);
        WhenModal([&](wxDialog*) {
            dlg.objectBox->SetSelection(2);
            dlg.positionBox->SetSelection(1);
            dlg.countCtrl->SetValue(3);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            // Sent to the button rather than the dialog: a command event travels up to the parent,
            // as a real click would.
            dlg.FindWindow(wxID_OK)->ProcessWindowEvent(click);
        });
        EXPECT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_EQ(dlg.object, 2);
        EXPECT_EQ(dlg.position, 1);
        EXPECT_EQ(dlg.count, 3);
    }
    // Two ways out that must both count as cancel: the Esc key and closing the window.
    const std::vector<std::function<void(wxDialog*)>> cancels = {
        [](wxDialog*) {
            wxUIActionSimulator keys;
            keys.Char(WXK_ESCAPE);
            EXPECT_TRUE(guitest::SettleInput(keys));
        },
        [](wxDialog* d) { d->Close(); },
    };
    for (const auto& cancel : cancels) {
        CInsertDlg dlg(frame);
        WhenModal([&](wxDialog* d) {
            // Changes the control before cancelling. The count member must still be 1 afterwards,
            // since the controls' values are taken over only on OK.
            dlg.countCtrl->SetValue(7);
            cancel(d);
        });
        EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(dlg.count, 1);
    }
}
