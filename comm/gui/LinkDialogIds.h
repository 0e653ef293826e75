// Window ids of the communication settings dialog, its three link panels and
// the serial auto-detection dialog.
#pragma once

namespace ComSelId {
enum : int {
    SerialRadio = 10089,
    TcpRadio = 10090,
    UsbRadio = 10091,
    PanelSlot = 10092,  // the id of every panel in the dialog's slot
};
}

namespace SerialPanelId {
enum : int {
    PortList = 10096,
    BaudRate = 10097,
    DataBits = 10098,
    Parity = 10099,
    StopBits = 10100,
    Rtu = 10101,
    Ascii = 10102,
    ResponseTimeout = 10103,
    Delay = 10104,
    Station = 10105,
    AutomaticAddress = 10106,
    Advance = 10107,
    Detect = 10108,
};
}

namespace TcpPanelId {
enum : int {
    Host = 10001,
    Port = 10002,
    Station = 10003,
    ConnectTimeout = 10004,
    ResponseTimeout = 10005,
    Delay = 10006,
    UpdateList = 10007,
    Device = 10009,
    ToCloud = 10013,
    UserName = 10014,
};
}

namespace UsbPanelId {
enum : int {
    Device = 10096,
    Timeout = 10103,
};
}

namespace AutoTestId {
enum : int {
    PortList = 10001,
    PortSearch = 10106,
    Mode = 10003,
    ModeSearch = 10004,
    Station = 10010,
    StationSearch = 10006,
    CloseWhenFound = 10007,
    BaudText = 10011,
    Progress = 10012,
    Status = 10013,
    Start = 5103,  // wxID_YES
};
// The worker thread's outcome of one trial, a menu command with the outcome
// as its integer.
enum : int { LinkResultEvent = 6171 };
}
