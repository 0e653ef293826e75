// The OK and Cancel buttons of the dialogs' base: the labels the dialog gives
// (the program's own where none is given), OK before Cancel, OK the default
// only when asked.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "support/gui/DialogBase.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// OwnSizer passes a sizer made by the dialog to AddOkCancel; Platform takes the sizer that
// CreateOkCancelRow makes.
enum class Row { OwnSizer, Platform };

class ButtonsDialog : public DialogBase
{
public:
    // Builds the whole dialog during construction, so a test can look up the buttons by id as soon
    // as new returns. The lambda captures the constructor's parameters by reference and must not
    // run later than that.
    ButtonsDialog(Row row, const OkCancelLabels& labels)
    {
        CreateFromSizer(nullptr, wxID_ANY, "buttons", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                        [&] {
                            auto* top = new wxBoxSizer(wxVERTICAL);
                            if (row == Row::OwnSizer) {
                                buttons = new wxBoxSizer(wxHORIZONTAL);
                                AddOkCancel(buttons, wxALL, 5, labels);
                            } else {
                                buttons = CreateOkCancelRow(labels);
                            }
                            top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
                            SetSizer(top);
                        });
    }
    // Borrowed: the row belongs to the dialog's top sizer, so the pointer is good only until the
    // dialog is destroyed.
    wxSizer* buttons = nullptr;
};

struct ButtonsCase {
    const char* what;
    Row row;
    OkCancelLabels labels;
    const char* okLabel;     // null: the program's "OK"
    const char* cancelLabel; // null: the program's "Cancel"
};

TEST(DialogBase, OkAndCancelCarryTheGivenLabelsAndDefault)
{
    // A case that leaves out the labels gets the program's own: the third sets okIsDefault alone,
    // so its expected texts are null.
    const ButtonsCase cases[] = {
        {"own row, program's labels", Row::OwnSizer, {}, nullptr, nullptr},
        {"own row, own labels, OK default", Row::OwnSizer,
         {wxString::FromUTF8("确定"), wxString::FromUTF8("取消"), true}, "确定", "取消"},
        {"platform row, program's labels, OK default", Row::Platform, {.okIsDefault = true}, nullptr, nullptr},
        {"platform row, own labels", Row::Platform, {"Insert", "Close"}, "Insert", "Close"},
    };
    for (const ButtonsCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = new ButtonsDialog(c.row, c.labels);
        auto* ok = wxDynamicCast(dialog->FindWindow(wxID_OK), wxButton);
        auto* cancel = wxDynamicCast(dialog->FindWindow(wxID_CANCEL), wxButton);
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        // The fallback text goes through _() here as well, so the check holds under whatever
        // translation is loaded.
        EXPECT_EQ(ok->GetLabel(), c.okLabel ? wxString::FromUTF8(c.okLabel) : _("OK"));
        EXPECT_EQ(cancel->GetLabel(), c.cancelLabel ? wxString::FromUTF8(c.cancelLabel) : _("Cancel"));
        // Comparing with the flag checks both directions: with okIsDefault false, OK must not be
        // the default item.
        EXPECT_EQ(dialog->GetDefaultItem() == ok, c.labels.okIsDefault);
        EXPECT_NE(dialog->buttons->GetItem(ok), nullptr);
        EXPECT_NE(dialog->buttons->GetItem(cancel), nullptr);
        // Order is checked only in the dialog's own row, since a platform row may place its
        // buttons by the platform's convention. The count of two also rules out spacers.
        if (c.row == Row::OwnSizer) {
            const wxSizerItemList& items = dialog->buttons->GetChildren();
            ASSERT_EQ(items.GetCount(), 2u);
            EXPECT_EQ(items.GetFirst()->GetData()->GetWindow(), ok);
            EXPECT_EQ(items.GetLast()->GetData()->GetWindow(), cancel);
        }
        dialog->Destroy();
    }
    // Destroyed top-level windows are deleted later, from the event loop, so it gets a turn before
    // the test ends.
    guitest::Yield();
}

} // namespace
