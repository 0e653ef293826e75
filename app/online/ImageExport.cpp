/*
 * Runs one chain for both export commands: ask for a folder, make the subfolder, build the
 * project, join the results and write them. Build leaves its output in global buffers, so these
 * may be read only after it has returned true. ExportPrgAndSrc and WritePrgAndHex call Build
 * themselves and can be used without the folder question. Failures go out as output lines; the
 * caller sees only false or an empty string.
 */
#include "app/online/ImageExport.h"

#include <algorithm>
#include <string>

#include <wx/filename.h>

#include "app/online/OnlineFrame.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/codegen/IntelHexWriter.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/ParamHead.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "support/file/SafeFile.h"
#include "support/firmware/FirmwareImage.h"
#include "support/host/Host.h"

namespace {

// The folder under the chosen one, made when it is not there (with the umask).
bool MakeFolderPath(const wxString& folder)
{
    return wxFileName::DirExists(folder) || wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

void ExportLine(const wxString& text) { Host().OutputLine(text); }

} // namespace

int CImageExport::CompileProject() { return g_Copile_x_all(0); }

wxString CImageExport::ChooseFolder(wxString& remembered)
{
    // The answer is stored before it is tested, so Cancel empties the remembered folder and the
    // next question starts from "".
    remembered = frame_.ChooseFolder(wxGetTranslation("Choose a folder"), remembered);
    if (remembered.empty())
        return wxString();
    wxString folder = remembered;
    if (!folder.EndsWith("/"))
        folder += "/";
    return folder;
}

wxString CImageExport::ChooseOutputFolder(wxString& remembered, const wxString& sub)
{
    const wxString folder = ChooseFolder(remembered);
    if (folder.empty())
        return wxString();
    // Plain concatenation: "/home/u/" and "image/" give "/home/u/image/". `sub` must end in a
    // slash, because the writers append the file name directly.
    const wxString out = folder + sub;
    if (!MakeFolderPath(out)) {
        ExportLine("export: cannot make the folder " + out);
        return wxString();
    }
    return out;
}

bool CImageExport::Build()
{
    CLadderDoc* doc = frame_.Document();
    if (!doc || !LadderSrcMrg().DownLoadPrepare(doc)) {
        ExportLine("export: the source image cannot be built, nothing is written");
        return false;
    }
    if (CompileProject() != 0) {
        ExportLine(wxString::FromUTF8("export: 梯形图有错误，请检查！ nothing is written"));
        return false;
    }
    return true;
}

std::string CImageExport::Image() const
{
    // The source follows the program with no gap or length between them, so it starts at offset
    // prg.size(): behind a program of 0x1000 bytes, the HEX file has it at 0x41000.
    const ByteBuf& prg = GetPrgBuf();
    std::string image(prg.begin(), prg.end());
    image += SrcImageBuffer();
    return image;
}

void CImageExport::OnExportImage()
{
    const wxString out = ChooseOutputFolder(imageFolder_, "image/");
    CLadderDoc* doc = frame_.Document();
    if (out.empty() || !doc)
        return;
    ExportPrgAndSrc(out, wxFileName(doc->GetFilePath()).GetName());
}

bool CImageExport::ExportPrgAndSrc(const wxString& folder, const wxString& baseName)
{
    if (!Build())
        return false;
    const std::string image = Image();
    const ByteBuf& param = GetParam1Buf();
    // Capped at the buffer's size so that the packer is never told to read past its end: 600
    // information bytes over a buffer of 512 give 512.
    const size_t infoBytes = std::min(param.size(), static_cast<size_t>(compile_GetInfoBytes(0)));
    wxString path;
    // The packer names the file after the source path's name.
    const bool ok = inDataPack_PlcImage(image.data(), static_cast<uint32_t>(image.size()), param.data(),
                                        static_cast<uint32_t>(infoBytes), folder, folder + baseName + ".devx",
                                        &path) == 0;
    ExportLine(ok ? "export: " + path : "export: the image package could not be written");
    return ok;
}

void CImageExport::OnExportHex()
{
    const wxString out = ChooseOutputFolder(hexFolder_, "hexOut/");
    CLadderDoc* doc = frame_.Document();
    if (out.empty() || !doc)
        return;
    WritePrgAndHex(out, doc->GetBaseName());
}

bool CImageExport::WritePrgAndHex(const wxString& folder, const wxString& baseName)
{
    if (!Build())
        return false;
    const std::string image = Image();
    const wxString prg = folder + "PrgAndSrc_" + baseName + ".prg";
    wxString error;
    // The two files are independent: a failed .prg is reported and the .hex is still tried. The
    // result is true as soon as one of them was written.
    bool any = SafeFile_Write(prg, image, 0644, &error);
    if (!any)
        ExportLine("export: " + prg + ": " + error);
    const wxString hex = folder + "PrgAndSrc_" + baseName + ".hex";
    if (WriteIntelHexFile(hex, reinterpret_cast<const unsigned char*>(image.data()), image.size(), kExportHexStart,
                          &error))
        any = true;
    else
        ExportLine("export: " + hex + ": " + error);
    return any;
}
