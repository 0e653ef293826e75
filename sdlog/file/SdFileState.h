// The one opened SD data-log file of the process, shared by the viewer frame,
// the converter page, the format sets and the export worker; its check, its
// value records and the open step every window runs.
#pragma once

#include <cstdint>
#include <wx/file.h>
#include <wx/string.h>
#include <wx/vector.h>

#include "sdlog/file/SdFile.h"

// One logged element of the opened file.
struct _SdRecStruct {
    wxString name;  // "def<column>.<element>"
    wxString addr;  // address label
    int type = 0;   // value type of its column
};

struct SdFileState {
    wxFile g_SdFile;                    // the open data-log file
    _SdFileHead g_SdHead{};             // header bytes of the last check, also of a failed one
    bool g_SdFileOk = false;            // the open file passed with code 0 or 8
    int g_SdRecSize = 0;                // bytes of one record
    int g_SdRecCount = 0;               // whole records
    int g_SdPageStart = 0;              // first record of the page last asked for
    int g_SdDataStart = 0;              // file offset of record 0
    wxVector<_SdRecStruct*> g_SdRecList;  // one per logged element, owned
    wxString g_SdFilePath;              // last file chosen in an open dialog
    wxString g_SdFileDir;
    wxString g_SdFileName;

    SdFileState() = default;
    ~SdFileState();
    SdFileState(const SdFileState&) = delete;
    SdFileState& operator=(const SdFileState&) = delete;

    // Back to the state at start: file closed, lists empty, texts empty.
    void Reset();
};

extern SdFileState g_SdState;

// Reads and checks the header of an opened file into g_SdHead; on codes 0 and 8
// sets g_SdRecSize and g_SdRecCount. Returns an SdCheckCode. Opens, closes and
// reports nothing.
int SdFile_CheckHead(wxFile& file);

// Rebuilds g_SdRecList from g_SdHead.
void SdFile_MakeValueNames();
// Deletes every value record and releases the list.
void SdFile_ClearRecList();

// The open step of the viewer frame and the converter page: closes the open file,
// opens `path` read-only, checks it and, when it can be used, sets the page start
// to 0, the data start, the value records and the merged format rows and sets
// g_SdFileOk. Returns the check code (1 when the file cannot be opened).
int SdFile_Open(const wxString& path);

// Stores a path chosen in an open dialog into g_SdFilePath, g_SdFileDir and g_SdFileName.
void SdFile_RememberPath(const wxString& path);

// Whether `path` names the open data-log file: the same file on the same device
// after following links, whatever the spelling of the path. False when nothing
// is there or no file is open.
bool SdFile_IsOpenedFile(const wxString& path);

// Header length of the opened file's version (0 when it has none).
int SdFile_HeadSize(const _SdFileHead& head);
