#!/usr/bin/python3
"""Checks that the paths, scripts and build targets the documents name exist.

Usage: doc_paths_check.py SOURCE_DIR BUILD_DIR DOCUMENT...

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


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    source_dir, build_dir = argv[1], argv[2]
    faults = []
    for doc in argv[3:]:
        path = os.path.join(source_dir, doc)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        faults += ["%s: %s" % (doc, fault)
                   for fault in check_text(text, os.path.dirname(path), source_dir, build_dir)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
