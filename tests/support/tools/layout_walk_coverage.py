#!/usr/bin/python3
"""Every window class the sources register for creation by name is walked by a
layout walk (tests/<folder>/**/gui/layout/*.cpp), named in a walk's skip list
with its reason, or a base class of such a class.

A walk names a window as the first item of a braced entry, {"name", ...}:
the window lists and the skip lists of every walk alike, so the walks of every
test folder count.

Usage: layout_walk_coverage.py <source root>
"""
import os
import re
import sys

SOURCE_FOLDERS = ["app", "comm", "config", "editor", "ladder", "sdlog", "sdview", "support", "tools"]

# wxIMPLEMENT_DYNAMIC_CLASS(name, base), IMPLEMENT_CLASS(name, base), ...
REGISTRATION = re.compile(r"\b(?:wx)?IMPLEMENT_(?:DYNAMIC_|ABSTRACT_)?CLASS\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
WALK_ENTRY = re.compile(r'\{\s*"(\w+)"\s*,')

# The library's window classes a registered class may derive from.
WX_WINDOWS = {
    "wxWindow", "wxControl", "wxPanel", "wxDialog", "wxFrame", "wxMiniFrame", "wxTopLevelWindow",
    "wxScrolledWindow", "wxScrolledCanvas", "wxPopupWindow", "wxPopupTransientWindow", "wxAuiMDIChildFrame",
    "wxAuiMDIParentFrame", "wxMDIChildFrame", "wxMDIParentFrame", "wxGrid", "wxHtmlWindow", "wxTreeCtrl",
    "wxListCtrl", "wxNotebook", "wxTreebook", "wxChoicebook", "wxListbook", "wxSplitterWindow", "wxStatusBar",
    "wxToolBar", "wxTextCtrl", "wxComboBox", "wxChoice", "wxListBox", "wxButton", "wxBitmapButton",
    "wxStaticText", "wxWizard", "wxPropertySheetDialog", "wxGenericAboutDialog",
}


def sources(root, folders):
    for folder in folders:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(base, name)


def registrations(root, folders=SOURCE_FOLDERS):
    """{class: base} of every class registered by name."""
    found = {}
    for path in sources(root, folders):
        with open(path, encoding="utf-8", errors="replace") as f:
            for name, base in REGISTRATION.findall(f.read()):
                found[name] = base
    return found


def window_classes(found):
    """The registered classes that are windows (their bases followed up)."""
    def is_window(name, seen=()):
        if name in WX_WINDOWS:
            return True
        if name not in found or name in seen:
            return False
        return is_window(found[name], seen + (name,))
    return {name for name in found if is_window(found[name])}


def walked_names(root):
    """The names every layout walk of the test folders gives (walked or skipped)."""
    names = set()
    for base, _, files in os.walk(os.path.join(root, "tests")):
        if os.sep + "gui" + os.sep + "layout" not in base + os.sep:
            continue
        for name in files:
            if name.endswith(".cpp"):
                with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
                    names.update(WALK_ENTRY.findall(f.read()))
    return names


def missing(root, folders=SOURCE_FOLDERS):
    found = registrations(root, folders)
    windows = window_classes(found)
    covered = windows & walked_names(root)
    # A base class of a covered class is covered with it.
    bases = set()
    for name in covered:
        base = found.get(name)
        while base in found and base not in bases:
            bases.add(base)
            base = found.get(base)
    return sorted(windows - covered - bases)


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    absent = missing(argv[1])
    for name in absent:
        print(f"{name}: registered for creation by name, but no layout walk shows or skips it")
    return 1 if absent else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
