/*
 * Composes the about texts. MakeAboutHtml takes the plain description from About_Description,
 * escapes it and sets it into a page with the version data and an optional web link.
 */
#include "app/online/AboutText.h"

#include <wx/translation.h>
#include <wx/utils.h>

#include "support/version/ProductSettings.h"
#include "support/version/VsVersionInfo.h"

namespace {

// The page is markup: texts from settings and the system are shown, not read as tags.
wxString Escaped(const wxString& text)
{
    // Each source character is handled once. With a chain of replacements, the ampersand of an
    // entity just inserted could be escaped a second time.
    wxString out;
    for (wxUniChar c : text) {
        switch (c.GetValue()) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

wxString About_Description(const wxString& lineEnd, const wxString& library)
{
    // Every line gets lineEnd, the last one included.
    wxString text = _("This software interface is simple and convenient to use.") + lineEnd;
    text += wxString::Format(_("GUI Library: %s."), library) + lineEnd;
    text += wxString::Format(_("Running under %s."), wxGetOsDescription()) + lineEnd;
    // The compiler version, date and time are fixed when this file is compiled, while the system
    // description above is read at run time.
    text += wxString::Format(_("Built with %s."), "g++ " __VERSION__) + lineEnd;
    text += wxString::Format(_("Built on %s %s."), __DATE__, __TIME__) + lineEnd;
    return text;
}

wxString MakeAboutHtml(const wxString& library)
{
    // Used below both as link text and inside a single-quoted attribute; Escaped also replaces the
    // apostrophe, so the address cannot end the attribute early.
    const wxString web = ProductSettings_Get().webSite;
    wxString page = wxString::FromUTF8("<HTML><HEAD><TITLE>KavelStudio help帮助</TITLE>"
                                       "<META http - equiv = Content - Type content = \"text/html; charset=gb2312\">"
                                       "<body><h1>");
    page += Escaped(VsVersionInfo::GetStringValue("FileDescription")) + Escaped(VsVersionInfo::GetProductVersion());
    page += "</h1><p>" + Escaped(VsVersionInfo::GetStringValue("LegalCopyright")) + "<br><p>";
    // The description is made with plain newlines and escaped first; line break tags passed in as
    // lineEnd would be escaped too and appear as text.
    wxString description = Escaped(About_Description("\n", library));
    description.Replace("\n", "<br>");
    page += description + "<br>";
    // The maker's address only when one is set.
    if (!web.empty())
        page += "<p><a href='" + Escaped(web) + "'>" + Escaped(web) + "</a></p>";
    page += "</body></html>";
    return page;
}
