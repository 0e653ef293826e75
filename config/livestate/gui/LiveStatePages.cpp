/*
 * Gives the page registry the factory function of each live state page under its ConfigPage key.
 */
#include "config/livestate/gui/LiveStatePages.h"

#include "config/doc/catalogue/ConfigPages.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/livestate/gui/DlogFileStatePage.h"
#include "config/livestate/gui/MailStatePage.h"
#include "config/livestate/gui/McuStatePage.h"
#include "config/livestate/gui/SoeStatePage.h"

void LiveStatePages_Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // These local statics are constructed when the first call reaches them, not at program start,
    // and they then live until the program ends.
    static PageRegistry mcuState(McuState::CreatePage, ConfigPage::McuState);
    static PageRegistry mailState(eMailState::CreatePage, ConfigPage::EmailState);
    static PageRegistry soeState(SoeState::CreatePage, ConfigPage::SoeState);
    static PageRegistry fileState(dlogAndFileState::CreatePage, ConfigPage::DlogAndFileState);
}
