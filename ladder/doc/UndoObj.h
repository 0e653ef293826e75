// One undo step of a program block (its rungs as they were before an edit).
#pragma once

class CUndoObj
{
public:
    virtual ~CUndoObj() = default;
};
