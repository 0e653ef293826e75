// The configuration pages, one descriptor each: the block code the page shows,
// its registry name (the name its nodes start from), its kind, the icon of its
// node in the configuration-page image set and the document's category-page
// factory. The page registrations (PageRegistry) and the document catalogue
// (DocCatRegistry) are both filled from these.
#pragma once

#include <cstdint>

#include "config/doc/catalogue/DocCatPage.h"

struct ConfigPageDesc {
    int32_t code; // (category << 16) | (sub-block << 8)
    const char* name;
    int32_t kind;
    int icon;
    DocCatFactory catFactory;
};

namespace ConfigPage {
extern const ConfigPageDesc Mcu;
extern const ConfigPageDesc RetentiveRange;
extern const ConfigPageDesc InputFilter;
extern const ConfigPageDesc OutputFreeze;
extern const ConfigPageDesc SecretProtect;
extern const ConfigPageDesc McuState;
extern const ConfigPageDesc Com;
extern const ConfigPageDesc EthernetPort;
extern const ConfigPageDesc Tcp;
extern const ConfigPageDesc GatewayTable;
extern const ConfigPageDesc MasterCmdsTable;
extern const ConfigPageDesc CommunicationState;
extern const ConfigPageDesc EmailSend;
extern const ConfigPageDesc EmailState;
extern const ConfigPageDesc SoeDi;
extern const ConfigPageDesc SoeAi;
extern const ConfigPageDesc SoeState;
extern const ConfigPageDesc Dlog;
extern const ConfigPageDesc DlogAndFileState;
extern const ConfigPageDesc DigitalInput;
extern const ConfigPageDesc DigitalOutput;
extern const ConfigPageDesc AnalogInput;
extern const ConfigPageDesc AnalogOutput;
extern const ConfigPageDesc TagEdit;
} // namespace ConfigPage
