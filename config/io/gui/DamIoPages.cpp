/*
 * Ties the four I/O page factories to their configuration pages in the registry, once per program
 * run.
 */
#include "config/io/gui/DamIoPages.h"

#include "config/doc/catalogue/ConfigPages.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/io/gui/DamAiPage.h"
#include "config/io/gui/DamAoPage.h"
#include "config/io/gui/DamDiPage.h"
#include "config/io/gui/DamDoPage.h"

void DamIoPages_Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Static, so the entries outlive this call and stay until the program ends.
    static PageRegistry di(DamDi::CreatePage, ConfigPage::DigitalInput);
    static PageRegistry dout(DamDo::CreatePage, ConfigPage::DigitalOutput);
    static PageRegistry ai(DamAi::CreatePage, ConfigPage::AnalogInput);
    static PageRegistry ao(DamAo::CreatePage, ConfigPage::AnalogOutput);
}
