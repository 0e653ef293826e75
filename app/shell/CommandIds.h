// Command ids of the main frame: the library's stock ids it uses and the
// program's own commands, menu items and posted command events alike.
#pragma once

namespace Cmd {
enum : int {
    // Stock ids.
    Open = 5000,
    Close = 5001,
    New = 5002,
    Save = 5003,
    SaveAs = 5004,
    Exit = 5006,
    PrintSetup = 5011,
    About = 5014,
    Help = 5015,
    RecentFirst = 5051, // recent files 1 to 9
    RecentLast = 5059,

    // Program commands.
    MonitorPass = 6000,      // posted after each monitoring pass
    SaveAsImage = 6002,
    SaveAsHex = 6003,
    ProjectPassword = 6008,  // also posted by the locked panel, with PasswordFromPanel
    DisplayOptions = 6012,
    DeleteComments = 6013,
    LadderEditFirst = 6014,  // the ladder view's editing commands 6014 .. 6036
    LadderEditLast = 6036,
    CompileBlock = 6038,
    CompileProject = 6039,
    ViewSymbol = 6040,       // view toggles 6040 .. 6046
    ViewCross = 6041,
    ViewMemory = 6042,
    ViewStatus = 6043,
    ViewLadder = 6044,
    ViewStl = 6045,
    ViewIoConfig = 6046,
    DeviceConfig = 6047,
    SdFileBrowser = 6048,    // posted by the workspace tree
    SdFileConverter = 6049,
    ProjectProperties = 6050,
    WorkspacePane = 6053,
    OutputPane = 6054,
    PlcRun = 6062,
    PlcStop = 6063,
    PlcMonitor = 6064,
    PlcDownload = 6065,
    PlcUpload = 6066,
    OpenUpload = 6068,
    PowerOnReset = 6070,
    PlcClear = 6071,
    RamResource = 6074,
    CommSettings = 6076,     // also posted by the status LED and the controller type dialog
    GoOnLine = 6077,
    GoOffLine = 6078,        // also posted by the status scan and the monitor
    PlcStatus = 6079,        // posted by the status scan
    WelcomePage = 6080,      // posted when a project closes
    UpdateCheck = 6082,
    HashToC = 6083,
    ControllerType = 6132,
    TreeFirst = 6133,        // the workspace tree's popup commands 6133 .. 6151
    TreeLast = 6151,
    LinkState = 6169,        // posted by the link
    SysBlockPage = 6170,     // posted by the workspace tree
    CommentTable = 6172,
    BlockTitle = 6173,
    SdLogFile = 6273,
    FirmwareUpgrade = 6399,  // also posted by the Ethernet page, with FirmwareFromPage
    ConfigApplied = 6401,    // posted by a configuration page
    // To the system block frame.
    SysBlockFirstPage = 6402,
    SysBlockOpened = 6403,
};
}

// Integers that posted commands carry.
namespace CmdValue {
enum : int {
    PasswordFromPanel = 8888,  // 6008 from the locked panel, the typed text as the string
    FirmwareFromPage = 8888,   // 6399 from the Ethernet page, the image path as the string
    SysBlockPageMark = 0x55AA, // 6170: the integer's upper part when it names a page
};
}
