// Names and texts the communication layer and the configuration pages share:
// Modbus function codes, data types, parities, serial settings, time-stamp
// formats, memory areas and their address labels, the device parameter
// transfer texts, device event texts, the firmware download's result words
// and the device file upload list's titles. The tables hold the texts as
// written (they are filled before any interface language is set); code that
// shows them translates them where it shows them.
#pragma once

#include <cstdint>
#include <wx/string.h>

// Modbus function names, indexed by ModbusFuncToIndex; the last entry is for
// any function code without a row.
constexpr int kModbusFuncNameCount = 11;
extern const char* const ModbusFuncNames[kModbusFuncNameCount];
// Rows {list index, function code}, one per entry of ModbusFuncNames; the last
// row (kModbusFuncUnknown) stands for any unrecognised function.
constexpr uint8_t kModbusFuncUnknown = 0xFF;
extern const uint8_t ModbusFuncIndexTable[kModbusFuncNameCount][2];
// 1..6, 15, 16 and 22 give 0..8; every other code, 23 included, gives 10.
int ModbusFuncToIndex(int functionCode);
// Indexes 0..9 give 1, 2, 3, 4, 5, 6, 15, 16, 22, 23; above 9 and below 0
// count as 9.
int ModbusIndexToFunc(int index);
// The name of a function code.
wxString ModbusFuncName(int functionCode);

// Data type names by data type code 0..6.
constexpr int kModbusDataTypeCount = 7;
extern const char* const ModbusDataTypeNames[kModbusDataTypeCount];
// Parity names by parity code 0..2.
constexpr int kParityNameCount = 3;
extern const char* const ParityNames[kParityNameCount];
// Serial setting names of the channel pages: rates in the serial panel's list
// order, data-bits and stop-bits codes.
constexpr int kBaudRateNameCount = 10;
extern const char* const BaudRateNames[kBaudRateNameCount];
extern const char* const DataBitsNames[2];
extern const char* const StopBitsNames[2];
// Time-stamp formats by a data-log file's stamp code 0..2.
constexpr int kTimeStampFormatCount = 3;
extern const char* const TimeStampFormatNames[kTimeStampFormatCount];
// Memory areas by area code 0..7, and 8 for a constant.
constexpr int kMemAreaNameCount = 9;
extern const char* const MemAreaNames[kMemAreaNameCount];
// Address label formats by area code 0..7 and data type code 0..6 (row times
// 7 plus column); "%d" takes the address.
constexpr int kMemAreaTypeRows = 8;
extern const char* const MemAreaTypeFormats[kMemAreaTypeRows * kModbusDataTypeCount];

// Look-ups that never index past a table: a code without a row gives "err"
// for an address label and a neutral text ("type 9", "parity 3", "area 12",
// "stamp 5") for the others.
wxString ModbusDataTypeName(int type);
wxString ParityName(int parity);
wxString MemAreaName(int area);
wxString TimeStampFormatName(int stamp);
wxString MemAreaTypeFormat(int area, int type);

// The device parameter transfer's progress dialog: title, first message,
// progress ("%d%%": the percentage done) and failure message.
enum : int {
    DevParamText_Title = 0,
    DevParamText_Wait = 1,
    DevParamText_Progress = 2,
    DevParamText_Failure = 3,
    DevParamText_Count = 4
};
extern const char* const DevParamTransferTexts[DevParamText_Count];

// Device event record texts by event code 0..5 ("%03d": the channel); a code
// without a row gives "event %d" with the code.
constexpr int kSoeEventCount = 6;
extern const char* const SoeEventFormats[kSoeEventCount];
// The translated text of an event record.
wxString SoeEventText(int eventCode, int channel);

// The word in the firmware download's log line "Iap download %s!".
extern const char* const IapResultWords[2];  // "ok", "fault"
inline const char* IapResultWord(bool ok) { return IapResultWords[ok ? 0 : 1]; }

// Column titles of the device file upload list.
extern const char* const FsUploadListTitles[3];
