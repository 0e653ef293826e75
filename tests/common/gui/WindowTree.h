// What lies below a window: the first window of a type, the labels of the
// static texts, and a look for a part of a text among such labels.
#pragma once

#include <string>
#include <vector>

#include <wx/stattext.h>
#include <wx/window.h>

#include "tests/common/WxText.h"

namespace guitest {

// The first window of type T at or below `w`, depth first; null when none.
template <class T>
T* FindBelow(wxWindow* w)
{
    if (auto* found = dynamic_cast<T*>(w))
        return found;
    for (wxWindow* child : w->GetChildren())
        if (T* found = FindBelow<T>(child))
            return found;
    return nullptr;
}

// The labels of the static texts at and below `w`, as UTF-8, added to `out`.
inline void CollectStaticTexts(wxWindow* w, std::vector<std::string>& out)
{
    if (auto* text = dynamic_cast<wxStaticText*>(w))
        out.push_back(testutil::Utf8(text->GetLabel()));
    for (wxWindow* child : w->GetChildren())
        CollectStaticTexts(child, out);
}

// Whether one of `texts` holds `part`.
inline bool AnyContains(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace guitest
