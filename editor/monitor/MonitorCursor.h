// Where the arrow keys move the monitor canvas's cursor.
#pragma once

class CElement;
class CNetworkList;

namespace MonitorCursorMove {
enum : int { Left, Right, Up, Down };
}

// The element that becomes current when the cursor moves from `current`: its
// box owner for a PIN or BODY cell. Down passes over box cells below, and
// lands on the owner of the first one when only box cells follow. Null when
// there is no current element in a row or nothing lies that way.
CElement* MonitorCursor_Target(const CNetworkList& networks, CElement* current, int move);
