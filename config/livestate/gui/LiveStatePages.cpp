#include "config/livestate/gui/LiveStatePages.h"

#include "config/livestate/gui/DlogFileStatePage.h"
#include "config/livestate/gui/MailStatePage.h"
#include "config/livestate/gui/McuStatePage.h"
#include "config/livestate/gui/SoeStatePage.h"
#include "config/doc/PageRegistry.h"

void LiveStatePages_Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static PageRegistry mcuState(McuState::CreatePage, "McuState", 0x10F00, 2);
    static PageRegistry mailState(eMailState::CreatePage, "eMailState", 0x40F00, 2);
    static PageRegistry soeState(SoeState::CreatePage, "SoeState", 0x50F00, 2);
    static PageRegistry fileState(dlogAndFileState::CreatePage, "dlogAndFileState", 0x60F00, 2);
}
