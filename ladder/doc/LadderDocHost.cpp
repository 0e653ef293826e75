/*
 * Gives the null factories, whose unique_ptr results need the complete types included here, the
 * configuration release, and one shared windowless host built on first use.
 */
#include "ladder/doc/LadderDocHost.h"

#include "ladder/doc/CrossReference.h"
#include "ladder/doc/ProjectConfig.h"
#include "ladder/model/operands/PlcMemImage.h"

std::unique_ptr<IPlcMemImage> ILadderDocHost::CreateMemImage(int)
{
    return nullptr;
}

std::unique_ptr<ICrossReference> ILadderDocHost::CreateCrossReference(CLadderDoc&)
{
    return nullptr;
}

void ILadderDocHost::ReleaseConfigDoc()
{
    ProjectConfig_Release();
}

ILadderDocHost& SilentLadderDocHost()
{
    static ILadderDocHost host;
    return host;
}
