// Kept apart from the termios users: <asm/termbits.h> and <termios.h> cannot meet
// in one file.
#include "comm/serial/SerialBaud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SerialBaud_IsArbitrary(uint32_t baud) { return baud == 14400 || baud == 28800; }

bool SerialBaud_SetArbitrary(int fd, uint32_t baud)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    return ioctl(fd, TCSETS2, &t) == 0;
}

uint32_t SerialBaud_Current(int fd)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return 0;
    return t.c_ospeed;
}
