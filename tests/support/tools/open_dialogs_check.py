#!/usr/bin/python3
"""Every dialog of the program's sources that chooses a file to open passes its
wildcard through OpenDialogWildcard (support/gui/OpenFileDialogs.h), directly or
through OpenFileSelector: GTK's file chooser matches the plain patterns by case.

A call is a wxFileSelector(...) or a wxFileDialog made with arguments; it opens
unless its arguments hold wxFD_SAVE. Prints each call that opens without the
open form, with its file and line, and fails when there is one.

Usage: open_dialogs_check.py SOURCE_DIR
"""
import os
import re
import sys

FOLDERS = ["support", "ladder", "editor", "comm", "config", "sdlog", "app", "sdview", "tools"]
CALL = re.compile(r"\bwxFileSelector\s*\(|\bwxFileDialog\s+\w+\s*[({]|\bnew\s+wxFileDialog\s*\(")


def arguments(text, start):
    """The text from the call's opening bracket to its closing one."""
    depth = 0
    for i in range(start, len(text)):
        c = text[i]
        if c in "({":
            depth += 1
        elif c in ")}":
            depth -= 1
            if depth == 0:
                return text[start:i + 1]
    return text[start:]


def without_comments(text):
    """The text with its comments blanked, lines kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def faults(root):
    found = []
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    text = without_comments(f.read())
                for m in CALL.finditer(text):
                    args = arguments(text, m.end() - 1)
                    if "wxFD_SAVE" in args or "OpenDialogWildcard" in args:
                        continue
                    line = text.count("\n", 0, m.start()) + 1
                    found.append("%s:%d" % (os.path.relpath(path, root), line))
    return sorted(found)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = faults(sys.argv[1])
    for f in found:
        print("%s: a file open dialog without OpenDialogWildcard" % f)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
