// The rules of the online value dialog: the radix of the typed text, the
// conversion and range check per data type into the 32-bit word written to the
// controller, and the blink of the hint line after a refused value.
#pragma once

#include <cstdint>

#include <wx/string.h>

// Radixes of the value text.
namespace WriteValueRadix {
enum : int { Bin = 2, Oct = 8, Dec = 10, Hex = 16 };
}

// The radix of the ticked buttons: HEX, else BIN, else DEC, else Octal, else decimal.
int WriteValue_Radix(bool hex, bool bin, bool dec, bool octal);

// The type list's label of a data type code (DataType::Bit .. DataType::Real);
// "" for any other code.
const char* WriteValue_TypeLabel(int dataType);

// The two-line range hint of a data type; "" for any other code.
wxString WriteValue_Hint(int dataType);

// Converts the text for a data type in a radix. Integers: leading white space
// and a sign, then only digits of the radix. 8CHAR and 16INT extend their sign
// bit; a decimal, octal or binary number outside both the signed and the
// unsigned range of the width is refused rather than wrapped. 32DINT reads HEX
// unsigned, other radixes signed. 32FLOAT takes a decimal number in the
// current locale whatever the radix, refusing what single precision cannot
// hold, and gives its bits. False when the value is refused (also for an
// unknown type).
bool WriteValue_ParseValue(const wxString& text, int dataType, int radix, uint32_t& value);

// The blink of the hint line: nine steps of 300 ms; the error text shows in
// steps 2, 4, 6 and 8, the type's hint in the others.
class CWriteValueBlink
{
public:
    static constexpr int kSteps = 9;
    static constexpr int kStepMs = 300;

    struct Step {
        bool again = false;     // restart the 300 ms step (else: stopped, default colour)
        bool showError = false; // the error text, else the type's hint
    };

    // One timer step.
    Step OnTimer();
    // 9 at rest; not reset by a refused value during a blink.
    int Counter() const { return counter_; }

private:
    int counter_ = kSteps;
};

// The error text of a blink step ("设置有错误\n", translated).
wxString WriteValue_ErrorText();
