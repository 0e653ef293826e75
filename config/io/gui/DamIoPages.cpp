#include "config/io/gui/DamIoPages.h"

#include "config/doc/PageRegistry.h"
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
    static PageRegistry di(DamDi::CreatePage, "digital input", 0x90000, 2);
    static PageRegistry dout(DamDo::CreatePage, "digital output", 0x90100, 2);
    static PageRegistry ai(DamAi::CreatePage, "analog input", 0x90200, 2);
    static PageRegistry ao(DamAo::CreatePage, "analog output", 0x90400, 2);
}
