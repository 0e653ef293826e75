/*
 * Holds the device configuration document: loads its devices from a text file, writes them back,
 * and tracks the title, the path and two flags. modified_ says there are unsaved changes; saved_
 * being false makes Save ask for a name. New, open and close each pass through OnSaveModified
 * first, and a cancelled or failed save stops them. After a load or a new document the owner is
 * told to rebuild its view, since the old devices are gone.
 */
#include "tools/ioconfig/IOConfigDoc.h"

#include <string>
#include <wx/app.h>
#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include "support/file/SafeFile.h"
#include "support/host/Host.h"

namespace {

constexpr int BoxStyle = IHost::StyleOk | IHost::IconWarning;
// Two characters long, and Modify cuts exactly two off the title; the two have to change together.
const char* const ModifiedMark = " *";
const char* const UntitledName = "Untitled.txt";

// The text reader gives no lines when the bytes do not convert: a file with
// bytes but no lines, beyond a byte-order mark alone, was not read.
bool NothingReadOf(const wxTextFile& file, const wxString& path)
{
    if (file.GetLineCount() != 0)
        return false;
    std::string bytes;
    if (!SafeFile_Read(path, bytes))
        return true;
    static const char* const marks[] = {"", "\xEF\xBB\xBF", "\xFE\xFF", "\xFF\xFE"};
    for (const char* m : marks)
        if (bytes == m)
            return false;
    // These two marks contain zero bytes, so they need an explicit length: as plain C strings the
    // first would end at once and the second would shrink to FF FE.
    return !(bytes == std::string("\0\0\xFE\xFF", 4) || bytes == std::string("\xFF\xFE\0\0", 4));
}

wxString NamePart(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

} // namespace

wxString IOConfig_Caption(const wxString& fallback)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    const wxString name = app ? app->GetAppName() : wxString();
    return name.empty() ? fallback : name;
}

CIOConfigDoc::CIOConfigDoc(IIOConfigDocOwner* owner) : owner_(owner) {}

CIOConfigDoc::~CIOConfigDoc() = default;

bool CIOConfigDoc::Close()
{
    if (!OnSaveModified())
        return false;
    return OnCloseDocument();
}

bool CIOConfigDoc::Save()
{
    if (!modified_ && saved_)
        return true;
    bool ok;
    // A new document already has the name "Untitled.txt", so a path alone does not show that a
    // file was written; saved_ has to be true as well.
    if (!fileName_.empty() && saved_)
        ok = OnSaveDocument(fileName_);
    else
        ok = SaveAs();
    if (ok)
        saved_ = true;
    return ok;
}

bool CIOConfigDoc::SaveAs()
{
    if (!owner_)
        return false;
    wxString path = owner_->ChooseSaveFile(_("Save as"), NamePart(fileName_));
    if (path.empty())
        return false;
    // "plant" becomes "plant.txt", while "plant.cfg" stays as it is.
    if (!wxFileName(path).HasExt())
        path += ".txt";
    fileName_ = path;
    // The title keeps its mark while the document stays modified, so a later
    // Modify(false) removes the mark and not the name's end.
    SetTitle(NamePart(path) + (modified_ ? ModifiedMark : ""));
    const bool ok = OnSaveDocument(path);
    if (ok)
        saved_ = true;
    return ok;
}

bool CIOConfigDoc::OnNewDocument()
{
    if (!OnSaveModified())
        return false;
    if (!OnCloseDocument())
        return false;
    DeleteContents();
    Modify(false);
    // Set after OnCloseDocument, which turns saved_ on. With it off, the first Save goes to SaveAs
    // even if nothing was changed.
    saved_ = false;
    SetTitle(UntitledName);
    fileName_ = UntitledName;
    NotifyFrame(IOConfigNotifyCode::Rebuild);
    return false;
}

bool CIOConfigDoc::OnOpenDocument(const wxString& path)
{
    if (!OnSaveModified())
        return false;
    const wxString caption = IOConfig_Caption(_("File error"));
    DeleteContents();

    bool ok = false;
    {
        wxTextFile file;
        // A byte-order mark or valid UTF-8 decides the encoding; CP936 is the fallback for other
        // bytes.
        wxConvAuto conv(wxFONTENCODING_CP936);
        bool opened;
        {
            wxLogNull quiet; // the message box below tells the user
            opened = wxFileName::FileExists(path) && file.Open(path, conv) && !NothingReadOf(file, path);
        }
        if (!opened) {
            Host().Message(_("Could not open this file for reading."), caption, BoxStyle);
        } else {
            ok = ReadDevices(file, path, caption);
            file.Close();
            if (!ok)
                Host().Message(_("Sorry, could not read this file.  Invalid format."), caption, BoxStyle);
        }
    }
    if (ok) {
        fileName_ = path;
        SetTitle(NamePart(path));
    } else {
        // With no path, a later Save of changes goes through SaveAs, so the rejected file is not
        // written over unasked.
        fileName_.clear();
        SetTitle("Invalid file format");
    }
    Modify(false);
    saved_ = true;
    NotifyFrame(IOConfigNotifyCode::Rebuild);
    return true;
}

bool CIOConfigDoc::OnSaveDocument(const wxString& path)
{
    if (path.empty())
        return false;
    const wxString caption = IOConfig_Caption(_("File error"));
    std::unique_ptr<IIOConfigOutput> out = OpenOutput(path);
    if (!out) {
        Host().Message(_("Could not open this file for saving."), caption, BoxStyle);
        return false;
    }
    // Commit runs only after a complete write. On a failure modified_ is left alone, so unsaved
    // changes still count as unsaved.
    if (!WriteDevices(path, *out) || !out->Commit()) {
        Host().Message(_("Sorry, could not save this file."), caption, BoxStyle);
        return false;
    }
    // Has to come before SetTitle: Modify(false) cuts the mark from the old title, and after
    // SetTitle it would cut the end of the new name.
    Modify(false);
    fileName_ = path;
    SetTitle(NamePart(path));
    return true;
}

bool CIOConfigDoc::OnCloseDocument()
{
    DeleteContents();
    Modify(false);
    saved_ = true;
    return true;
}

bool CIOConfigDoc::OnSaveModified()
{
    if (!modified_)
        return true;
    const wxString text = wxString::Format(_("Do you want to save changes to Device Configuration File %s?"),
                                           GetPrintableName());
    const int answer =
        Host().Message(text, IOConfig_Caption(_("Warning")), IHost::StyleYesNoCancel | IHost::IconQuestion);
    switch (answer) {
    case IHost::Yes:
        // The result of Save is passed on, so cancelling the file chooser also cancels the close,
        // new or open that asked.
        return Save();
    case IHost::No:
        Modify(false);
        return true;
    case IHost::Cancel:
        return false;
    default:
        return true;
    }
}

wxString CIOConfigDoc::GetPrintableName() const
{
    if (!title_.empty())
        return title_;
    const wxString name = NamePart(fileName_);
    if (!name.empty())
        return name;
    return "unnamed";
}

bool CIOConfigDoc::DeleteContents()
{
    devices_.clear();
    return true;
}

void CIOConfigDoc::Modify(bool modified)
{
    // The mark follows changes of state alone, so a second Modify(true) adds none. "a.txt" becomes
    // "a.txt *" and, by dropping two characters, "a.txt" again.
    if (!modified_ && modified)
        SetTitle(title_ + ModifiedMark);
    else if (modified_ && !modified)
        SetTitle(title_.length() >= 2 ? title_.Left(title_.length() - 2) : wxString());
    modified_ = modified;
}

void CIOConfigDoc::SetTitle(const wxString& title)
{
    title_ = title;
    if (owner_)
        owner_->ShowDocTitle(title_);
}

void CIOConfigDoc::NotifyFrame(int code)
{
    if (owner_)
        owner_->NotifyDoc(code);
}

bool CIOConfigDoc::ReadDevices(const wxTextFile& file, const wxString& path, const wxString& caption)
{
    for (size_t i = 0; i < file.GetLineCount(); ++i) {
        CIODevice device;
        wxString error;
        switch (IOConfigFile_ParseLine(file.GetLine(i), static_cast<int>(i + 1), path, device, error)) {
        case IOConfigLine::Device:
            devices_.push_back(std::make_unique<CIODevice>(device));
            break;
        case IOConfigLine::Skip:
            break;
        case IOConfigLine::Error:
            // The first bad line ends the reading; its own message appears before the general one
            // from OnOpenDocument.
            Host().Message(error, caption, IHost::StyleOk);
            return false;
        }
    }
    return true;
}

bool CIOConfigDoc::WriteDevices(const wxString& path, IIOConfigOutput& out)
{
    // A false result makes OnSaveDocument return without calling Commit.
    return IOConfigFile_Write(path, devices_, out);
}

std::unique_ptr<IIOConfigOutput> CIOConfigDoc::OpenOutput(const wxString& path)
{
    return IOConfigFile_OpenOutput(path);
}
