// The download selection dialog on real windows: opening states, the coupled
// boxes, OK and Cancel into the caller's record, the forced-download warning.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "app/gui/download/DownloadObjSelDlg.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// Drives the selection dialog over a plain frame and compares its boxes with the record it was
// given. The avail and force fields of the record go in, the selection fields come out. Tests
// click boxes through Click, which runs the dialog's own coupling, and finish with OK or Cancel,
// after which the record is read.
class DownloadSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        frame->Show();
    }
    void TearDown() override
    {
        // Destroy on a top-level window only queues the deletion; the yield lets it happen before
        // the next test.
        frame->Destroy();
        guitest::Yield();
    }
    // Clicks a box: its value flips and its event runs.
    static void Click(dlg_downloadObjSel& dlg, int id)
    {
        wxCheckBox* box = dlg.GetBox(id);
        // SetValue sends no event, so the value is changed first and the event sent by hand; a
        // handler that reads the box then finds the new state.
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(box->GetValue());
        box->GetEventHandler()->ProcessEvent(event);
    }
    static void Ok(dlg_downloadObjSel& dlg)
    {
        // The event goes straight to the dialog, so this works inside a modal loop and also on a
        // dialog that was never shown.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dlg.GetEventHandler()->ProcessEvent(ok);
    }
    wxFrame* frame = nullptr;
};

} // namespace

TEST_F(DownloadSelection, BoxesCouplingAndOk)
{
    DownloadObjSelRec rec;
    rec.sysParamAvail = 1;
    rec.plcAvail = 1;
    rec.sysParam = rec.plcSrc = 1; // stale outputs are cleared at opening
    dlg_downloadObjSel dlg(frame, &rec, wxString::FromUTF8("选择下载对象"));
    EXPECT_EQ(dlg.GetId(), DownloadObjSelId::Dialog);
    EXPECT_EQ(dlg.GetName(), "dialog");
    EXPECT_EQ(rec.sysParam, 0);
    EXPECT_EQ(rec.plcSrc, 0);
    EXPECT_EQ(dlg.GetForcedWarning(), nullptr);
    for (int id : {DownloadObjSelId::SysParam, DownloadObjSelId::PlcParam, DownloadObjSelId::PlcRunPrg,
                   DownloadObjSelId::PlcSrc}) {
        // The outputs were just cleared, yet the boxes open ticked: their first state follows what
        // is available, not the old selection.
        EXPECT_TRUE(dlg.GetBox(id)->GetValue()) << id;
        EXPECT_TRUE(dlg.GetBox(id)->IsEnabled()) << id;
    }
    EXPECT_EQ(dlg.GetBox(DownloadObjSelId::PlcSrc)->GetLabel(), "plc src(for upload edit)");
    EXPECT_EQ(dlg.GetDefaultItem(), dlg.FindWindow(wxID_OK)) << "Enter takes the choice";

    // Unticking the run program takes the parameters and the source with it and locks the source
    // box.
    Click(dlg, DownloadObjSelId::PlcRunPrg);
    EXPECT_FALSE(dlg.GetBox(DownloadObjSelId::PlcParam)->GetValue());
    EXPECT_FALSE(dlg.GetBox(DownloadObjSelId::PlcSrc)->GetValue());
    EXPECT_FALSE(dlg.GetBox(DownloadObjSelId::PlcSrc)->IsEnabled());
    // Ticking the parameters brings the run program back and unlocks the source, but does not tick
    // it again, which is why plcSrc ends as 0.
    Click(dlg, DownloadObjSelId::PlcParam);
    EXPECT_TRUE(dlg.GetBox(DownloadObjSelId::PlcRunPrg)->GetValue());
    EXPECT_TRUE(dlg.GetBox(DownloadObjSelId::PlcSrc)->IsEnabled());
    EXPECT_FALSE(dlg.GetBox(DownloadObjSelId::PlcSrc)->GetValue());
    // This box has been ticked since opening, so the click clears it and sysParam ends as 0.
    Click(dlg, DownloadObjSelId::SysParam);

    // OK ends the modal loop with the choice in the record.
    dlg.CallAfter([&dlg] { Ok(dlg); });
    // ShowModal blocks, so the OK press had to be queued before it; the modal loop picks it up.
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(rec.anySelected, 1);
    EXPECT_EQ(rec.sysParam, 0);
    EXPECT_EQ(rec.plcParam, 1);
    EXPECT_EQ(rec.plcRunPrg, 1);
    EXPECT_EQ(rec.plcSrc, 0);
}

TEST_F(DownloadSelection, ForcedDownloadSaysWhatItErases)
{
    DownloadObjSelRec rec;
    rec.plcAvail = 1;
    rec.forceDownload = 1;
    dlg_downloadObjSel dlg(frame, &rec, wxString::FromUTF8("选择下载对象"));
    ASSERT_NE(dlg.GetForcedWarning(), nullptr);
    EXPECT_EQ(dlg.GetForcedWarning()->GetLabel(), DownloadObjSel_ForcedText());
    // sysParamAvail was left unset, and forcing the download does not unlock this box.
    EXPECT_FALSE(dlg.GetBox(DownloadObjSelId::SysParam)->IsEnabled());
    for (int id : {DownloadObjSelId::PlcParam, DownloadObjSelId::PlcRunPrg}) {
        EXPECT_TRUE(dlg.GetBox(id)->GetValue()) << id;
        EXPECT_FALSE(dlg.GetBox(id)->IsEnabled()) << id;
    }
    EXPECT_TRUE(dlg.GetBox(DownloadObjSelId::PlcSrc)->IsEnabled());
    // One click has to give plcSrc 0, so the box must have opened ticked; the forced boxes stay at
    // 1.
    Click(dlg, DownloadObjSelId::PlcSrc);
    Ok(dlg);
    EXPECT_EQ(rec.plcParam, 1);
    EXPECT_EQ(rec.plcRunPrg, 1);
    EXPECT_EQ(rec.plcSrc, 0);
    EXPECT_EQ(rec.anySelected, 1);
}

TEST_F(DownloadSelection, CancelLeavesEveryOutputZero)
{
    DownloadObjSelRec rec;
    rec.sysParamAvail = 1;
    rec.plcAvail = 1;
    dlg_downloadObjSel dlg(frame, &rec, wxString::FromUTF8("选择下载对象"));
    // The modal loop ends through the dialog's own Cancel button.
    dlg.CallAfter([&dlg] {
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        dlg.GetEventHandler()->ProcessEvent(cancel);
    });
    // The boxes open ticked here too, so zeros in the record show that Cancel does not copy them.
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(rec.anySelected, 0);
    EXPECT_EQ(rec.sysParam + rec.plcParam + rec.plcRunPrg + rec.plcSrc, 0);

    // The class factory makes an empty dialog without a window.
    wxObject* made = wxCreateDynamicObject("dlg_downloadObjSel");
    // wxCreateDynamicObject gives null for an unknown name, and the cast also fails for another
    // class; either stops the test here.
    ASSERT_NE(dynamic_cast<dlg_downloadObjSel*>(made), nullptr);
    delete made;
}
