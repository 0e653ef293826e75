/*
 * Ties the creator function of each controller page to its ConfigPage value by constructing one
 * static PageRegistry per page.
 */
#include "config/controller/gui/ControllerPageRegistrations.h"

#include "config/controller/gui/EthernetPortPage.h"
#include "config/controller/gui/InputFilterPage.h"
#include "config/controller/gui/McuPage.h"
#include "config/controller/gui/OutputFreezePage.h"
#include "config/controller/gui/RetentiveRangePage.h"
#include "config/controller/gui/SecretProtectPage.h"
#include "config/doc/catalogue/ConfigPages.h"
#include "config/doc/catalogue/PageRegistry.h"

void ControllerPages_Register()
{
    static bool done = false;
    if (done)
        return;
    // Set before the first registration, so a nested call returns at the check above. The objects
    // are function statics: they are built on the first call and live until the program ends.
    done = true;
    static PageRegistry mcuPage(mcu::CreatePage, ConfigPage::Mcu);
    static PageRegistry retentivePage(retentiverange::CreatePage, ConfigPage::RetentiveRange);
    static PageRegistry filterPage(inputfillter::CreatePage, ConfigPage::InputFilter);
    static PageRegistry freezePage(outputfreeze::CreatePage, ConfigPage::OutputFreeze);
    static PageRegistry passwordPage(SecretProtect::CreatePage, ConfigPage::SecretProtect);
    static PageRegistry ethernetPage(ethNethw::CreatePage, ConfigPage::EthernetPort);
}
