#!/usr/bin/env python3
"""Every text a folder's sources pass through the translation lookup has an entry
in the joined catalogue that is translated and not fuzzy, and every folder
catalogue passes msgfmt --check.

Usage: catalogue_check.py SOURCE_DIR JOINED_PO WORK_DIR FOLDER

The texts are those xgettext finds in the folder's .cpp and .h files under the
keywords _, wxTRANSLATE, wxGetTranslation and wxPLURAL, and the folders' own
lookup helpers Tr and U (a file's function that passes its literal to
wxGetTranslation), and the texts a lookup of a variable, a table or a function
can give, followed back to their literals (catalogue_lookups.py); a missing one
of those is reported with the lookup it reaches.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue_lookups  # noqa: E402

KEYWORDS = ["-k_", "-kwxTRANSLATE", "-kwxGetTranslation", "-kwxPLURAL:1,2", "-kTr", "-kU"]


def run(args):
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("%s failed (%d):\n%s%s" % (args[0], done.returncode, done.stdout, done.stderr))
    return done.stdout


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def entries(po_text):
    """The msgids of a catalogue, one text each (continuation lines joined)."""
    ids, current, inside = [], None, False
    for line in po_text.splitlines():
        if line.startswith("msgid "):
            current, inside = line[6:].strip()[1:-1], True
        elif line.startswith('"') and inside:
            current += line.strip()[1:-1]
        else:
            if inside and current is not None:
                ids.append(current)
            inside = False
            current = None
    if inside and current is not None:
        ids.append(current)
    return [i for i in ids if i]


def po_text(text):
    """A text as a PO file writes it between quotes."""
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\r":
            out.append("\\r")
        elif ord(ch) < 32:
            out.append("\\%03o" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def program_folders(source):
    """The top folders that have a catalogue of their own."""
    return sorted(d for d in os.listdir(source) if os.path.isdir(os.path.join(source, d, "locale")))


def looked_up(source, folder):
    """The texts the folder's lookups of variables can give: {PO text: [where, ...]}, and
    how many such lookups there are and how many of them were followed."""
    project = catalogue_lookups.Project(source, program_folders(source))
    texts = {}
    found = catalogue_lookups.lookups(project, folder)
    followed = 0
    for rel, line, argument, values in found:
        followed += bool(values)
        for text in values.values():
            if text:
                texts.setdefault(po_text(text), []).append("%s:%d (%s)" % (rel, line, argument))
    return texts, len(found), followed


def check(source, joined, work, folder, report=print):
    """Checks one folder against the joined catalogue; `report` gets each line.
    Answers 1 when a text has no Chinese text, one is fuzzy or a catalogue does
    not pass msgfmt --check, else 0."""
    if not os.path.isfile(joined):
        sys.exit("the joined catalogue %s is not built (target kavel_locale)" % joined)
    os.makedirs(work, exist_ok=True)

    sources = []
    for top, dirs, files in os.walk(os.path.join(source, folder)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                sources.append(os.path.relpath(os.path.join(top, name), source))
    listing = os.path.join(work, folder + ".files")
    with open(listing, "w", encoding="utf-8") as f:
        f.write("\n".join(sources) + "\n")

    pot = os.path.join(work, folder + ".pot")
    marked = os.path.join(work, folder + ".marked.pot")
    if os.path.exists(marked):
        os.remove(marked)
    run(["xgettext", "--from-code=UTF-8", "-C", "--no-wrap", *KEYWORDS, "-D", source,
         "-f", listing, "-o", marked])
    known = set(entries(read(marked))) if os.path.exists(marked) else set()
    through, lookups, followed = looked_up(source, folder)
    extra = os.path.join(work, folder + ".lookups.pot")
    with open(extra, "w", encoding="utf-8") as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        for text, where in sorted(through.items()):
            if text not in known:
                f.write('#: %s\nmsgid "%s"\nmsgstr ""\n\n' % (where[0].split(" ")[0], text))
    if os.path.exists(marked):
        run(["msgcat", "--no-wrap", "--use-first", "-o", pot, marked, extra])
    elif through:
        run(["msgcat", "--no-wrap", "-o", pot, extra])
    else:
        report("%s passes no text through the lookup" % folder)
        return 0

    merged = os.path.join(work, folder + ".merged.po")
    run(["msgmerge", "--quiet", "--no-fuzzy-matching", "--no-wrap", "-o", merged, joined, pot])
    missing = entries(run(["msgattrib", "--untranslated", "--no-obsolete", "--no-wrap", merged]))
    fuzzy = entries(run(["msgattrib", "--only-fuzzy", "--no-obsolete", "--no-wrap", merged]))
    total = len(entries(read(pot)))

    failed = False
    for text in missing:
        where = through.get(text)
        report("no Chinese text: %s%s" % (text, " (looked up at %s)" % ", ".join(where) if where else ""))
    for text in fuzzy:
        report("fuzzy Chinese text: %s" % text)
    failed = bool(missing or fuzzy)

    own = os.path.join(source, folder, "locale", "zh_CN.po")
    for po in [own, joined]:
        if os.path.exists(po):
            done = subprocess.run(["msgfmt", "--check", "-o", os.devnull, po], capture_output=True, text=True)
            if done.returncode != 0:
                report("msgfmt --check %s:\n%s" % (po, done.stderr))
                failed = True

    report("%s: %d texts, %d without a Chinese text, %d fuzzy; %d lookups of variables, %d followed to their texts"
           % (folder, total, len(missing), len(fuzzy), lookups, followed))
    return 1 if failed else 0


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    return check(*sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
