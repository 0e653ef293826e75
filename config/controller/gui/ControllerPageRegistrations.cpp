#include "config/controller/gui/ControllerPageRegistrations.h"

#include "config/controller/gui/EthernetPortPage.h"
#include "config/controller/gui/InputFilterPage.h"
#include "config/controller/gui/McuPage.h"
#include "config/controller/gui/OutputFreezePage.h"
#include "config/controller/gui/RetentiveRangePage.h"
#include "config/controller/gui/SecretProtectPage.h"
#include "config/doc/PageRegistry.h"

void ControllerPages_Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static PageRegistry mcuPage(mcu::CreatePage, "MCU", 0x10000, 2);
    static PageRegistry retentivePage(retentiverange::CreatePage, "retentiverange", 0x10100, 2);
    static PageRegistry filterPage(inputfillter::CreatePage, "inputfillter", 0x10200, 2);
    static PageRegistry freezePage(outputfreeze::CreatePage, "outputfreeze", 0x10300, 2);
    static PageRegistry passwordPage(SecretProtect::CreatePage, "SecretProtect", 0x10600, 2);
    static PageRegistry ethernetPage(ethNethw::CreatePage, "ethNethwPort", 0x30100, 2);
}
