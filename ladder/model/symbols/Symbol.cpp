/*
 * Publishes a finished recount as the use count and restarts the counter.
 */
#include "ladder/model/symbols/Symbol.h"

void CSymbol::CommitRecount()
{
    useCount_ = recount_;
    recount_ = 0;
    if (useCount_ == 0 && name_.empty() && address_.empty() && comment_.empty())
        useCount_ = 1;
}
