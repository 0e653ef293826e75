/*
 * Keeps a device's values within their ranges, parses address texts and builds the display texts.
 * Type, scan interval and single octets are forced into range without an error, while a whole
 * address is either accepted or refused with the old one left in place. The range texts for inputs
 * and outputs share one helper and differ in wording and letters.
 */
#include "tools/ioconfig/IODevice.h"

namespace {

bool IsDecimalDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(wxUniChar c)
{
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The character must already have passed IsHexDigit or IsDecimalDigit; any other one falls through
// to the last line and gives a meaningless number.
int HexValue(wxUniChar c)
{
    if (IsDecimalDigit(c))
        return static_cast<int>(c.GetValue() - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c.GetValue() - 'a') + 10;
    return static_cast<int>(c.GetValue() - 'A') + 10;
}

bool IsSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

wxString IODevice_TypeName(int type)
{
    switch (type) {
    case IODEVICE_OpenController:
        return "OpenController";
    case IODEVICE_Woodhead:
        return "Woodhead RJLnxx  TEN-888-R18-05";
    case IODEVICE_AB_IB10XOB6:
        return "Allen Bradley 1794-IB10XOB6";
    case IODEVICE_AB_IF2XOF2I:
        return "Allen Bradley 1794-IF2XOF2I";
    default:
        return "Unknown Device";
    }
}

bool IODevice_ParseIp(const wxString& text, std::array<uint8_t, 4>& ip)
{
    uint64_t parts[4] = {};
    int count = 0;
    size_t i = 0;
    const size_t n = text.length();
    for (;;) {
        // Each part must start with a digit, so an empty text, "1..2" and a dot at the end fail. A
        // fifth part is refused here before it could be written past the array.
        if (i >= n || !IsDecimalDigit(text[i]) || count == 4)
            return false;
        unsigned base = 10;
        // The leading 0 counts as a digit, so "0" alone is complete; only after 0x must another
        // digit follow.
        bool digits = true;
        if (text[i] == '0') {
            ++i;
            if (i < n && (text[i] == 'x' || text[i] == 'X')) {
                base = 16;
                digits = false;
                ++i;
            } else {
                base = 8;
            }
        }
        uint64_t value = 0;
        while (i < n) {
            const wxUniChar c = text[i];
            if (base == 16 ? !IsHexDigit(c) : !IsDecimalDigit(c))
                break;
            const int d = HexValue(c);
            if (base == 8 && d > 7)
                return false;
            value = value * base + static_cast<uint64_t>(d);
            // Keeps value within 32 bits, so the next multiplication by at most 16 cannot
            // overflow.
            if (value > 0xFFFFFFFFull)
                return false;
            digits = true;
            ++i;
        }
        if (!digits)
            return false;
        parts[count++] = value;
        if (i < n && text[i] == '.') {
            ++i;
            continue;
        }
        break;
    }
    if (i < n && !IsSpace(text[i]))
        return false;

    // The last part fills the bytes the leading parts leave.
    static const uint64_t lastMax[4] = {0xFFFFFFFFull, 0xFFFFFFull, 0xFFFFull, 0xFFull};
    if (parts[count - 1] > lastMax[count - 1])
        return false;
    // For 10.1.258 the loop gives 0x0A00 and then 0x0A0100, the shift by 8 makes 0x0A010000, and
    // adding 258 (0x102) gives 0x0A010102, which is 10.1.1.2.
    uint32_t address = 0;
    for (int k = 0; k < count - 1; ++k)
        address = (address | static_cast<uint32_t>(parts[k])) << 8;
    // Fewer parts leave more bytes to the last: the leading value moves up.
    address <<= 8 * (4 - count);
    address |= static_cast<uint32_t>(parts[count - 1]);
    // The result is written only after all checks, which is why a failed parse leaves the caller's
    // address as it was.
    ip = {static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
          static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
    return true;
}

void CIODevice::SetType(int type)
{
    if (type < IODEVICE_First)
        type = IODEVICE_First;
    if (type > IODEVICE_Last)
        type = IODEVICE_Last;
    type_ = static_cast<IODEVICE>(type);
}

void CIODevice::SetScanInterval(unsigned ms)
{
    if (ms < static_cast<unsigned>(MinScanInterval))
        ms = MinScanInterval;
    if (ms > static_cast<unsigned>(MaxScanInterval))
        ms = MaxScanInterval;
    scan_ = static_cast<int32_t>(ms);
}

void CIODevice::SetIpOctet(int index, const wxString& text)
{
    if (index < 0 || index > 3)
        return;
    wxString t = text;
    t.Trim(true).Trim(false);
    size_t i = 0;
    bool negative = false;
    if (i < t.length() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    unsigned value = 0;
    bool digits = false;
    for (; i < t.length(); ++i) {
        if (!IsDecimalDigit(t[i])) {
            ip_[index] = 0;
            return;
        }
        digits = true;
        // Once above 255 the value stops growing, so a long row of digits cannot wrap. The scan
        // still goes on, because a later non-digit decides the result: "999" gives 255, "999x"
        // gives 0.
        if (value <= 255)
            value = value * 10 + static_cast<unsigned>(t[i].GetValue() - '0');
    }
    if (!digits || negative)
        value = 0;
    ip_[index] = static_cast<uint8_t>(value > 255 ? 255 : value);
}

bool CIODevice::SetIpAddress(const wxString& text)
{
    return IODevice_ParseIp(text, ip_);
}

wxString CIODevice::GetControllerText() const
{
    return wxString::Format("%d", controller_);
}

wxString CIODevice::GetIpText() const
{
    return wxString::Format("%d.%d.%d.%d", ip_[0], ip_[1], ip_[2], ip_[3]);
}

namespace {

wxString RangeText(const char* what, const char* letters, uint32_t start, int32_t count)
{
    // Start 16 with 8 inputs ends at 23. The sum is made in 64 bits because a start near the top
    // of the 32-bit range would otherwise wrap.
    const long long last = static_cast<long long>(start) + count - 1;
    return wxString::Format("%3d %s, %s%u - %s%lld", count, what, letters, start, letters, last);
}

} // namespace

wxString CIODevice::GetInputsText() const
{
    // The type is tested as well as the count, since an OpenController keeps the default count of
    // 8 unless it is changed.
    if (inputs_ == 0 || type_ == IODEVICE_OpenController)
        return "N/A";
    return RangeText("Inputs", type_ == IODEVICE_AB_IF2XOF2I ? "AI" : "X", startInput_, inputs_);
}

wxString CIODevice::GetOutputsText() const
{
    if (outputs_ == 0 || type_ == IODEVICE_OpenController)
        return "N/A";
    return RangeText("Outputs", type_ == IODEVICE_AB_IF2XOF2I ? "AO" : "Y", startOutput_, outputs_);
}

bool CIODevice::operator==(const CIODevice& o) const
{
    // Compares all the stored fields; a field added to the class has to be added here too.
    return ip_ == o.ip_ && type_ == o.type_ && controller_ == o.controller_ && startInput_ == o.startInput_ &&
           startOutput_ == o.startOutput_ && inputs_ == o.inputs_ && outputs_ == o.outputs_ && scan_ == o.scan_;
}
