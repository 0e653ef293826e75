#include "ladder/compiler/CompileHost.h"

#include "ladder/compiler/RamResCfg.h"
#include "support/file/SafeFile.h"

namespace {

class NoProjectHost : public ICompileHost
{
public:
    CLadderDoc* OpenDocument() override { return nullptr; }
};

ICompileHost* g_host = nullptr;

} // namespace

int ICompileHost::BuildSourceImage(std::vector<unsigned char>& out)
{
    // The source image needs the project's packed form, which the project files
    // provide; without them there is none to build.
    out.clear();
    return -3;
}

bool ICompileHost::RefreshRamResForC(CLadderDoc&)
{
    return false;
}

bool ICompileHost::WantsCOutput(CLadderDoc&)
{
    return false;
}

bool ICompileHost::CheckCOutput(wxString&)
{
    return true;
}

wxString ICompileHost::DeveloperFolder() const
{
    return AppPaths_DataDir() + "/compile";
}

wxString ICompileHost::DataFolder() const
{
    return AppPaths_DataDir();
}

ICompileHost& CompileHost()
{
    static NoProjectHost none;
    return g_host ? *g_host : none;
}

void SetCompileHost(ICompileHost* host)
{
    g_host = host;
}

RamResCfg& RamResConfig()
{
    static RamResCfg record;
    return record;
}
