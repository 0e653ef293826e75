/*
 * Shows the document's devices as report rows and carries out the edit commands on both. Row n
 * stands for device n, so each command changes the vector and the matching row together and then
 * marks the document modified. Add, insert and edit go through the modal device dialog and change
 * nothing unless it returns wxID_OK. Rebuild makes all rows again from the document.
 */
#include "tools/gui/IODeviceList.h"

#include <algorithm>
#include <memory>
#include <wx/dcclient.h>
#include <wx/intl.h>

#include "tools/gui/IODeviceDlg.h"
#include "tools/ioconfig/IOConfigDoc.h"

CIODeviceList::CIODeviceList(wxWindow* parent, CIOConfigDoc& doc, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(parent, wxID_ANY, pos, size, wxLC_REPORT, wxDefaultValidator, "listCtrl"), doc_(&doc)
{
    SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    int w = 0;
    {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        // Column widths are multiples of the letter W in the list's own font, so the font must be
        // set first: with a W of 10 pixels the first column gets 200.
        w = dc.GetTextExtent("W").x;
    }
    // wxTRANSLATE only marks the headings for the message catalogue; the _() in the loop looks up
    // the translation.
    const struct {
        const char* heading;
        int width;
    } columns[] = {{wxTRANSLATE("Device Type"), 20}, {wxTRANSLATE("Controller"), 12},
                   {wxTRANSLATE("IP Address"), 18}, {wxTRANSLATE("Inputs"), 26},
                   {wxTRANSLATE("Outputs"), 26}};
    for (int i = 0; i < 5; ++i)
        InsertColumn(i, _(columns[i].heading), wxLIST_FORMAT_LEFT, columns[i].width * w);
    Rebuild();
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CIODeviceList::OnActivated, this);
}

long CIODeviceList::SelectedRow() const
{
    // The first selected row, or -1 when none is; with several selected the commands act on the
    // first.
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CIODeviceList::AddDevice()
{
    if (!doc_)
        return;
    CIODeviceDlg dlg(GetParent());
    // Events still run while the dialog is open, so the document pointer is tested again
    // afterwards.
    if (dlg.ShowModal() != wxID_OK || !doc_)
        return;
    IODeviceList& devices = doc_->Devices();
    devices.push_back(std::make_unique<CIODevice>(dlg.GetDevice()));
    // The count before the insertion is the index of the new last row.
    const long row = GetItemCount();
    InsertRow(row, *devices.back());
    EnsureVisible(row);
    doc_->Modify(true);
}

void CIODeviceList::InsertDevice()
{
    const long row = SelectedRow();
    if (!doc_ || row < 0)
        return;
    CIODeviceDlg dlg(GetParent());
    if (dlg.ShowModal() != wxID_OK || !doc_)
        return;
    IODeviceList& devices = doc_->Devices();
    // The new device takes the selected row's place and pushes that one down. The position is
    // capped at the end of the vector: row 3 with 2 devices gives 2.
    const size_t at = std::min(static_cast<size_t>(row), devices.size());
    devices.insert(devices.begin() + static_cast<long>(at), std::make_unique<CIODevice>(dlg.GetDevice()));
    InsertRow(row, *devices[at]);
    EnsureVisible(row);
    doc_->Modify(true);
}

void CIODeviceList::EditDevice()
{
    const long row = SelectedRow();
    if (!doc_ || row < 0 || static_cast<size_t>(row) >= doc_->Devices().size())
        return;
    CIODeviceDlg dlg(GetParent());
    dlg.SetDevice(*doc_->Devices()[row]);
    // The row is checked against the vector again, because the list of devices may have shrunk
    // meanwhile.
    if (dlg.ShowModal() != wxID_OK || !doc_ || static_cast<size_t>(row) >= doc_->Devices().size())
        return;
    CIODevice& device = *doc_->Devices()[row];
    device.CopyFrom(dlg.GetDevice());
    SetRowTexts(row, device);
    doc_->Modify(true);
}

void CIODeviceList::DeleteDevice()
{
    const long row = SelectedRow();
    if (!doc_ || row < 0)
        return;
    IODeviceList& devices = doc_->Devices();
    if (static_cast<size_t>(row) < devices.size()) {
        devices.erase(devices.begin() + row);
        DeleteItem(row);
    } else {
        // The row has no device, so the rows are made anew to match the document.
        Rebuild();
    }
    doc_->Modify(true);
}

void CIODeviceList::Notify(int code)
{
    if (code == IOConfigNotifyCode::Rebuild)
        Rebuild();
}

void CIODeviceList::Rebuild()
{
    // Cleared before the document is tested, so a list without one ends up empty.
    DeleteAllItems();
    if (!doc_)
        return;
    long row = 0;
    for (const auto& device : doc_->Devices())
        InsertRow(row++, *device);
}

void CIODeviceList::InsertRow(long index, const CIODevice& device)
{
    // The row must exist before SetItem can fill its columns.
    InsertItem(index, device.GetTypeText());
    SetRowTexts(index, device);
}

void CIODeviceList::SetRowTexts(long index, const CIODevice& device)
{
    SetItem(index, 0, device.GetTypeText());
    SetItem(index, 1, device.GetControllerText());
    SetItem(index, 2, device.GetIpText());
    SetItem(index, 3, device.GetInputsText());
    SetItem(index, 4, device.GetOutputsText());
}

void CIODeviceList::OnActivated(wxListEvent& event)
{
    // A double-click on a row (the list control reports no activation below the rows).
    if (event.GetIndex() >= 0)
        EditDevice();
}
