// Rates without a termios speed code (14,400 and 28,800 baud, which the link
// settings and the auto-detection use) go through Linux's arbitrary-rate
// interface (termios2 with BOTHER).
#pragma once

#include <cstdint>

// True for the rates set through the arbitrary-rate interface.
bool SerialBaud_IsArbitrary(uint32_t baud);
// Sets input and output rate of an open terminal; false with errno set.
bool SerialBaud_SetArbitrary(int fd, uint32_t baud);
// The output rate the terminal holds now, 0 when it cannot be read.
uint32_t SerialBaud_Current(int fd);
