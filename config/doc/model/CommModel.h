// The COMM section of a device model: counts, channel descriptions with their
// protocols and shared groups, the sharing checks and report, and the lists of
// the data-centre upload pages.
#pragma once

#include <vector>
#include <wx/fileconf.h>

#include "config/doc/model/MachineComm.h"

void ConfiglMachineInit_commCounts(wxFileConfig& ini, CommSection& comm);
void ConfiglMachineInit_commDns(wxFileConfig& ini, CommSection& comm);
void ConfiglMachineInit_commCmd(wxFileConfig& ini, CommSection& comm);
void ConfiglMachineInit_commRouter(wxFileConfig& ini, CommSection& comm);
void ConfiglMachineInit_commPort_v0(wxFileConfig& ini, CommSection& comm);
void ConfiglMachineInit_commUpxn(wxFileConfig& ini, CommSection& comm);

// Takes the first entry equal to each hidden protocol out of `protocols`.
void Chn_RemoveHiddenProtocols(wxArrayString& protocols, const CommSection& comm);

// Baud rates a serial channel's page offers: `baudCount` with fewer than 1
// taken as 2 and more than 10 as 10.
int ChnDesc_BaudOffered(const ChnDesc& desc);

// The baud-rate list the channel's baud fields index.
extern const char* const Chn_BaudNames[10];

// Channel positions of the users of each group, from the last load.
struct CommGroupUsers {
    std::vector<int> router[Chn_Positions];
    std::vector<int> dns[Chn_Positions];
    std::vector<int> mcmd[Chn_Positions];
};
const CommGroupUsers& Comm_GroupUsers();
