// The main frame's monitor command and its handlers of the monitor thread's
// events, bound onto the frame.
#pragma once

#include <functional>

class CLadderDoc;
class wxEvtHandler;

// Binds the monitor toggle (with its check mark), the pass event and the
// off-line event; `document` gives the open project (or null).
void BindMonitorCommands(wxEvtHandler& frame, std::function<CLadderDoc*()> document);
