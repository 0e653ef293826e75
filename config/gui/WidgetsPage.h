// The base of every configuration page: the block it edits, its document and
// category page, its title, the built/modified flags, Apply, the right-button
// menu and the copy and paste commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "config/doc/catalogue/DocCatPage.h"

class ConfigDoc;
class wxMenu;
class wxSemaphore;

// m_Flags bits.
enum : uint32_t { WidgetsPage_Built = 1, WidgetsPage_Modified = 2 };

// The command the main frame takes as "the configuration was applied".
constexpr int ID_CONFIG_APPLIED = 6401;

// A page scrolls what its window cannot show.
class _WidgetsPage : public wxScrolled<wxPanel>, public IDocPageView
{
public:
    _WidgetsPage(wxWindow* parent, int id, const char* const* icon);
    ~_WidgetsPage() override;

    virtual wxSemaphore* GetDebugSemaphore() { return nullptr; }
    virtual void CreateControls() {}
    void LoadFromDoc() override {}
    virtual bool Apply();
    virtual bool CheckPage() { return true; }
    virtual bool _Copy() { return true; }
    virtual bool _Paste() { return true; }
    virtual bool CanPaste() { return false; }

    // The standard steps of a page constructor: the parameter, the block id
    // (its index byte without bit 7), the registered name and the title.
    void InitPage(int32_t blockId, int32_t param, const wxString& name);
    void MakeTitle();
    // Position of the first '*' of the title (wxNOT_FOUND without one); a
    // title starting with it locks the page.
    int CheckLocked();
    // What a page's Apply button does: the page's Apply, and when it answers
    // true the base Apply, the veto count reset and the modified bit cleared.
    bool ApplyButton();

    DocCat_page* m_pCat = nullptr;
    int32_t m_Param = 0;
    uint32_t m_Flags = 0;
    uint32_t m_BlockId = 0;
    int32_t m_Index = 0;
    ConfigDoc* m_pDoc = nullptr;
    wxString m_Title;
    bool m_Locked = false;
    int32_t m_DebugStep = 0;
    bool m_Debugging = false;

protected:
    // Shows the right-button menu (tests look at it instead).
    virtual void PopupItemMenu(wxMenu& menu, const wxPoint& at);

    void OnContextMenu(wxContextMenuEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnUpdateItemDownload(wxUpdateUIEvent& event);
    void OnUpdateItemUpload(wxUpdateUIEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

// The configuration page base under the name the page descriptions give it
// (DocView_page::CreateControls, DocView_page::LoadFromDoc, ...).
using DocView_page = _WidgetsPage;

// The page's LoadFromDoc; nothing for null.
void _WidgetsPage_Reload(_WidgetsPage* page);

// The main window Apply posts to (the shell installs it; none: nothing is posted).
// Installed with InstallWidgetsPageMainWindow (config/InstallPoints.h).
wxWindow* WidgetsPage_MainWindow();

// The bytes on the clipboard in a page's private format (named
// "KavelStudio.Format<n>"); Missing when the clipboard does not offer it.
enum class PageClipRead { Ok, NoClipboard, Missing, Failed };
bool PageClipboard_PutBytes(int format, const std::string& bytes);
PageClipRead PageClipboard_GetBytes(int format, std::string& bytes);
// The clipboard in a page's private format holding a checked record
// (config/doc/catalogue/PageClip.h).
bool PageClipboard_Put(int format, uint32_t kind, uint16_t version, const std::string& data);
// Whether the format is offered, as last heard (support/gui/ClipboardOffers.h):
// for update handlers and menus.
bool PageClipboard_Has(int format);
// The data when the clipboard holds a record of that kind, version and length.
bool PageClipboard_Get(int format, uint32_t kind, uint16_t version, size_t length, std::string& data);
