// What the serial protocol pages and the line choices show, as plain values,
// and the rules that move them into a serial channel's record and companion
// blocks and back. The pages only copy their controls into and out of a form.
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "config/channels/ChnBlockSet.h"
#include "config/channels/MbmCmd.h"
#include "config/channels/PxmCmd.h"

struct UartChnForm {
    int mode = 0; // framing: 0 RTU, 1 ASCII
    int uid = 1;
    std::array<RouteRow, Route_Rows> routes{};
    // The chosen forwarding or PXM4100 port's channel id; -1 none chosen.
    int portId = -1;
    // The serial end of a bridge: 0 RS485, 1 RS232, 2 RS422 (-1 none), the
    // delay after a message sent and the idle time that ends a packet.
    int electrical = 0;
    int delay = 1;
    int idle = 2;
    // The masters: response time-out in 0.1 s (delay above: between two
    // commands, in ms), the PXM4100 hold-register base text, the commands.
    int responseTimeout = 1;
    wxString base = "0";
    std::vector<_mbmcmdShortStd> commands;
    std::vector<_PxmCmdStd> pxmCommands;
    // The GPRS modem's text.
    wxString text;
};

// The controls a page of that code shows when it is built.
UartChnForm UartForm_Fresh(uint8_t code);
// True for the codes whose pages this codec knows.
bool UartForm_Knows(uint8_t code);

// The field of a form that did not validate.
enum class UartField { None, Protocol, Line, Mode, PortChoice, Electrical, Base, Commands, Text };

struct UartSaveResult {
    bool ok = false;
    UartField failed = UartField::None;
    // What the channel cannot keep although the save goes on (user texts).
    wxArrayString notKept;
};

// Validates the line choices and the form of the page of `code` into `set`
// (record, route entry, command group); `set` is left as it was when a field
// fails. A line choice of -1 (no selection) fails.
UartSaveResult UartForm_Save(uint8_t code, const UartChnForm& form, const UartLine& line, const ChnPlaces& places,
                             ChnBlockSet& set);
// The fields of the page of the record's protocol; the rest keep what `form`
// held. A stored forwarding port of 0 gives portId -1.
void UartForm_Load(const ChnBlockSet& set, UartChnForm& form);
// The group of the stored record's protocol (Modbus or PXM4100 commands, the
// GPRS text) into the form, on a channel with a command group; false (form
// unchanged) otherwise or when the stored text cannot be read.
bool UartForm_LoadGroup(const ChnBlockSet& set, const ChnPlaces& places, UartChnForm& form);

// The GPRS modem's sample template with its time stamp line.
wxString UartGprs_SampleText();
