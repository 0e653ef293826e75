// The project's cross reference as the document holds it: the views' table of
// operand uses. The project views implement it; without them the document keeps
// a table that records nothing.
#pragma once

#include "ladder/model/rungs/CrossRefEntry.h"

class ICrossReference : public ICrossRefSink
{
public:
    // Closes the cross-reference view and clears the lists.
    virtual void Detach() = 0;
    // false: marks the table out of date (when it was not) and refreshes its view.
    virtual void Update(bool upToDate) = 0;
    // Before a compile: drops the collected operand uses and both usage lists.
    virtual void ClearEntries() {}
    virtual void ClearUsage() {}
};
