// KavelStudio in the desktop session: the link closes before the machine sleeps
// and opens again when it wakes (a sleep delay is held while on line); SIGTERM,
// SIGHUP and the system's shut-down run the shut-down without questions; a
// log-out waits for the user's word while the project is not saved; the
// machine is kept awake while the program runs. Where the session offers none
// of it, the program runs as without it.
#pragma once

// From here on SIGTERM and SIGHUP end the program cleanly: one that comes
// before the services start is answered once they have. Called before the
// first window.
void SessionServices_TakeSignals();
// Started once the main frame is built; stopped before the settings are
// written at exit. Once stopped, SIGTERM and SIGHUP have their default action.
void SessionServices_Start();
void SessionServices_Stop();

// The shut-down without questions: monitoring and the status scan stopped, the
// link closed, Edit_Unicode.dat and Run.dat written. The project is not saved.
void SessionServices_ShutDown();
