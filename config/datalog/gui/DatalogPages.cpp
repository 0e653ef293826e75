/*
 * Ties the create functions of the data-log, e-mail and event-recording pages to their ConfigPage
 * ids.
 */
#include "config/datalog/gui/DatalogPages.h"

#include "config/datalog/gui/DlogFilePage.h"
#include "config/datalog/gui/EmailSendPage.h"
#include "config/datalog/gui/SoeAiPage.h"
#include "config/datalog/gui/SoeDiPage.h"
#include "config/doc/catalogue/ConfigPages.h"
#include "config/doc/catalogue/PageRegistry.h"

void DatalogPages_Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Being static, the entries are built in this order on the first call and last until the
    // program ends.
    static PageRegistry dlog(dlog_file::CreatePage, ConfigPage::Dlog);
    static PageRegistry di(soedi::CreatePage, ConfigPage::SoeDi);
    static PageRegistry mail(emailsend::CreatePage, ConfigPage::EmailSend);
    static PageRegistry ai(soeai::CreatePage, ConfigPage::SoeAi);
}
