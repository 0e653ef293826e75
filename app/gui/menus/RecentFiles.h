// The recent-projects list: at most 8 full paths with the menu ids 5051 to
// 5058, the most recent first, kept in the edit settings file under
// "/FileHistory/file0" to "/FileHistory/file7".
#pragma once

#include <wx/filehistory.h>

class wxConfigBase;
class wxMenuBar;

class CRecentFiles : public wxFileHistory
{
public:
    static constexpr int kMaxEntries = 8;
    CRecentFiles();

    // Replaces the list with the stored entries up to the first missing or
    // empty key; a path stored twice is listed once, where it came first.
    virtual void LoadHistory(wxConfigBase& config);
    // Writes every key of the list's size: the entries, then empty texts.
    virtual void SaveHistory(wxConfigBase& config);

    // Forgets every menu of a menu bar that goes (its submenus included).
    void DetachMenuBar(wxMenuBar* bar);
};

// The application's list; null before start-up opened it and after exit.
CRecentFiles* RecentFiles();
// Makes a new empty list the application's (the one before goes) and answers it.
CRecentFiles* RecentFiles_Open();
// The application's list goes.
void RecentFiles_Close();
