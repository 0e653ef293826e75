// GTK's display backend, chosen before GTK starts. The programs place windows at
// screen positions (dialogs at a cell, floated panes docked back), which Wayland
// ignores: they run on X11, XWayland on a Wayland desktop, when an X server is
// reachable, and on Wayland otherwise. A GDK_BACKEND set by the user is kept.
#pragma once

// Whether the X server a DISPLAY value names ("[host]:n[.screen]", "unix:n", a
// socket path; null when unset) takes this client: the connection is made without
// blocking and within a second, and the server answers the X11 connection setup,
// sent with the X authority file's cookie as libX11 sends it, with success within
// a few seconds. A server that refuses the client, never answers or whose listen
// queue is full is not reachable.
bool GtkBackend_XServerReachable(const char* display);

// Has GTK try X11 first, and Wayland after it, when DISPLAY names a reachable X
// server and GDK_BACKEND is not set; otherwise GTK keeps its own order, Wayland
// first. Changes no environment variable. A program without GTK is left alone.
// Called from a program's main before GTK starts.
void GtkBackend_Choose();
