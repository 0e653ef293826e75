#!/usr/bin/python3
"""The open dialog check on small made-up trees."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import open_dialogs_check as check  # noqa: E402


class OpenDialogsCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def test_open_forms_and_save_dialogs_pass(self):
        self.write("app/gui/A.cpp",
                   'wxString a = OpenFileSelector(m, d, n, "devx", f, wxFD_OPEN, p);\n'
                   'wxFileDialog dlg(p, m, d, n, OpenDialogWildcard(w),\n    wxFD_OPEN);\n'
                   'wxString b = wxFileSelector(m, d, n, "c", "*.c", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);\n'
                   'wxFileDialog save(p, m, d, n, "*.txt", wxFD_SAVE);\n'
                   '// wxFileSelector(m, d, n, e, "*.txt", wxFD_OPEN) in a comment\n')
        self.write("support/gui/OpenFileDialogs.cpp",
                   'return wxFileSelector(m, f, n, e, OpenDialogWildcard(filter), flags, p);\n')
        self.assertEqual(check.faults(self.root), [])

    def test_plain_open_dialogs_are_named_with_their_lines(self):
        self.write("sdlog/gui/B.cpp",
                   'int x;\nwxString a = wxFileSelector(m, d, n, e, "*.txt", wxFD_OPEN, p);\n'
                   'wxFileDialog dlg(p, m, d, n, "*.*");\n'
                   'auto* f = new wxFileDialog(p, m, d, n, Filter(), wxFD_OPEN | wxFD_MULTIPLE);\n')
        # Outside the program's folders a dialog is not looked at.
        self.write("tests/sdlog/B_test.cpp", 'wxFileSelector(m, d, n, e, "*.txt", wxFD_OPEN, p);\n')
        self.assertEqual(check.faults(self.root), ["sdlog/gui/B.cpp:2", "sdlog/gui/B.cpp:3", "sdlog/gui/B.cpp:4"])


if __name__ == "__main__":
    unittest.main()
