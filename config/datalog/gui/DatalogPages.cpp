#include "config/datalog/gui/DatalogPages.h"

#include "config/datalog/gui/DlogFilePage.h"
#include "config/datalog/gui/EmailSendPage.h"
#include "config/datalog/gui/SoeAiPage.h"
#include "config/datalog/gui/SoeDiPage.h"
#include "config/doc/DevParam.h"
#include "config/doc/PageRegistry.h"

void DatalogPages_Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static PageRegistry dlog(dlog_file::CreatePage, "dlog", DevBlk::DlogFs, 2);
    static PageRegistry di(soedi::CreatePage, "soedi", DevBlk::SoeDi, 2);
    static PageRegistry mail(emailsend::CreatePage, "emailsend", DevBlk::EmailSend, 2);
    static PageRegistry ai(soeai::CreatePage, "soeai", DevBlk::SoeAi, 2);
}
