/*
 * Converts between the dialog's text fields and the 16-bit scan word, whose top bit separates a
 * trigger address from a poll period. ScanTrig_ReadNumber parses for the labels and the OK check;
 * ScanTrig_Accept repeats that check before it packs the word, and ScanTrig_Open unpacks one. No
 * state is kept between calls.
 */
#include "config/channels/ScanTrigger.h"

#include <climits>

#include "config/channels/MbmCmd.h"

bool ScanTrig_ReadNumber(const wxString& text, long& value)
{
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    long long v = 0;
    for (; i < text.length(); ++i) {
        const wxUniChar ch = text[i];
        if (ch < '0' || ch > '9')
            return false;
        // Digits stop accumulating once v passes INT_MAX, so a long digit string cannot overflow
        // v, yet its later characters are still checked.
        if (v <= INT_MAX)
            v = v * 10 + (ch - '0');
    }
    if (v > INT_MAX)
        v = INT_MAX;
    value = static_cast<long>(negative ? -v : v);
    return true;
}

wxString ScanTrig_RegisterLabel(long vw, int32_t vbBase)
{
    // Two VW bytes make one register: VW 1000 at base 2000 gives 2000 + 500 = 2500, shown as
    // 4x02500.
    const int reg = static_cast<uint16_t>(vbBase + vw / 2);
    return wxString::Format("Modubs HoldReg Addr: 4x%.5d ( VW:%.5ld )", reg, vw);
}

wxString ScanTrig_AddressLabel(const wxString& addressText, int32_t vbBase)
{
    long v = 0;
    if (!ScanTrig_ReadNumber(addressText, v))
        return "Error Address";
    if (v % 2 != 0)
        return wxString::FromUTF8("Error Address，VW Addr must even number");
    return ScanTrig_RegisterLabel(v, vbBase);
}

bool ScanTrig_OkEnabled(bool triggerMode, const wxString& text)
{
    long v = 0;
    if (!ScanTrig_ReadNumber(text, v))
        return false; // the label already says "Error Address"
    // An empty field reads as 0, which passes here but fails the lower limit of 1 below.
    if (triggerMode)
        return v >= 0 && v <= 32766 && v % 2 == 0;
    return v >= 1 && v <= 32766;
}

bool ScanTrig_Accept(bool triggerMode, const wxString& text, uint16_t& word)
{
    if (!ScanTrig_OkEnabled(triggerMode, text))
        return false;
    long v = 0;
    ScanTrig_ReadNumber(text, v);
    // VW 1000 (0x03E8) is stored as 0x83E8.
    word = static_cast<uint16_t>(triggerMode ? v | ScanWord_Trigger : v);
    return true;
}

ScanTrigView ScanTrig_Open(uint16_t word, int32_t vbBase)
{
    ScanTrigView view;
    view.label = ScanTrig_RegisterLabel(1000, 2000);
    if (word & ScanWord_Trigger) {
        view.triggerMode = true;
        const long vw = word & 0x7FFF;
        view.addressText = wxString::Format("%ld", vw);
        view.label = ScanTrig_RegisterLabel(vw, vbBase);
    } else {
        view.scanText = wxString::Format("%u", static_cast<unsigned>(word));
    }
    return view;
}
