// The device list of the tool window: one row per device of the document, in
// the same order, and the Add, Insert, Edit and Delete operations.
#pragma once

#include <wx/listctrl.h>

class CIOConfigDoc;

class CIODeviceList : public wxListCtrl
{
public:
    CIODeviceList(wxWindow* parent, CIOConfigDoc& doc, const wxPoint& pos, const wxSize& size);

    // The device dialog; on OK the device goes to the end of the list.
    void AddDevice();
    // With a selected row: the dialog; on OK the device goes before the selected one.
    void InsertDevice();
    // With a selected row: the dialog with that device; on OK it takes the values.
    void EditDevice();
    // With a selected row: the device is removed.
    void DeleteDevice();
    // 2 rebuilds the rows from the device list; other codes are ignored.
    void Notify(int code);
    // The document is going: later notifications and commands do nothing.
    void ForgetDocument() { doc_ = nullptr; }

    // The first selected row, or -1.
    long SelectedRow() const;

private:
    void Rebuild();
    void InsertRow(long index, const class CIODevice& device);
    void SetRowTexts(long index, const CIODevice& device);
    void OnActivated(wxListEvent& event);

    CIOConfigDoc* doc_;
};
