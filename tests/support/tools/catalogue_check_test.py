#!/usr/bin/python3
"""The catalogue check: the lookups of variables and tables it follows to their
literals on a small made-up tree, where it fails for a looked-up literal
without an entry; and on the real tree, with a copy of the joined catalogue
from which the entries of texts looked up through tables and variables are
removed, where it fails naming each of them.

Usage: catalogue_check_test.py [SOURCE_DIR JOINED_PO WORK_DIR]
(without them only the made-up tree is checked)
"""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue_check  # noqa: E402
import catalogue_lookups  # noqa: E402

REAL = sys.argv[1:4] if len(sys.argv) >= 4 else None
del sys.argv[1:4]

# Literals reached only through a table, a record's field, a parameter, a
# range-for, a function's return and a conditional; none is marked.
NAMES_CPP = r'''#include <wx/intl.h>

namespace {
const char* const kPages[] = {"alpha page", "beta page"};
struct Row {
    int code;
    const char* title;
};
const Row kRows[] = {{1, "Uart Thing"}, {2, "Tcp Thing"}};
const char* Unit(bool seconds) { return seconds ? "seconds" : "minutes"; }
void Show(const wxString&) {}
} // namespace

wxString PageName(int i) { return wxGetTranslation(kPages[i]); }

wxString Title(int code)
{
    for (const Row& r : kRows)
        if (r.code == code)
            return wxGetTranslation(r.title);
    return wxString();
}

void Log(const char* text) { Show(wxGetTranslation(text)); }

void Run(bool on)
{
    Log("Exit Mode..");
    const char* state = on ? "on line" : "off line";
    Show(_(state));
    Show(wxGetTranslation(Unit(on)));
}

// A text read at run time: counted, not followed.
wxString Stored(const wxString& read) { return wxGetTranslation(read); }
'''

LOOKED_UP = {"alpha page", "beta page", "Uart Thing", "Tcp Thing", "Exit Mode..", "on line", "off line",
             "seconds", "minutes"}

# Texts the real sources look up through a table or a variable, by folder.
REAL_TEXTS = {
    "config": ["MCU", "retentiverange", "inputfillter", "tagedit", "dlog", "ethNethwPort", "Uart Modbus Slave",
               "Uart Modbus Master", "Modbus Tcp Slave"],
    "editor": ["Exit OnLine Mode.."],
    "ladder": ["Could not open %s.", "Could not save %s."],
    "tools": ["Inputs", "Outputs"],
}


def po_entry(text, translation):
    return 'msgid "%s"\nmsgstr "%s"\n\n' % (catalogue_check.po_text(text), catalogue_check.po_text(translation))


def without_entries(po, texts):
    """The catalogue's text without the entries of `texts` (their msgid on one line)."""
    drop = {'msgid "%s"' % catalogue_check.po_text(t) for t in texts}
    blocks = po.split("\n\n")
    kept = [b for b in blocks if not any(line in drop for line in b.splitlines())]
    removed = len(blocks) - len(kept)
    return "\n\n".join(kept), removed


def run_check(source, joined, work, folder):
    lines = []
    result = catalogue_check.check(source, joined, work, folder, report=lines.append)
    return result, lines


class MadeUpTree(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        os.makedirs(os.path.join(self.root, "lib", "locale"))
        with open(os.path.join(self.root, "lib", "Names.cpp"), "w", encoding="utf-8") as f:
            f.write(NAMES_CPP)
        with open(os.path.join(self.root, "lib", "locale", "zh_CN.po"), "w", encoding="utf-8") as f:
            f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')

    def tearDown(self):
        self.tmp.cleanup()

    def joined(self, texts):
        path = os.path.join(self.root, "joined.po")
        with open(path, "w", encoding="utf-8") as f:
            f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
            for text in sorted(texts):
                f.write(po_entry(text, "中文 " + text))
        return path

    def test_lookups_are_followed_to_their_literals(self):
        project = catalogue_lookups.Project(self.root, ["lib"])
        found = catalogue_lookups.lookups(project, "lib")
        texts = set()
        unfollowed = []
        for rel, line, argument, values in found:
            texts.update(values.values())
            if not values:
                unfollowed.append(argument)
        self.assertEqual(texts, LOOKED_UP)
        self.assertEqual(len(unfollowed), 1, unfollowed)

    def test_the_check_passes_with_every_entry_and_fails_without_one(self):
        work = os.path.join(self.root, "work")
        result, lines = run_check(self.root, self.joined(LOOKED_UP), work, "lib")
        self.assertEqual(result, 0, lines)
        for missing in sorted(LOOKED_UP):
            with self.subTest(missing=missing):
                result, lines = run_check(self.root, self.joined(LOOKED_UP - {missing}), work, "lib")
                self.assertEqual(result, 1, lines)
                named = [line for line in lines if line.startswith("no Chinese text: ")]
                self.assertEqual(len(named), 1, lines)
                self.assertTrue(named[0].startswith("no Chinese text: %s (looked up at lib/Names.cpp:" % missing),
                                named[0])


@unittest.skipUnless(REAL, "the real tree's check needs SOURCE_DIR JOINED_PO WORK_DIR")
class RealTree(unittest.TestCase):
    def test_each_removed_entry_is_named(self):
        source, joined, work = REAL
        with open(joined, encoding="utf-8") as f:
            po = f.read()
        os.makedirs(work, exist_ok=True)
        for folder, texts in sorted(REAL_TEXTS.items()):
            with self.subTest(folder=folder):
                copy = os.path.join(work, folder + ".removed.po")
                text, removed = without_entries(po, texts)
                self.assertEqual(removed, len(texts), "each text has one entry in the joined catalogue")
                with open(copy, "w", encoding="utf-8") as f:
                    f.write(text)
                result, lines = run_check(source, copy, os.path.join(work, folder), folder)
                self.assertEqual(result, 1, lines)
                named = sorted(line[len("no Chinese text: "):].split(" (looked up at ")[0]
                               for line in lines if line.startswith("no Chinese text: "))
                # Those and nothing else: with the whole catalogue the folder passes
                # (catalogue_zh_CN_<folder>).
                self.assertEqual(named, sorted(catalogue_check.po_text(t) for t in texts), lines)


if __name__ == "__main__":
    unittest.main()
