// The system clipboard for copy and paste commands. Under GTK a synchronous
// question to the clipboard waits in a nested event loop, and the notice that
// this program lost the clipboard ends that wait early when the notice is
// still queued; the real answer then comes later and trips the toolkit's
// assertion. These functions never start such a wait while a notice can be
// queued: update handlers get the answer last heard, and a paste first hears
// the clipboard's current answer, which runs the queued notices.
#pragma once

#include <wx/dataobj.h>

// The program's own clipboard format `number`: "KavelStudio.Format<number>".
wxDataFormat Clipboard_ProgramFormat(int number);

enum class ClipboardPut {
    NotOpened, // the clipboard cannot be opened
    Refused,   // the display did not give this program the clipboard
    Put,
};

// Puts `data` on the clipboard, which takes the object in any case. What this
// program put is known to Clipboard_OffersLastHeard at once.
ClipboardPut Clipboard_Put(wxDataObject* data);

// Whether the clipboard offers `format` as last heard, for update handlers
// and menus: never waits. A call asks the clipboard again in the background
// (one question at a time, not within 200 ms of the last answer) and the idle
// handlers run again when the answer changes; what this program put is known
// at once, another program's change after the next answer.
bool Clipboard_OffersLastHeard(const wxDataFormat& format);

// Whether the clipboard offers `format` now: waits for its answer, running
// only clipboard events meanwhile.
bool Clipboard_OffersNow(const wxDataFormat& format);

enum class ClipboardRead {
    NotOpened,  // the clipboard cannot be opened
    NotOffered, // none of the object's formats is offered
    Failed,     // offered, but no data came (an offer with no bytes among them)
    Read,
};

// Fills `data` from the clipboard's first offered format of it, after the
// clipboard's current answer (as Clipboard_OffersNow).
ClipboardRead Clipboard_Read(wxDataObject& data);
