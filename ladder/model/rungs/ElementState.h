// The nets on a cell's two sides, written by the compiler's net numbering, and
// the monitor bytes of the power-flow display. Never stored or copied.
#pragma once

class CElement;
class IPlcMemImage;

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
    CElement* element = nullptr; // the owning element
    // Input rows of a multi-row box, written by the compiler on the box (index 0)
    // and on its PIN cells (1, 2 ..).
    int boxInputCount = 0;
    int boxInputIndex = 0;

    // Clears every state; the owner stays.
    void Reset() { *this = CElementState{.element = element}; }

    // Sets operandOn (and lastState for the edge contacts) from the bits and
    // values of `image`; without an image the memory reads as zero. Boxes and
    // structure cells keep their state.
    void Evaluate(const IPlcMemImage* image);
    // The same with the open project's image.
    void Evaluate();
    // The monitor's double click on a cell.
    void ToggleBodyPowered() { bodyPowered = !bodyPowered; }
};
