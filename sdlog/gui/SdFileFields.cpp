#include "sdlog/gui/SdHeadList.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "sdlog/file/SdFile.h"
#include "sdlog/file/SdFileState.h"

void SdFile_InitHeadList(wxListCtrl* list)
{
    struct Column {
        const char* title;
        const char* english;
        const wchar_t* chinese;
    };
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
        const int width = std::max(dc.GetTextExtent(c.english).x, dc.GetTextExtent(wxString(c.chinese)).x);
        list->InsertColumn(col++, wxGetTranslation(c.title), wxLIST_FORMAT_LEFT, width + pad);
    }
}

void SdFile_FillHeadList(wxListCtrl* list, const _SdFileHead& head)
{
    list->DeleteAllItems();
    const int columns = std::min<int>(head.colCount, SdFile_MaxColumns);
    for (int c = 0; c < columns; ++c) {
        const _SdColDef& col = head.cols[c];
        const long row = list->InsertItem(list->GetItemCount(), DlogMem_Name(col.memType));
        list->SetItem(row, 1, wxString::Format("%d", int(col.start)));
        list->SetItem(row, 2, wxString::Format("%d", int(col.count)));
        list->SetItem(row, 3, DlogVal_DisplayName(col.valType));
        list->SetItem(row, 4, wxString::Format("%d", int(col.count) * DlogVal_Size(col.valType)));
    }
}

int SdFile_OpenAndReport(const wxString& path, wxTextCtrl* report)
{
    report->AppendText(path + "\n");
    const int code = SdFile_Open(path);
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
