#include "support/gui/AboutDialog.h"

#include <algorithm>

#include <wx/collpane.h>
#include <wx/display.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "support/gui/FitToSizer.h"
#include "support/gui/OwnLabelButton.h"
#include "support/platform/UserLaunch.h"

namespace {

// `text` as markup of a label: the markup's own characters and '&' (a
// mnemonic there) stand for themselves.
wxString MarkupText(const wxString& text)
{
    wxString out;
    for (const wxUniChar c : text) {
        switch (c.GetValue()) {
        case '&': out += "&amp;&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

wxString OnePerLine(const wxArrayString& names)
{
    wxString s;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i)
            s += '\n';
        s += names[i];
    }
    return s;
}
} // namespace

void wxGenericAboutDialog_my::AddTextLine(const wxString& text)
{
    if (text.empty())
        return;
    auto* line = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(text));
    line->Wrap(m_wrapWidth);
    m_text->Add(line, wxSizerFlags().Border(wxDOWN).Centre());
}

void wxGenericAboutDialog_my::AddPane(const wxString& title, const wxString& text)
{
    wxCollapsiblePane* pane = new wxCollapsiblePane(this, wxID_ANY, title);
    wxStaticText* body = new wxStaticText(pane->GetPane(), wxID_ANY, text, wxDefaultPosition,
                                          wxDefaultSize, wxALIGN_CENTRE);
    body->Wrap(wxGetDisplaySize().x / 3);
    m_text->Add(pane, wxSizerFlags(0).Expand().Border(wxBOTTOM));
}

bool wxGenericAboutDialog_my::Create(const wxAboutDialogInfo& info, wxWindow* parent,
                                     const wxBitmap* banner)
{
    if (!wxDialog::Create(parent, wxID_ANY, wxString::Format(_("About %s"), info.GetName()),
                          wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
        return false;

    // The text column, laid out as the library's generic about dialog does.
    m_text = new wxBoxSizer(wxVERTICAL);
    wxString nameAndVersion = info.GetName();
    if (info.HasVersion())
        nameAndVersion << ' ' << info.GetVersion();
    // Larger and bold by markup, not by a font of its own: the toolkit
    // measures a label in its own font only once it is shown, so the sizer
    // would give the title the width of its text in the normal font.
    wxStaticText* title = new wxStaticText(this, wxID_ANY, wxString());
    title->SetLabelMarkup("<span size='larger' weight='bold'>" + MarkupText(nameAndVersion) + "</span>");
    m_text->Add(title, wxSizerFlags().Centre().Border());
    // The texts below wrap where they are wider than the title and a third
    // of the display.
    m_wrapWidth = std::max(title->GetBestSize().x, wxGetDisplaySize().x / 3);
    m_text->AddSpacer(5);  // the library dialog's gap below the title

    AddTextLine(info.GetCopyrightToDisplay());
    AddTextLine(info.GetDescription());
    if (info.HasWebSite()) {
        auto* link = new wxHyperlinkCtrl(this, wxID_ANY, info.GetWebSiteDescription(), info.GetWebSiteURL());
        // The browser in the user's own environment, not the toolkit's.
        link->Bind(wxEVT_HYPERLINK, [](wxHyperlinkEvent& event) { UserLaunch_Browser(event.GetURL()); });
        m_text->Add(link, wxSizerFlags().Border(wxDOWN).Centre());
    }
    if (info.HasLicence())
        AddPane(_("License"), info.GetLicence());
    if (info.HasDevelopers())
        AddPane(_("Developers"), OnePerLine(info.GetDevelopers()));
    if (info.HasDocWriters())
        AddPane(_("Documentation writers"), OnePerLine(info.GetDocWriters()));
    if (info.HasArtists())
        AddPane(_("Artists"), OnePerLine(info.GetArtists()));
    if (info.HasTranslators())
        AddPane(_("Translators"), OnePerLine(info.GetTranslators()));
    DoAddCustomControls();

    wxBoxSizer* iconAndText = new wxBoxSizer(wxHORIZONTAL);
    const wxIcon icon = info.GetIcon();
    if (icon.IsOk())
        iconAndText->Add(new wxStaticBitmap(this, wxID_ANY, icon), wxSizerFlags().Border(wxRIGHT));
    iconAndText->Add(m_text, wxSizerFlags(1).Expand());

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    if (banner && banner->IsOk()) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddStretchSpacer();
        row->Add(new wxStaticBitmap(this, wxID_ANY, *banner), wxSizerFlags().CentreVertical());
        row->AddStretchSpacer();
        top->Add(row, wxSizerFlags(0).Expand().Border());
    }
    top->Add(iconAndText, wxSizerFlags(1).Expand().Border());
    // The program's own "&OK" (the library's label): the library's stock button
    // shows the toolkit's text.
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new OwnLabelButton(this, wxID_OK, wxTRANSLATE("&OK")));
    buttons->Realize();
    top->Add(buttons, wxSizerFlags().Expand().Border());

    SetSizer(top);
    FitToSizerAndCentre(this);
    return true;
}

void wxGenericAboutBox_my(const wxAboutDialogInfo& info, wxWindow* parent, const wxBitmap* banner)
{
    wxGenericAboutDialog_my dlg;
    if (dlg.Create(info, parent, banner))
        dlg.ShowModal();
}
