// The status scan: while the controller is on line one background thread reads
// its run status about once a second and tells the main window how it went
// (6079 after a good read, 6078 from the third failure in a row on, 6079 with -1
// once when the link has gone off line).
#pragma once

class PlcMsgScanThread;

// The running scan thread, a new one, or null when the scan is disabled (setting above 0).
PlcMsgScanThread* CreatPlcMsgScanThread();
// Asks the thread to end and waits for it, at most about 400 ms.
void StopPlcMsgScanThread();

// "/KavelConfig/PlcMsgScanThreadDisable" of the language settings (0 until they are read).
void SetPlcMsgScanThreadDisable(int value);
int PlcMsgScanThreadDisable();
// The 1 s pause is made of 50 steps of this many ms (20; tests make it shorter).
void SetPlcMsgScanStepMs(int ms);

class PlcMsgScanThread
{
public:
    PlcMsgScanThread() = default;
    PlcMsgScanThread(const PlcMsgScanThread&) = delete;
    PlcMsgScanThread& operator=(const PlcMsgScanThread&) = delete;
    // The thread body.
    void Entry();
};
