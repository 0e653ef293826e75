// Window and command ids of the I/O configuration tool.
#pragma once

namespace IOConfigId {
enum : int {
    // Device dialog.
    TypeChoice = 10004,
    ControllerSpin = 10005,
    ScanSpin = 10006,
    PlainLabel = 10007,
    Octet1 = 10008, // to 10011, first octet first
    StartInputLabel = 10012,
    StartInputSpin = 10013,
    InputCountSpin = 10014,
    StartOutputLabel = 10015,
    StartOutputSpin = 10016,
    OutputCountSpin = 10017,
    Separator = 10018,
    // Frame commands.
    New = 10062,
    Open = 10063,
    Close = 10064,
    Save = 10065,
    SaveAs = 10066,
    SetActive = 10067,
    AddDevice = 10068,
    InsertDevice = 10069,
    EditDevice = 10070,
    DeleteDevice = 10071,
};
}

// The main window's Tools-menu command that opens the tool.
constexpr int ID_TOOLS_IOCONFIG = 6600;
