// Export of what a download would send: the program image followed by the
// project's source image, packed with the compile information block into an
// image package ("image" folder), or written as a raw .prg file and an Intel
// HEX file from address 0x40000 ("hexOut" folder). Both compile the project
// first and write nothing when that fails.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

class IOnlineFrame;

// The load address of the HEX file.
constexpr uint32_t kExportHexStart = 0x40000;

class CImageExport
{
public:
    explicit CImageExport(IOnlineFrame& frame) : frame_(frame) {}
    virtual ~CImageExport() = default;

    void OnExportImage();
    void OnExportHex();
    // The image package of the project into the folder; false when nothing was written.
    bool ExportPrgAndSrc(const wxString& folder, const wxString& baseName);

    // The folders the two commands last chose (for this run only).
    const wxString& ImageFolder() const { return imageFolder_; }
    const wxString& HexFolder() const { return hexFolder_; }

    // "PrgAndSrc_<base>.prg" and ".hex" into the folder; false when nothing was written.
    bool WritePrgAndHex(const wxString& folder, const wxString& baseName);

protected:
    virtual int CompileProject();

private:
    // Asks for a folder starting at `remembered`, which keeps the answer; the
    // chosen folder with its trailing separator, "" when cancelled.
    wxString ChooseFolder(wxString& remembered);
    // The chosen folder's subfolder `sub`, made where missing; "" when cancelled
    // or when it cannot be made (reported).
    wxString ChooseOutputFolder(wxString& remembered, const wxString& sub);
    // Source image and compile; false (reported) when either fails.
    bool Build();
    // Program image then source image.
    std::string Image() const;

    IOnlineFrame& frame_;
    wxString imageFolder_;
    wxString hexFolder_;
};
