// The about page and description: title, heading of name and version run
// together, the library version the program runs with, and the maker's address
// only when one is set.
#include "app/online/AboutText.h"

#include <gtest/gtest.h>

#include "support/version/ProductSettings.h"
#include "support/version/VsVersionInfo.h"

TEST(AboutText, PageAndDescription)
{
    ProductSettings& product = ProductSettings_Get();
    const ProductSettings saved = product;
    product.webSite.clear();
    const wxString running = "wxWidgets 9.8.7";
    const wxString page = MakeAboutHtml(running);
    EXPECT_TRUE(page.Contains(wxString::FromUTF8("<TITLE>KavelStudio help帮助</TITLE>")));
    const wxString name = VsVersionInfo::GetStringValue("FileDescription");
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(page.Contains("<h1>" + name + VsVersionInfo::GetProductVersion() + "</h1>"));
    EXPECT_TRUE(page.Contains("<p>" + VsVersionInfo::GetStringValue("LegalCopyright") + "<br>"));
    EXPECT_FALSE(page.Contains("<a href")) << "no address, no link";

    EXPECT_TRUE(About_Description("\n", running).Contains("GUI Library: " + running + ".\n"));
    EXPECT_FALSE(About_Description("\n", running).Contains("3.1.5"));
    EXPECT_TRUE(page.Contains("GUI Library: " + running + ".<br>"));

    product.webSite = "https://example.invalid/<x>";
    const wxString linked = MakeAboutHtml(running);
    EXPECT_TRUE(linked.Contains("<a href='https://example.invalid/&lt;x&gt;'>https://example.invalid/&lt;x&gt;</a>"));
    product = saved;
}
