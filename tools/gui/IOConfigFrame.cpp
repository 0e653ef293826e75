/*
 * Runs the window for editing a device configuration, with a tool bar and a menu over a list of
 * devices. Commands arrive through the event table; file commands go to the document and device
 * commands to the list, while the document's notices return to the list through IOConfig_Notify.
 * The frame owns the document and must make it before the list, which holds a reference to it, and
 * must tell the list to forget it when it is deleted. The shell supplies the project and is told
 * once when the frame goes. File questions pass through a replaceable chooser.
 */
#include "tools/gui/IOConfigFrame.h"

#include <algorithm>
#include <utility>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "tools/InstallPoints.h"
#include "tools/gui/IOConfigIds.h"
#include "tools/gui/IOConfigImages.h"
#include "tools/gui/IOConfigShell.h"
#include "tools/gui/IODeviceList.h"
#include "support/gui/OpenFileDialogs.h"
#include "support/gui/ToolBarPictures.h"
#include "tools/ioconfig/IOConfigProject.h"

namespace {

// Not owned, so an installed chooser has to be replaced before it is destroyed.
IIOConfigChooser* g_chooser = nullptr;

// A cancelled dialog answers with an empty path, which OnOpen takes as nothing chosen.
class DialogChooser : public IIOConfigChooser
{
public:
    wxString ChooseOpenFile(wxWindow* parent, const wxString& title) override
    {
        wxFileDialog dlg(parent, title, wxString(), wxString(), OpenDialogWildcard("*.txt"), wxFD_OPEN);
        return dlg.ShowModal() == wxID_OK ? dlg.GetPath() : wxString();
    }
    wxString ChooseSaveFile(wxWindow* parent, const wxString& title, const wxString& name) override
    {
        wxFileDialog dlg(parent, title, wxString(), name, "*.txt", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        return dlg.ShowModal() == wxID_OK ? dlg.GetPath() : wxString();
    }
};

// Looked up for each question, so an installed chooser takes effect at the next one. The built-in
// one is made on first use and holds no state.
IIOConfigChooser& Chooser()
{
    static DialogChooser dialogs;
    return g_chooser ? *g_chooser : dialogs;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CIOConfigFrame, wxFrame)
    EVT_SIZE(CIOConfigFrame::OnSize)
    EVT_CLOSE(CIOConfigFrame::OnClose)
    EVT_MENU(IOConfigId::New, CIOConfigFrame::OnNew)
    EVT_MENU(IOConfigId::Open, CIOConfigFrame::OnOpen)
    EVT_MENU(IOConfigId::Close, CIOConfigFrame::OnCloseCommand)
    EVT_MENU(IOConfigId::Save, CIOConfigFrame::OnSave)
    EVT_MENU(IOConfigId::SaveAs, CIOConfigFrame::OnSaveAs)
    EVT_MENU(IOConfigId::SetActive, CIOConfigFrame::OnSetActive)
    EVT_MENU(IOConfigId::AddDevice, CIOConfigFrame::OnAdd)
    EVT_MENU(IOConfigId::InsertDevice, CIOConfigFrame::OnInsert)
    EVT_MENU(IOConfigId::EditDevice, CIOConfigFrame::OnEdit)
    EVT_MENU(IOConfigId::DeleteDevice, CIOConfigFrame::OnDelete)
    EVT_UPDATE_UI(IOConfigId::Save, CIOConfigFrame::OnUpdateSave)
    EVT_UPDATE_UI(IOConfigId::SetActive, CIOConfigFrame::OnUpdateSetActive)
wxEND_EVENT_TABLE()
// clang-format on

IIOConfigChooser* InstallIOConfigChooser(IIOConfigChooser* chooser)
{
    // Returning the replaced pointer lets the caller install it again afterwards.
    return std::exchange(g_chooser, chooser);
}

CIOConfigFrame* CIOConfigFrame::Create(wxWindow* parent, IIOConfigShell& shell)
{
    // Created with plain new and not deleted by hand: wxWidgets destroys the frame after its close
    // event or together with its parent.
    auto* frame = new CIOConfigFrame(parent, shell, _("I/O Configuration"), wxDefaultPosition, wxSize(700, 350));
    frame->SetIcon(IOConfigImages_Icon());
    frame->CreateMenus();
    frame->CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    return frame;
}

// The steps depend on their order. The list needs the document, the layout needs both tool bar and
// list, and the project's file is opened last because notices sent while there is no list are
// dropped.
CIOConfigFrame::CIOConfigFrame(wxWindow* parent, IIOConfigShell& shell, const wxString& title, const wxPoint& pos,
                               const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame"), shell_(&shell)
{
    doc_ = new CIOConfigDoc(this);
    CreateToolBar_();
    list_ = new CIODeviceList(this, *doc_, wxDefaultPosition, GetClientSize());
    DoLayout();
    OpenProjectFile();
}

// After OnClose this finds doc_ and list_ null and forgotten_ set, so nothing is done twice.
// Otherwise it does the same detaching itself; the list still exists at this point because child
// windows are destroyed by the base class, after this body.
CIOConfigFrame::~CIOConfigFrame()
{
    // Destroyed without a close event (with its parent, for instance): what is
    // left unsaved goes without a question.
    delete doc_;
    doc_ = nullptr;
    if (list_)
        list_->ForgetDocument();
    list_ = nullptr;
    if (!forgotten_ && shell_)
        shell_->ForgetIoConfigFrame();
}

// Makes the tool bar an ordinary child window without handing it to SetToolBar, so the frame does
// not place it and DoLayout has to. The ids are those of the menu, and one event table entry
// serves both.
void CIOConfigFrame::CreateToolBar_()
{
    toolbar_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL, "toolbar");
    toolbar_->SetMargins(2, 2);
    toolbar_->SetToolBitmapSize(wxSize(16, 15));
    auto tool = [this](int id, const char* label, const char* help, IOConfigPicture picture) {
        toolbar_->AddTool(id, wxString::FromUTF8(label), ToolBarPicture(IOConfigImages_Bitmap(picture), *toolbar_),
                          wxString::FromUTF8(help));
    };
    tool(IOConfigId::New, "New新建组态文件", "Create a new Device Configuration File.", IOConfigPicture::New);
    tool(IOConfigId::Open, "Open打开已有组态文件", "Open a existing Device Configuration File.",
         IOConfigPicture::Open);
    tool(IOConfigId::Save, "Save保存当前组态", "Save changes to the exisiting Device Configuration File.",
         IOConfigPicture::Save);
    toolbar_->AddSeparator();
    tool(IOConfigId::AddDevice, "Add Device添加设备", "Add a new device to the I/O Configuration list",
         IOConfigPicture::Add);
    tool(IOConfigId::InsertDevice, "Insert Device插入设备", "Insert a device into the I/O Configuration list.",
         IOConfigPicture::Insert);
    tool(IOConfigId::EditDevice, "Edit Device编辑设备", "Edit or make changes to the device.",
         IOConfigPicture::Edit);
    toolbar_->AddSeparator();
    tool(IOConfigId::DeleteDevice, "Delete Device删除设备", "Remove a device from the list.",
         IOConfigPicture::Delete);
    // Tools added to a tool bar need this call before they appear.
    toolbar_->Realize();
}

// The text after the tab in a label is its keyboard shortcut. Labels go through FromUTF8 because
// they contain Chinese text, which must not depend on the locale.
void CIOConfigFrame::CreateMenus()
{
    auto item = [](wxMenu* menu, int id, const char* label, const char* help) {
        menu->Append(id, wxString::FromUTF8(label), wxString::FromUTF8(help));
    };
    auto* file = new wxMenu;
    item(file, IOConfigId::New, "&New新建\tCtrl-N", "Create a new device configuration file.");
    item(file, IOConfigId::Open, "&Open打开\tCtrl-O", "Open an exisiting device configuration file");
    item(file, IOConfigId::Close, "&Close关闭", "Close an open device configuration file.");
    file->AppendSeparator();
    item(file, IOConfigId::Save, "&Save保存\tCtrl-S", "Save the device configuration file.");
    item(file, IOConfigId::SaveAs, "Save &As另存为...", "Save the device configuration file with a new name.");
    file->AppendSeparator();
    item(file, IOConfigId::SetActive, "Set Active Device Configuration组态生效",
         "Make the current Device Configuration the default for the Ladder project.");

    auto* edit = new wxMenu;
    item(edit, IOConfigId::AddDevice, "&Add Device加入设备\tF2", "Add a new device to the device list.");
    item(edit, IOConfigId::InsertDevice, "&Insert Device插入设备\tIns", "Insert a new device to the device list.");
    item(edit, IOConfigId::EditDevice, "&Edit Device编辑设备\tF3", "Edit or make changes to the selected device.");
    // The accelerator goes last, after the whole label, so that Del works.
    item(edit, IOConfigId::DeleteDevice, "&Delete Device删除设备\tDel", "Remove a device from the list.");

    auto* bar = new wxMenuBar;
    bar->Append(file, wxString::FromUTF8("File文件"));
    bar->Append(edit, wxString::FromUTF8("Edit编辑"));
    // The frame owns the menu bar from here on, and the bar owns its menus.
    SetMenuBar(bar);
}

// Puts the tool bar across the top and gives the list the rest: with a client area of 700 by 300
// and a tool bar 28 high, the list gets 272. The guard is for size events that arrive during
// construction; the lower limit of 0 is for a window shorter than its tool bar.
void CIOConfigFrame::DoLayout()
{
    if (!toolbar_ || !list_)
        return;
    const wxSize client = GetClientSize();
    const int height = toolbar_->GetBestSize().y;
    toolbar_->SetSize(0, 0, client.x, height);
    list_->SetSize(0, height, client.x, std::max(0, client.y - height));
}

// Without a project the document stays as it was constructed. With one, its active configuration
// is opened, or a new document begun when none is recorded.
void CIOConfigFrame::OpenProjectFile()
{
    CLadderDoc* project = shell_ ? shell_->OpenProject() : nullptr;
    if (!project)
        return;
    const wxString path = IOConfigProject_ActivePath(*project);
    if (!path.empty())
        doc_->OnOpenDocument(path);
    else
        doc_->OnNewDocument();
}

void CIOConfigFrame::SetTitle(const wxString& title)
{
    const wxString base = _("Device Configuration");
    // The qualified call reaches the base class; an unqualified one would call this method again
    // without end. A title "io.txt" shows as "Device Configuration - io.txt", before translation.
    wxFrame::SetTitle(title.empty() ? base : base + " - " + title);
}

void CIOConfigFrame::NotifyDoc(int code)
{
    IOConfig_Notify(this, code);
}

wxString CIOConfigFrame::ChooseSaveFile(const wxString& title, const wxString& name)
{
    return Chooser().ChooseSaveFile(this, title, name);
}

void CIOConfigFrame::OnSize(wxSizeEvent& event)
{
    // Before the tool bar exists there is nothing to arrange, so the event is left to the default
    // handling.
    if (!toolbar_) {
        event.Skip();
        return;
    }
    DoLayout();
}

void CIOConfigFrame::OnClose(wxCloseEvent& event)
{
    // A false answer from the document keeps everything in place. Veto is allowed only when the
    // event permits it, which a forced close does not.
    if (doc_ && !doc_->Close()) {
        if (event.CanVeto())
            event.Veto();
        return;
    }
    delete doc_;
    // The pointers are cleared because the frame lives on for a while: wxWidgets destroys a
    // top-level window later, from idle time, and update events can still come in. This is why the
    // handlers test doc_ and list_.
    doc_ = nullptr;
    if (shell_)
        shell_->ForgetIoConfigFrame();
    // Keeps the destructor from telling the shell a second time.
    forgotten_ = true;
    if (list_)
        list_->ForgetDocument();
    list_ = nullptr;
    // Passes the event on to the default handler, which destroys the frame.
    event.Skip();
}

void CIOConfigFrame::OnNew(wxCommandEvent&)
{
    if (doc_)
        doc_->OnNewDocument();
}

void CIOConfigFrame::OnOpen(wxCommandEvent&)
{
    if (!doc_)
        return;
    const wxString path = Chooser().ChooseOpenFile(this, _("Open"));
    if (!path.empty())
        doc_->OnOpenDocument(path);
}

void CIOConfigFrame::OnCloseCommand(wxCommandEvent&)
{
    // Goes through the close event, so the menu command asks the same questions as the window's
    // close button; false lets OnClose refuse.
    Close(false);
}

void CIOConfigFrame::OnSave(wxCommandEvent&)
{
    if (doc_)
        doc_->Save();
}

void CIOConfigFrame::OnSaveAs(wxCommandEvent&)
{
    if (doc_)
        doc_->SaveAs();
}

void CIOConfigFrame::OnSetActive(wxCommandEvent&)
{
    // The project is asked for again each time, not kept from when the window was opened, since
    // another may be open by now.
    CLadderDoc* project = shell_ ? shell_->OpenProject() : nullptr;
    if (project && doc_)
        IOConfigProject_SetActive(*project, doc_->GetFileName());
}

void CIOConfigFrame::OnAdd(wxCommandEvent&)
{
    if (list_)
        list_->AddDevice();
}

void CIOConfigFrame::OnInsert(wxCommandEvent&)
{
    if (list_)
        list_->InsertDevice();
}

void CIOConfigFrame::OnEdit(wxCommandEvent&)
{
    if (list_)
        list_->EditDevice();
}

void CIOConfigFrame::OnDelete(wxCommandEvent&)
{
    if (list_)
        list_->DeleteDevice();
}

// Sent by wxWidgets in idle time for the menu item and the tool alike, so both follow the
// document's state without being told of changes.
void CIOConfigFrame::OnUpdateSave(wxUpdateUIEvent& event)
{
    event.Enable(doc_ && doc_->IsModified());
}

void CIOConfigFrame::OnUpdateSetActive(wxUpdateUIEvent& event)
{
    event.Enable(doc_ && doc_->IsSaved());
}

void IOConfig_Notify(CIOConfigFrame* frame, int code)
{
    // A notice is dropped while there is no list, as happens when the document sends one during
    // construction or after closing.
    if (frame && frame->list_)
        frame->list_->Notify(code);
}
