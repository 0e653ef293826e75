#include "config/firmware/FirmwareUpgrade.h"

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "config/InstallPoints.h"
#include "config/doc/blocks/RomImage.h"
#include "config/shell/ConfigShell.h"
#include "support/firmware/FirmwareImage.h"
#include "support/firmware/FirmwareInfo.h"
#include "support/firmware/RomPackage.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"

namespace {

// With this in place a check stops at its first block read, and a download without checks ends in
// the warning about the thread.
class CNoFirmwareLink : public IFirmwareLink
{
public:
    bool IsPlcOnLine() override { return false; }
    bool ReadFwInfo(int, std::string&) override { return false; }
    bool StartIapDownload(std::unique_ptr<FirmwareImageRec>&) override { return false; }
};

// Not owned: whoever installs a link keeps it alive until another one, or null, replaces it.
IFirmwareLink* g_link = nullptr;

const char* const kWho = "FirmwareUpgrad_x";

void Say(const wxString& text)
{
    wxLogInfo("%s: %s", kWho, text);
}

wxString Wide(const std::string& bytes)
{
    wxString text;
    // The 8-bit code page is tried first; UTF-8 is the fallback for bytes it cannot decode.
    if (!Cp936_Decode(bytes, text))
        text = wxString::FromUTF8(bytes.data(), bytes.size());
    return text;
}

// The text between the first and the second comma.
std::string TargetOf(const std::string& info)
{
    const size_t first = info.find(',');
    if (first == std::string::npos)
        return std::string();
    const size_t second = info.find(',', first + 1);
    // In "x,AB*,y" the commas are at 1 and 5, so three characters from position 2 give "AB*".
    // Without a second comma the rest of the text is taken.
    return info.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// Case-sensitive; a "*" at position k limits the comparison to k characters.
bool ModelMatches(const std::string& target, const std::string& model)
{
    const size_t star = target.find('*');
    if (star == std::string::npos)
        return target == model;
    // "AB*" accepts "ABC" and "AB" but not "A"; a target of just "*" accepts every model.
    // Characters after the star play no part.
    return target.substr(0, star) == model.substr(0, star);
}

bool IsBootSection(const RomxSectionInfo& s)
{
    // The kind may stand anywhere in either name, and upper and lower case differ.
    for (const std::string* name : {&s.mainName, &s.subName})
        for (const char* kind : {"image_Iap", "image_Exe", "imageS19_Exe"})
            if (name->find(kind) != std::string::npos)
                return true;
    return false;
}

bool HasBootSection(const std::string& payload)
{
    RomxSectionList list;
    // A payload that does not parse into sections counts as one without a boot section, so
    // CheckAgainstDevice asks nothing more of it.
    if (!Image_ParseSections(payload.data(), payload.size(), list))
        return false;
    for (uint32_t i = 0; i < list.count; ++i)
        if (IsBootSection(list.sections[i]))
            return true;
    return false;
}

// The checks against the device; true when the download may start.
bool CheckAgainstDevice(const std::string& info, const std::string& payload)
{
    IFirmwareLink& link = FirmwareLink();
    const std::string target = TargetOf(info);
    std::string a, b, c;
    // A false answer is a failed request, whereas an empty text is a valid answer meaning that the
    // device has no such firmware. The two must stay apart, because the empty texts decide the
    // steps below.
    if (!link.ReadFwInfo(0, a) || !link.ReadFwInfo(1, b)) {
        Say(_("Unable to successfully establish communication "));
        return false;
    }
    if (b.empty()) {
        Say(_("There is something wrong with the firmware of the current controller"));
        return false;
    }
    std::string running = a;
    // In boot mode block 1 is parsed as the running firmware in slot 0. Clearing b then keeps it
    // from being parsed again into slot 1 and marks boot mode for the boot section check further
    // down.
    if (a.empty()) {
        running = b; // the boot loader alone runs
        b.clear();
    }
    // Outside developer mode block 3 is not requested; c stays empty and its parse is skipped.
    if (ConfigShell().DevMode() && !link.ReadFwInfo(3, c)) {
        Say(_("Unable to successfully establish communication "));
        return false;
    }
    FirmwareUpgrad_x_ClearInfo(0);
    FirmwareUpgrad_x_ParseInfoJson(Wide(running), 0);
    if (!b.empty())
        FirmwareUpgrad_x_ParseInfoJson(Wide(b), 1);
    if (!c.empty())
        FirmwareUpgrad_x_ParseInfoJson(Wide(c), 3);
    // Takes no argument, so it has to come after the parse calls above, which hand over the
    // device's texts.
    const std::optional<std::string> model = FirmwareUpgrad_x_SplitModel();
    if (!model) {
        Say(_("There is something wrong with the firmware of the current controller"));
        return false;
    }
    if (!ModelMatches(target, *model)) {
        Say(_("The firmware does not match the current controller"));
        return false;
    }
    // From here on the checks concern images that replace the boot loader; others have passed
    // already.
    if (!HasBootSection(payload))
        return true;
    if (b.empty()) {
        Say(_("The device runs in boot mode and only supports app firmware upgrades"));
        return false;
    }
    // Called here for the text it returns. Without a text, or without a '#' in it, a boot update
    // is refused.
    const std::optional<std::string> identity = FirmwareUpgrad_x_ClearInfo(41);
    const size_t hash = identity ? identity->find('#') : std::string::npos;
    if (hash == std::string::npos) {
        Say(_("The firmware version in the device is too old to support new firmware upgrades"));
        return false;
    }
    // The hexadecimal digits after the '#' are logged and not compared: "ab#1f" is reported as
    // 0x001F.
    const unsigned long xy = std::strtoul(identity->c_str() + hash + 1, nullptr, 16);
    Say(wxString::Format(_("Updata boot, the XY is: 0x%.4X"), static_cast<unsigned>(xy)));
    return true;
}

} // namespace

IFirmwareLink& FirmwareLink()
{
    static CNoFirmwareLink none;
    return g_link ? *g_link : none;
}

IFirmwareLink* InstallFirmwareLink(IFirmwareLink* link)
{
    return std::exchange(g_link, link);
}

wxString FirmwareUpgrad_Filter()
{
    return ConfigShell().DevMode() ? _("rom & romx files (*.rom;*.romx)|*.rom;*.romx") : _("romx files (*.romx)|*.romx");
}

void FirmwareUpgrad_x(const wxString& path)
{
    auto image = std::make_unique<FirmwareImageRec>();
    image->path = path;
    std::optional<std::string> info;
    if (!Image_LoadFile(path, image->payload, &info)) {
        Say(wxString::Format(_("There's a problem with the firmware file:%s"), path));
        return;
    }
    // A missing text and an empty one are treated alike: nothing can be compared, so the user
    // decides.
    if (info && !info->empty()) {
        if (!CheckAgainstDevice(*info, image->payload))
            return;
    } else if (!Host().AskYesNo(wxString::Format(_("The firmware file %s carries no information to check it against "
                                                   "the controller. Download it without checks?"),
                                                 path),
                                _("Firmware upgrade"))) {
        Say(wxString::Format(_("The firmware file %s was not sent: it carries no information to check it"), path));
        return;
    }
    // A successful start leaves `image` null, so the messages use `path` and not image->path.
    if (FirmwareLink().StartIapDownload(image)) {
        Say(wxString::Format(_("Creat iap download thread %s %s!"), path, _("ok")));
        return;
    }
    wxLogWarning("%s: %s", kWho, wxString::Format(_("Creat iap download thread %s %s!"), path, _("fault")));
}

bool ImageOutPath_Apply(const wxString& answer)
{
    ConfigShell().SetImageOutPath(answer);
    if (answer.empty())
        return false;
    // "/out" and "/out/" both become "/out/image/". The slash at the end must stay, since
    // DevParam_RomImageSave appends "binout/" directly.
    wxString folder = answer;
    if (!folder.EndsWith("/"))
        folder += "/";
    folder += "image/";
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The project's file name without folder and extension names the image: "/p/line1.cfg" gives
    // "line1".
    return DevParam_RomImageSave(folder, wxFileName(ConfigShell().ProjectPath()).GetName());
}

bool DevParam_RomImageSave(const wxString& folder, const wxString& name)
{
    // The dump comes before the build, so it is made even when the image turns out too large.
    if (ConfigShell().DevMode()) {
        const wxString dump = folder + "binout/";
        if (!wxFileName::DirExists(dump))
            wxFileName::Mkdir(dump, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        MemMap_Dump(dump);
    }
    std::vector<uint8_t> buffer(RomImage_MaxBytes);
    const std::optional<uint32_t> n = RomImage_Build(buffer.data(), buffer.size(), 1);
    if (!n) {
        Host().Message(wxString::Format(_("The parameter image of this device model is larger than %d bytes; "
                                          "no image file was written."),
                                        static_cast<int>(RomImage_MaxBytes)),
                       _("Parameter image"), IHost::StyleOk | IHost::IconError);
        return false;
    }
    // Passes on the n bytes built, not the whole buffer; 0 is the answer for success.
    return inDataPack_RtuParam(buffer.data(), *n, folder, name) == 0;
}
