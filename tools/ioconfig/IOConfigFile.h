// The I/O configuration text file: nine comment lines naming the file and the
// columns, then one line per device. Written as UTF-8 with LF line ends; read
// line by line, where anything whose first field is not a number is a comment.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

#include "tools/ioconfig/IODevice.h"

using IODeviceList = std::vector<std::unique_ptr<CIODevice>>;

// Where the writer puts its lines (each without its line end).
class IIOConfigOutput
{
public:
    virtual ~IIOConfigOutput() = default;
    virtual bool WriteLine(const wxString& line) = 0;
    // Makes the written lines the file; false when that fails.
    virtual bool Commit() = 0;
};

// The output of a save: lines collected in memory, then the file written whole
// (temp file beside the target, renamed over it). Null when the target's folder
// is missing or not a folder, or the target is a folder.
std::unique_ptr<IIOConfigOutput> IOConfigFile_OpenOutput(const wxString& path);

// The nine header lines, the first naming `path`.
std::vector<wxString> IOConfigFile_HeaderLines(const wxString& path);
// One device line: types 1 stop after the address and its comma.
wxString IOConfigFile_DeviceLine(const CIODevice& device);
// Header and device lines into `out`; false at the first line that fails.
bool IOConfigFile_Write(const wxString& path, const IODeviceList& devices, IIOConfigOutput& out);

// What one line holds.
enum class IOConfigLine { Device, Skip, Error };
// Parses one line (`number` counts from 1; `path` names the file in messages).
// A device line fills `device` from the defaults; an error gives its message.
IOConfigLine IOConfigFile_ParseLine(const wxString& line, int number, const wxString& path, CIODevice& device,
                                    wxString& error);
