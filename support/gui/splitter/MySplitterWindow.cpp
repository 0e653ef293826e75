/*
 * Keeps a horizontal split in place by remembering both panes and splitting again whenever the
 * library reports an unsplit. Both overrides update the memory before calling the library, so the
 * handler works with the current windows.
 */
#include "support/gui/splitter/MySplitterWindow.h"

wxBEGIN_EVENT_TABLE(MySplitterWindow, wxSplitterWindow)
    EVT_SPLITTER_UNSPLIT(wxID_ANY, MySplitterWindow::OnSplitterUnsplit)
wxEND_EVENT_TABLE()

MySplitterWindow::MySplitterWindow(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxSP_3DBORDER | wxSP_3DSASH | wxSP_LIVE_UPDATE | wxCLIP_CHILDREN, "splitter")
{
}

MySplitterWindow::~MySplitterWindow() = default;

bool MySplitterWindow::SplitHorizontally(wxWindow* top, wxWindow* bottom, int sashPosition)
{
    m_firstPane = top;
    m_secondPane = bottom;
    return wxSplitterWindow::SplitHorizontally(top, bottom, sashPosition);
}

bool MySplitterWindow::ReplaceWindow(wxWindow* oldWindow, wxWindow* newWindow)
{
    if (oldWindow == m_firstPane)
        m_firstPane = newWindow;
    else if (oldWindow == m_secondPane)
        m_secondPane = newWindow;
    return wxSplitterWindow::ReplaceWindow(oldWindow, newWindow);
}

// Runs after the library has removed a pane. Position 1 asks for the smallest top pane, whereas 0
// would halve the window; with either pane unset nothing is split.
void MySplitterWindow::OnSplitterUnsplit(wxSplitterEvent& event)
{
    // The library split: the remembered panes stay as they are.
    if (m_firstPane && m_secondPane)
        wxSplitterWindow::SplitHorizontally(m_firstPane, m_secondPane, 1);
    event.Skip();
}
