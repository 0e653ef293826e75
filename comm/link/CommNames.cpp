/*
 * Turns the numeric codes of the link and the configuration pages into display text. Constant
 * tables hold the strings, and small look-up functions check a code's range before they index a
 * table, giving a neutral text when it has no entry. Function codes go through
 * ModbusFuncIndexTable in both directions; the other look-ups use the code itself as the
 * subscript. wxTRANSLATE only marks a string for the message catalogue, and SoeEventText is the
 * one look-up here that translates. Nothing is modified at run time, so calls may come in any
 * order.
 */
#include "comm/link/CommNames.h"

#include "comm/codes/FunctionCodes.h"

#include <wx/intl.h>

// The order must match the rows of ModbusFuncIndexTable, because ModbusFuncName uses the index
// found there as the subscript here: code 16 sits in row 7 and gives "16 WRITE_MULT_REG".
const char* const ModbusFuncNames[kModbusFuncNameCount] = {
    wxTRANSLATE("01 READ_COILS(0x)"),     wxTRANSLATE("02 READ_DIS_INPUT(1x)"), wxTRANSLATE("03 READ_HOLD_REG(4x)"),
    wxTRANSLATE("04 READ_INPUT_REG(3x)"), wxTRANSLATE("05 WRITE_SING_COIL"),    wxTRANSLATE("06 WRITE_SING_REG"),
    wxTRANSLATE("15 WRITE_MULT_COIL"),    wxTRANSLATE("16 WRITE_MULT_REG"),     wxTRANSLATE("22 MASK_WRITE_REG"),
    wxTRANSLATE("23 READ_WRITE_REG"),     wxTRANSLATE("<Unknow function>")};

const char* const ModbusDataTypeNames[kModbusDataTypeCount] = {
    wxTRANSLATE("uint_8"),  wxTRANSLATE("int_8"),  wxTRANSLATE("uint_16"), wxTRANSLATE("int_16"),
    wxTRANSLATE("uint_32"), wxTRANSLATE("int_32"), wxTRANSLATE("float")};

const char* const ParityNames[kParityNameCount] = {wxTRANSLATE("None Parity"), wxTRANSLATE("Odd  Parity"),
                                                   wxTRANSLATE("Even Parity")};

const char* const BaudRateNames[kBaudRateNameCount] = {"bps4800",  "bps9600",  "bps14400",  "bps19200", "bps28800",
                                                       "bps38400", "bps57600", "bps115200", "bps2400",  "bps1200"};
const char* const DataBitsNames[2] = {"7 bits", "8 bits"};
const char* const StopBitsNames[2] = {"1 bit", "2 bits"};

const char* const TimeStampFormatNames[kTimeStampFormatCount] = {"<None>", "YYMMDD-HHMMSS", "YYMMSS-HHMMSS-ms"};

const char* const MemAreaNames[kMemAreaNameCount] = {"IB",  "QB",  "MB",  "VB",          "AIW",
                                                     "AQW", "TIM", "CNT", wxTRANSLATE("Const")};

// The columns follow ModbusDataTypeNames: one-byte types take the B form, 16-bit types W, 32-bit
// types and float D. The last four areas have labels for the 16-bit types only.
const char* const MemAreaTypeFormats[kMemAreaTypeRows * kModbusDataTypeCount] = {
    "IB%d", "IB%d", "IW%d",  "IW%d",  "ID%d", "ID%d", "ID%d",  // IB
    "QB%d", "QB%d", "QW%d",  "QW%d",  "QD%d", "QD%d", "QD%d",  // QB
    "MB%d", "MB%d", "MW%d",  "MW%d",  "MD%d", "MD%d", "MD%d",  // MB
    "VB%d", "VB%d", "VW%d",  "VW%d",  "VD%d", "VD%d", "VD%d",  // VB
    "err",  "err",  "AIW%d", "AIW%d", "err",  "err",  "err",   // AIW
    "err",  "err",  "AQW%d", "AQW%d", "err",  "err",  "err",   // AQW
    "err",  "err",  "TIM%d", "TIM%d", "err",  "err",  "err",   // TIM
    "err",  "err",  "CNT%d", "CNT%d", "err",  "err",  "err",   // CNT
};

const char* const DevParamTransferTexts[DevParamText_Count] = {
    wxTRANSLATE("Device Param Transfering dialog"),
    wxTRANSLATE("Wait until the Program Transfer or press [Cancel]"),
    wxTRANSLATE("Device Param is Transfering, %d%% datas has transfered."),
    wxTRANSLATE("Device Param  Transfer error, %d%% datas has transfered, check commcunication cable.")};

const char* const SoeEventFormats[kSoeEventCount] = {
    wxTRANSLATE("D%03d H2L"), wxTRANSLATE("D%03d L2H"), wxTRANSLATE("A%03d N2L"),
    wxTRANSLATE("A%03d L2N"), wxTRANSLATE("A%03d N2H"), wxTRANSLATE("A%03d H2N")};

const char* const IapResultWords[2] = {wxTRANSLATE("ok"), wxTRANSLATE("fault")};

const char* const FsUploadListTitles[3] = {wxTRANSLATE("file name"), wxTRANSLATE("size(bytes)"),
                                           wxTRANSLATE("Process(%)")};

// The first column must stay equal to the row number: ModbusFuncToIndex returns that column, while
// ModbusIndexToFunc subscripts the row directly.
const uint8_t ModbusFuncIndexTable[kModbusFuncNameCount][2] = {
    {0, FC_READ_COILS},
    {1, FC_READ_DISCRETE_INPUTS},
    {2, FC_READ_HOLDING_REGISTERS},
    {3, FC_READ_INPUT_REGISTERS},
    {4, FC_WRITE_SINGLE_COIL},
    {5, FC_WRITE_SINGLE_REGISTER},
    {6, FC_WRITE_MULTIPLE_COILS},
    {7, FC_WRITE_MULTIPLE_REGISTERS},
    {8, FC_MASK_WRITE_REGISTER},
    {9, FC_READ_WRITE_REGISTERS},
    {10, kModbusFuncUnknown},
};

int ModbusFuncToIndex(int functionCode)
{
    // The command editors offer the codes up to 22: 23 has no index of its own.
    for (int row = 0; row < 9; ++row) {
        if (ModbusFuncIndexTable[row][1] == functionCode)
            return ModbusFuncIndexTable[row][0];
    }
    // The way back is not symmetric: code 99 gives 10 here, and ModbusIndexToFunc(10) is clamped
    // to row 9 and gives 23.
    return kModbusFuncNameCount - 1;
}

int ModbusIndexToFunc(int index)
{
    // Nothing chosen (a negative index) counts as the last row too.
    return ModbusFuncIndexTable[index < 0 || index > 9 ? 9 : index][1];
}

wxString ModbusFuncName(int functionCode) { return ModbusFuncNames[ModbusFuncToIndex(functionCode)]; }

wxString ModbusDataTypeName(int type)
{
    return type >= 0 && type < kModbusDataTypeCount ? wxString(ModbusDataTypeNames[type])
                                                    : wxString::Format("type %d", type);
}

wxString ParityName(int parity)
{
    return parity >= 0 && parity < kParityNameCount ? wxString(ParityNames[parity])
                                                    : wxString::Format("parity %d", parity);
}

wxString MemAreaName(int area)
{
    // Area 8 is valid here and gives "Const", but it has no row in MemAreaTypeFormats, so
    // MemAreaTypeFormat answers "err" for it.
    return area >= 0 && area < kMemAreaNameCount ? wxString(MemAreaNames[area]) : wxString::Format("area %d", area);
}

wxString TimeStampFormatName(int stamp)
{
    return stamp >= 0 && stamp < kTimeStampFormatCount ? wxString(TimeStampFormatNames[stamp])
                                                       : wxString::Format("stamp %d", stamp);
}

wxString MemAreaTypeFormat(int area, int type)
{
    // Both bounds matter because the table is flat: area 0 with type 7 would otherwise land on
    // entry 7, the first label of area 1.
    if (area < 0 || area >= kMemAreaTypeRows || type < 0 || type >= kModbusDataTypeCount)
        return "err";
    // Area 3 with type 2 gives 3 * 7 + 2 = 23, which is "VW%d".
    return MemAreaTypeFormats[area * kModbusDataTypeCount + type];
}

wxString SoeEventText(int eventCode, int channel)
{
    if (eventCode < 0 || eventCode >= kSoeEventCount)
        return wxString::Format("event %d", eventCode);
    // The format is translated before the channel is filled in, so a translation must keep its
    // single integer placeholder. Untranslated, event 2 on channel 7 reads "A007 N2L".
    return wxString::Format(wxGetTranslation(SoeEventFormats[eventCode]), channel);
}
