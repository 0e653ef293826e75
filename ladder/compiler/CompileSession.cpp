/*
 * Ties the parts of one compile together: the constructor points the instruction record at the
 * session's own images and RAM-resource data, so a generator called through the compiler writes
 * straight into them. Host, device and target are looked up at each request, with the setup's
 * choice first.
 */
#include "ladder/compiler/CompileSession.h"

#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/compiler/ParamHead.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProjectRecords.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/operands/LadderContext.h"

void CompileDumps::Clear()
{
    gridDumps.Clear();
    treeDumps.Clear();
    netIdDumps.Clear();
    netListDumps.Clear();
    compileLog.clear();
}

CCompileSession::CCompileSession(const CompileSessionSetup& setup) : compiler(setup.out), setup_(setup)
{
    // Until a project is bound, rungs are checked against the current model.
    compiler.modelIndex = static_cast<uint32_t>(LadderContext().CurPlcType());
    // The record gets addresses of this session's members and a hook that captures it, so neither
    // may be used after the session is gone.
    IlInsRec& rec = compiler.Record();
    rec.prgImage = &images.prgImage;
    rec.cPrgImage = &images.cPrgImage;
    rec.constImage = &images.constImage;
    rec.srcImage = &images.srcImage;
    rec.paramImage = &images.paramImage;
    rec.devParamImage = &images.devParamImage;
    rec.ramRes = &ramRes;
    rec.apiRefs = &apiRefs;
    rec.BuildParamImage = [this](wxString* log, bool padToModel) {
        IlInsRec& r = compiler.Record();
        if (!r.paramRec) {
            // Size and image are emptied before failing, so that no parameter image of an earlier
            // build stays behind.
            r.paramHeadSize = 0;
            images.paramImage.clear();
            return Compile_Failed;
        }
        return ParamHead_Build(r.paramRec->bytes.data(), static_cast<int>(r.modelIndex), padToModel,
                               images.paramImage, r.paramHeadSize, log, &Device());
    };
}

ICompileHost& CCompileSession::ProjectHost() const
{
    return setup_.host ? *setup_.host : CompileHost();
}

IDevParamImage& CCompileSession::Device() const
{
    return setup_.device ? *setup_.device : DevParamImage();
}

int CCompileSession::TargetNumber() const
{
    // Tests for presence, not value: a setup target of 0 still wins over the project's.
    if (setup_.target)
        return *setup_.target;
    return doc ? doc->CodeGenTarget() : CodeGen::Default;
}
