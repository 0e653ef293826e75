// A registered I/O module page made by its factory with its controls built.
#pragma once

#include <gtest/gtest.h>
#include <wx/window.h>

#include "config/doc/catalogue/PageRegistry.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace damtest {

template <typename Page>
Page* OpenRegisteredPage(wxWindow* parent, int32_t code)
{
    const PageRegistry* r = PageRegistry_Find(code);
    EXPECT_NE(r, nullptr) << code;
    auto* page = dynamic_cast<Page*>(r ? r->factory(parent, 0, code, 0) : nullptr);
    EXPECT_NE(page, nullptr) << code;
    if (!page)
        return nullptr;
    page->CreateControls();
    parent->Layout();
    guitest::Yield(20);
    return page;
}

} // namespace damtest
