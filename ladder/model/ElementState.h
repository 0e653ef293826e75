// The nets on a cell's two sides, written by the compiler's net numbering, and
// the monitor bytes of the power-flow display. Never stored or copied.
#pragma once

// Net ids of the two power rails; -1 is no net.
namespace NetId {
enum : int {
    None = -1,
    Vcc = 0,     // the left rail
    Gnd = 25442, // the right rail (0x6362)
};
}

struct CElementState {
    int leftNet = NetId::None;
    int rightNet = NetId::None;
    bool leftPowered = false;  // power-in
    bool rightPowered = false; // power-out
    bool operandOn = false;    // the element's own condition from the memory image
    bool bodyPowered = false;  // the body is drawn powered
    bool lastState = false;    // previous state, for the edge contacts

    void Reset() { *this = CElementState(); }
};
