#!/usr/bin/python3
"""Checks that the paths, scripts and build targets the documents name exist.

Usage: doc_paths_check.py [--layout DOCUMENT] SOURCE_DIR BUILD_DIR DOCUMENT...

Looked at: the text in backticks and every word of the indented or fenced code
blocks. A word counts as a path when its first component is an entry of the
source tree's top level, "share" (the build's share/ folder) or "build/<any>/bin"
(the build's bin/ folder); other words (settings files below the user's data
folder, options, example values) are not paths of this tree. "<name>" and "*"
match any part of a name. Words after "--target" are build targets, which must
be programs in the build's bin/ folder. Relative links of the Markdown documents
must lead to a file.

Some paths the documents name as missing on purpose; those must be absent, so
that the document is looked at again when they appear.

With --layout, the table under that document's "## Layout" heading must name
every folder of the source tree to three levels, each once, and nothing else: its
rows start with the folder in backticks and a closing "/" (`app/gui/frame/`). The
tree's folders are those with a file somewhere below them, leaving out the tests
and build folders of the top level and names that start with "." or are
"__pycache__".
"""
import glob
import os
import re
import sys

# Paths a document says the programs do not have.
DOCUMENTED_ABSENT = {"share/kavelstudio/help/index.html"}

CODE_SPAN = re.compile(r"`([^`\n]+)`")
LINK = re.compile(r"\]\(([^)\s]+)\)")
PATH_WORD = re.compile(r"^[A-Za-z0-9_.<>*/+-]+$")

LAYOUT_HEADING = "## Layout"
LAYOUT_ROW = re.compile(r"^\|\s*`([^`/][^`]*?)/`\s*\|")
# Top-level folders that are not source: the tests and the build folders.
LEFT_OUT_TOP = re.compile(r"^(tests|build|build-.*)$")


def words_of(text):
    """(word, is_after_target) pairs of a document's code spans and code blocks."""
    found = []
    in_fence = False
    for line in text.splitlines():
        if line.lstrip().startswith("```"):
            in_fence = not in_fence
            continue
        if in_fence or line.startswith("    ") and not line.lstrip().startswith(("-", "|")):
            pieces = [line]
        else:
            pieces = CODE_SPAN.findall(line)
        for piece in pieces:
            piece = piece.split(" #")[0]
            after_target = False
            for word in piece.split():
                word = word.strip("'\",;:()")
                if word == "--target":
                    after_target = True
                    continue
                if word.startswith("-"):
                    after_target = False
                    continue
                found.append((word, after_target))
    return found


def pattern_of(word):
    return re.sub(r"<[^>]*>", "*", word)


def exists(root, rel):
    rel = rel.rstrip("/")
    pattern = pattern_of(rel)
    if pattern != rel or "*" in rel:
        return bool(glob.glob(os.path.join(root, pattern), recursive=True))
    return os.path.lexists(os.path.join(root, rel))


def check_text(text, doc_dir, source_dir, build_dir):
    """The faults of one document, as lines."""
    faults = []
    top = set(os.listdir(source_dir))
    for word, after_target in words_of(text):
        if after_target:
            if PATH_WORD.match(word) and not os.path.exists(os.path.join(build_dir, "bin", word)):
                faults.append("build target %s: no program bin/%s" % (word, word))
            continue
        if not PATH_WORD.match(word) or "/" not in word and word not in top or "://" in word:
            continue
        parts = word.split("/")
        if parts[0] == "share":
            rel = "/".join(parts[1:])
            root = os.path.join(build_dir, "share")
        elif parts[0] == "build" and len(parts) > 3 and parts[2] == "bin":
            rel = "/".join(parts[3:])
            root = os.path.join(build_dir, "bin")
        elif parts[0] in top and parts[0] != "build" or parts[0].startswith("<"):
            rel = word
            root = source_dir
        else:
            continue
        if word in DOCUMENTED_ABSENT:
            if exists(root, rel):
                faults.append("%s exists, but the document says it does not" % word)
        elif not exists(root, rel):
            faults.append("%s does not exist" % word)
    for target in LINK.findall(text):
        if "://" in target or target.startswith("#"):
            continue
        if not os.path.exists(os.path.join(doc_dir, target.split("#")[0])):
            faults.append("link %s leads nowhere" % target)
    return faults


def tree_folders(source_dir, depth=3):
    """The folders of the source tree to `depth` levels that hold a file below them."""
    found = set()
    for dirpath, dirnames, filenames in os.walk(source_dir):
        rel = os.path.relpath(dirpath, source_dir)
        parts = [] if rel == "." else rel.split(os.sep)
        dirnames[:] = [d for d in dirnames if not d.startswith(".") and d != "__pycache__"]
        if not parts:
            dirnames[:] = [d for d in dirnames if not LEFT_OUT_TOP.match(d)]
        if parts and filenames:
            for level in range(1, min(len(parts), depth) + 1):
                found.add("/".join(parts[:level]))
    return found


def layout_rows(text):
    """The folders the rows of the table under the layout heading name, in order;
    None when the document has no such heading."""
    rows = None
    for line in text.splitlines():
        if line.startswith("## "):
            if rows is not None:
                break
            if line.strip() == LAYOUT_HEADING:
                rows = []
            continue
        if rows is not None:
            m = LAYOUT_ROW.match(line)
            if m:
                rows.append(m.group(1))
    return rows


def check_layout(text, source_dir):
    """The faults of the layout table against the source tree, as lines."""
    rows = layout_rows(text)
    if rows is None:
        return ['no "%s" heading with the table of folders' % LAYOUT_HEADING]
    faults = []
    named = set()
    for row in rows:
        if row in named:
            faults.append("the layout table names %s/ twice" % row)
        named.add(row)
    folders = tree_folders(source_dir)
    faults += ["%s/ is missing from the layout table" % d for d in sorted(folders - named)]
    faults += ["the layout table names %s/, which is not a folder of the tree" % d
               for d in sorted(named - folders)]
    return faults


def main(argv):
    args = argv[1:]
    layout_doc = None
    if args[:1] == ["--layout"] and len(args) > 1:
        layout_doc, args = args[1], args[2:]
    if len(args) < 3 or layout_doc is not None and layout_doc not in args[2:]:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    source_dir, build_dir = args[0], args[1]
    faults = []
    for doc in args[2:]:
        path = os.path.join(source_dir, doc)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        doc_faults = check_text(text, os.path.dirname(path), source_dir, build_dir)
        if doc == layout_doc:
            doc_faults += check_layout(text, source_dir)
        faults += ["%s: %s" % (doc, fault) for fault in doc_faults]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
