// The main frame's commands on the connected controller that move no project:
// run, stop, power-on reset, the link commands (settings, connect, disconnect),
// online monitoring on and off, and the monitor thread's pass.
#pragma once

class CLadderDoc;
class IOnlineFrame;

class COnlineCommands
{
public:
    explicit COnlineCommands(IOnlineFrame& frame) : frame_(frame) {}
    virtual ~COnlineCommands() = default;

    void OnPlcRun();
    void OnPlcStop();
    void OnPowerOnReset();
    // 6076 communication settings, 6077 connect, 6078 disconnect.
    void OnPlcCommenuctionSet(int id);
    // Monitoring on or off, whichever the project is not in.
    void OnPlcDebug();
    // A monitoring pass arrived: every rung's power flow from the memory image.
    void OnMonitorPass();

protected:
    // The whole-project compile; 0 without errors.
    virtual int CompileProject();
    // Starts the monitor thread (view mode on); false, everything rolled back, when it cannot.
    virtual bool StartMonitor(CLadderDoc& doc);

private:
    bool MonitoringAllowed();

    IOnlineFrame& frame_;
};
