// The rules of the dialog that sets when a master command is sent: a poll
// period of 1 to 32,766 ms, or a trigger by an even V word 0 to 32,766.
#pragma once

#include <cstdint>
#include <wx/string.h>

// A field's number: empty (0) or an optional sign and decimal digits. Values
// beyond the range of int are kept at its ends.
bool ScanTrig_ReadNumber(const wxString& text, long& value);
// The address label for an address text, with the register of VW0 at `vbBase`.
wxString ScanTrig_AddressLabel(const wxString& addressText, int32_t vbBase);
// The label for an even address.
wxString ScanTrig_RegisterLabel(long vw, int32_t vbBase);
// Whether OK may be pressed with the text of the field the mode reads; never
// for a text that is no number.
bool ScanTrig_OkEnabled(bool triggerMode, const wxString& text);
// The scan word OK stores; false (word unchanged) when OK is not possible.
// Trigger address 0 gives 0x8000.
bool ScanTrig_Accept(bool triggerMode, const wxString& text, uint16_t& word);

// What the dialog shows when it opens on a scan word.
struct ScanTrigView {
    bool triggerMode = false;
    wxString scanText = "1000";
    wxString addressText = "1000";
    wxString label;
};
ScanTrigView ScanTrig_Open(uint16_t word, int32_t vbBase);
