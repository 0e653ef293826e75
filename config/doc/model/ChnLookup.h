// The protocol table and the lookups over the loaded model's channel
// descriptions that the channel pages share. 255 stands for no channel.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

constexpr uint8_t Chn_None = 255;

struct ProtocolRow {
    uint8_t code;
    const char* name;
    const char* title; // English text, the catalogue key
};

// The 22 rows in table order.
const std::vector<ProtocolRow>& ProtocolTbl();

wxString Protocol_TitleByName(const wxString& name);
wxString Protocol_TitleByCode(uint8_t code);
uint8_t Protocol_CodeByName(const wxString& name);
// The short name of a code, or null.
const char* Protocol_NameByCode(uint8_t code);

bool TcpChn_HasProtocol(int n, uint8_t code);
bool UartChn_HasProtocol(int n, uint8_t code);

// Items of a choice with the channel id of each item.
struct ChnChoice {
    wxArrayString names;
    std::vector<int> ids;
};
// Emptied first: every master-capable channel except `except`, serial first.
void Chn_FillRouteChoice(ChnChoice& choice, int except);
// Appended: every master-capable channel.
void Chn_FillNames(wxArrayString& names);
// Appended: every serial channel that can be bridged to TCP.
void UartChn_FillNames(wxArrayString& names);
// Emptied first: every serial channel that can run the PXM4100 master, except `except`.
void UartChn_FillChoiceOther(ChnChoice& choice, int except);

wxString Chn_NameById(int id);
int Chn_IdFromBlockId(uint32_t blockId);
int Chn_IdByName(const wxString& name);

