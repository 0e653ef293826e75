/*
 * Connects the opened log in g_SdState with the controls that show it. A path goes through
 * SdFile_OpenIntoFields, which blanks the fields, lets SdFile_OpenAndReport run the open and write
 * its report, and fills the count, offset and header rows only for a usable check code. Paging
 * starts at the spin button, whose resting value tells the two directions apart, and ends in
 * SdFile_StepPage, which moves the offset field and hands the new start to the window's callback.
 */
#include "sdlog/gui/SdFileFields.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdFile.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/gui/SdFileChooser.h"
#include "sdlog/view/SdRecordPage.h"

void SdFile_InitHeadList(wxListCtrl* list)
{
    struct Column {
        const char* title;
        const char* english;
        const wchar_t* chinese;
    };
    // wxTRANSLATE only marks a title for the message catalogue; the lookup is made at
    // InsertColumn, so this static table, built once, holds no language of its own.
    static const Column columns[] = {
        {wxTRANSLATE("MType"), "MType", L"内存类型"},
        {wxTRANSLATE("Address"), "Address", L"地址9999"},
        {wxTRANSLATE("Qty"), "Qty", L"数量999"},
        {wxTRANSLATE("Format"), "uint_32 ", L"有符号32位整数W"},
        {wxTRANSLATE("Bytes"), "Bytes", L"字节数55"},
    };
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    const int pad = list->FromDIP(12);
    long col = 0;
    for (const Column& c : columns) {
        // The width comes from the wider of the two sample texts plus the padding, not from the
        // title, so it is the same in each language.
        const int width = std::max(dc.GetTextExtent(c.english).x, dc.GetTextExtent(wxString(c.chinese)).x);
        list->InsertColumn(col++, wxGetTranslation(c.title), wxLIST_FORMAT_LEFT, width + pad);
    }
}

void SdFile_FillHeadList(wxListCtrl* list, const _SdFileHead& head)
{
    list->DeleteAllItems();
    // The column count comes from the file's header, so it is capped before it indexes cols; zero
    // leaves the list empty.
    const int columns = std::min<int>(head.colCount, SdFile_MaxColumns);
    for (int c = 0; c < columns; ++c) {
        const _SdColDef& col = head.cols[c];
        const long row = list->InsertItem(list->GetItemCount(), DlogMem_Name(col.memType));
        list->SetItem(row, 1, wxString::Format("%d", int(col.start)));
        list->SetItem(row, 2, wxString::Format("%d", int(col.count)));
        list->SetItem(row, 3, DlogVal_DisplayName(col.valType));
        // Bytes taken by the column in one record: 10 values of a 4-byte type show 40.
        list->SetItem(row, 4, wxString::Format("%d", int(col.count) * DlogVal_Size(col.valType)));
    }
}

int SdFile_OpenAndReport(const wxString& path, wxTextCtrl* report)
{
    report->AppendText(path + "\n");
    const int code = SdFile_Open(path);
    // The header and counts in g_SdState are read only past this return. A partial last record
    // counts as usable and gets its own line in the report.
    if (!SdCheck_IsUsable(code)) {
        report->AppendText(wxString::Format(_("sd file check error, code %d\n"), code));
        return code;
    }
    if (code == SdCheck_PartialRecord)
        report->AppendText(_("sd file detection problem, data record is not complete, try to transform.\n"));
    else
        report->AppendText(_("sd file check ok.\n"));
    const _SdFileHead& h = g_SdState.g_SdHead;
    report->AppendText(wxString::Format(_("version: %d\n"), int(h.version)));
    report->AppendText(wxString::Format(_("stamp:%s\nsample_period:%d ms\n"), SdFile_StampName(h.stampKind),
                                        int(h.period)));
    report->AppendText(wxString::Format(_("one record bytes: %d\n"), g_SdState.g_SdRecSize));
    report->AppendText(wxString::Format(_("total records: %d\n"), g_SdState.g_SdRecCount));
    return code;
}

int SdFile_OpenIntoFields(const wxString& path, const SdFileFields& fields,
                          const std::function<void(bool)>& allowStepping)
{
    // Everything is blanked and stepping refused before the open, so a failed file leaves no
    // count, offset or header rows of the log shown before.
    fields.headList->DeleteAllItems();
    fields.report->Clear();
    fields.offset->Clear();
    fields.count->Clear();
    allowStepping(false);
    const int code = SdFile_OpenAndReport(path, fields.report);
    if (!SdCheck_IsUsable(code))
        return code;
    fields.count->SetValue(wxString::Format("%d", g_SdState.g_SdRecCount));
    fields.offset->SetValue(wxString::Format("%d", 0));
    allowStepping(true);
    SdFile_FillHeadList(fields.headList, g_SdState.g_SdHead);
    return code;
}

wxString SdFile_ChooseToOpen(wxWindow* parent)
{
    if (SdExcel_IsRunning())
        return wxString();
    const wxString path = SdFileChooser().Open(parent, _("Testing open file dialog"), g_SdState.g_SdFileDir,
                                               _("sd files |*"));
    // Remembered before the file is checked, so a file that then fails the check is still the last
    // one.
    if (!path.empty())
        SdFile_RememberPath(path);
    return path;
}

namespace {

// The offset field one page on: false, with the field as it was, when it
// holds no offset or the page does not move.
bool StepOffset(wxTextCtrl* offset, int n, bool forward, int& start)
{
    // The field is rewritten only after both the parse and the move succeed; start is set only on
    // a true return.
    long at, to;
    if (!SdPage_ParseOffset(offset->GetValue(), at))
        return false;
    if (forward ? !SdPage_Next(at, n, g_SdState.g_SdRecCount, to) : !SdPage_Previous(at, n, to))
        return false;
    offset->SetValue(wxString::Format("%d", int(to)));
    start = int(to);
    return true;
}

} // namespace

wxBEGIN_EVENT_TABLE(SdPageSpinButton, wxSpinButton)
    EVT_KEY_DOWN(SdPageSpinButton::OnKeyDown)
wxEND_EVENT_TABLE()

SdPageSpinButton::SdPageSpinButton(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxSpinButton(parent, id, wxDefaultPosition, size, wxSP_HORIZONTAL)
{
    // The middle of the range leaves room for a step to both sides; at a limit one side could not
    // step.
    SetRange(0, 100);
    SetValue(Rest);
}

void SdPageSpinButton::OnKeyDown(wxKeyEvent& event)
{
    // Up and Down step the button by themselves; Left and Right point at its sides.
    const int key = event.GetKeyCode();
    const bool right = key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT;
    // Other keys, and arrows held with a modifier, go on to the control's own handling.
    if (event.HasAnyModifiers() || !(right || key == WXK_LEFT || key == WXK_NUMPAD_LEFT)) {
        event.Skip();
        return;
    }
    // The event is made by hand and the button's own value stays as it is. Right sends 51 and Left
    // 49, which SdFile_PageSpinSide turns into 1 and -1, the same answers as for a click.
    wxSpinEvent step(wxEVT_SPIN, GetId());
    step.SetEventObject(this);
    step.SetPosition(right ? Rest + 1 : Rest - 1);
    ProcessWindowEvent(step);
}

int SdFile_PageSpinSide(int value)
{
    return value > SdPageSpinButton::Rest ? 1 : value < SdPageSpinButton::Rest ? -1 : 0;
}

void SdFile_StepPage(wxSpinButton* spin, wxTextCtrl* offset, int n, bool forward, bool allowed,
                     const std::function<void(int start)>& show)
{
    // Recentred before the test of allowed, so a refused step also leaves the button at 50, ready
    // for either side.
    spin->SetValue(SdPageSpinButton::Rest);
    int start;
    if (allowed && StepOffset(offset, n, forward, start))
        show(start);
}
