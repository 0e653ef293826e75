/*
 * Holds the process-wide model records as function-local statics, created at first use, and bounds
 * the model's counts to the room of their tables.
 */
#include "config/doc/model/MachineComm.h"

#include "config/doc/model/BaseIoModel.h"

namespace {

struct ModelRecords {
    MachineComm model;
    TagHashCfg tagHash;
};

ModelRecords& Records()
{
    static ModelRecords records;
    return records;
}

} // namespace

MachineComm& cfgMachine()
{
    return Records().model;
}

TagHashCfg& cfgMachine_TagHash()
{
    return Records().tagHash;
}

int cfgMachine_TagHashSize()
{
    return Records().tagHash.size;
}

RomMapListRec& RomMapList()
{
    static RomMapListRec list;
    return list;
}

void cfgMachine_Reset()
{
    // Assigning fresh records keeps references from cfgMachine() valid; only their contents
    // change.
    Records() = ModelRecords();
    BaseIoDesc_Clear();
    RomMapList() = RomMapListRec();
}

int ModelCount::Bounded(int value, int room)
{
    return value < 0 ? 0 : (value > room ? room : value);
}

int ModelCount::DlogMaxObjects(int log)
{
    if (log < 0 || log >= Dlog_Room)
        return 0;
    // A log offering 20 objects answers 16; a log number outside the table answers 0.
    return Bounded(cfgMachine().dlogfs.dlog[log].maxObjects, Dlog_ObjectRoom);
}
