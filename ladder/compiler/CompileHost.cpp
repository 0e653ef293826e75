/*
 * Keeps the process-wide host pointer and gives the host interface its default answers, which
 * forward to the document, resource and path functions. With no host installed, callers get a
 * fallback without an open document, so a driver bound to it fails in Prepare.
 */
#include "ladder/compiler/CompileHost.h"

#include <string>

#include "ladder/InstallPoints.h"
#include "ladder/codegen/plccore/RamResCfg.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "ladder/doc/RamResDoc.h"
#include "support/file/AppPaths.h"

namespace {

class NoProjectHost : public ICompileHost
{
public:
    CLadderDoc* OpenDocument() override { return nullptr; }
};

ICompileHost* g_host = nullptr;

} // namespace

int ICompileHost::BuildSourceImage(CLadderDoc& doc, std::vector<unsigned char>& out)
{
    std::string image;
    const int result = BuildSrcImage(&doc, image);
    // The bytes are copied whatever the result is; compile_x_all clears them on failure.
    out.assign(image.begin(), image.end());
    return result;
}

bool ICompileHost::RefreshRamResForC(CLadderDoc& doc, RamResCfg& ramRes)
{
    return c_plc_RamRes_updata_formDoc(doc, &ramRes.texts[RamResCfg::ChipFamily]);
}

bool ICompileHost::WantsCOutput(CLadderDoc& doc, RamResCfg& ramRes)
{
    // Reads the model from the record, so the caller has to fill it first.
    return is_to_c_out_formDoc_RamRes_when_Copile(doc, ramRes.model, ramRes.texts[RamResCfg::ChipFamily]);
}

bool ICompileHost::CheckCOutput(CLadderDoc& doc, wxString& message)
{
    return RamRes_c_n_Chk_formDoc(doc, message);
}

wxString ICompileHost::DeveloperFolder() const
{
    return AppPaths_DataDir() + "/compile";
}

wxString ICompileHost::DataFolder() const
{
    return AppPaths_ShareDir();
}

ICompileHost& CompileHost()
{
    static NoProjectHost none;
    return g_host ? *g_host : none;
}

// Returns the previous host so that a caller can put it back; null brings back the fallback.
// Nothing is deleted here.
ICompileHost* InstallCompileHost(ICompileHost* host)
{
    ICompileHost* previous = g_host;
    g_host = host;
    return previous;
}
