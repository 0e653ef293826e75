#!/usr/bin/python3
"""The include cycle check on small made-up trees."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_cycles_check as check  # noqa: E402


class IncludeCyclesCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def tree(self, files):
        for path, includes in files.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write("".join(f'#include "{name}"\n' for name in includes))

    def faults(self):
        return check.report(self.root, ["lib", "other"])

    def test_folders_in_one_direction_pass(self):
        self.tree({
            "lib/model/rungs/Rung.h": ["lib/model/base/Cell.h", "Rung_p.h"],
            "lib/model/rungs/Rung_p.h": [],
            "lib/model/base/Cell.h": ["<vector>", "lib/Base.h"],
            "lib/Base.h": [],
            "lib/gui/Frame.cpp": ["lib/gui/views/View.h", "lib/model/rungs/Rung.h"],
            "lib/gui/views/View.h": ["lib/model/base/Cell.h"],
            # Layering across top folders is not this check's concern.
            "other/A.h": ["lib/gui/Frame.cpp"],
            "lib/Uses.h": ["other/A.h"],
        })
        self.assertEqual(self.faults(), [])

    def test_cycles_are_reported_with_their_includes(self):
        # name: (files, how many includes make the cycle)
        cases = {
            "two folders": ({
                "lib/a/A.h": ["lib/b/B.h"],
                "lib/b/B.h": ["lib/a/A.h"],
            }, 2),
            "round three folders": ({
                "lib/a/A.h": ["lib/b/B.h"],
                "lib/b/B.h": ["lib/c/C.h"],
                "lib/c/C.h": ["lib/a/A.h"],
            }, 3),
            "a parent and its child": ({
                "lib/gui/Frame.h": ["lib/gui/views/View.h"],
                "lib/gui/views/View.h": [],
                "lib/gui/views/View.cpp": ["lib/gui/Frame.h", "View.h"],
            }, 2),
            "a deeper folder counts with its third-level ancestor": ({
                "lib/code/gen/tmpl/T.h": ["lib/code/Gen.h"],
                "lib/code/Gen.h": ["lib/code/gen/G.h"],
                "lib/code/gen/G.h": [],
            }, 2),
            "relative include": ({
                "lib/a/A.h": ["../b/B.h"],
                "lib/b/B.h": ["lib/a/A.h"],
            }, 2),
        }
        for name, (files, includes) in cases.items():
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                self.tree(files)
                lines = self.faults()
                self.assertTrue(lines and lines[0].startswith("include cycle between "), lines)
                self.assertEqual(len(lines), 1 + includes, lines)

    def test_the_message_names_both_sides(self):
        self.tree({"lib/a/A.h": ["lib/b/B.h"], "lib/b/B.cpp": ["lib/a/A.h"], "lib/b/B.h": []})
        self.assertEqual(self.faults(), [
            "include cycle between lib/a, lib/b:",
            "  lib/a/A.h includes lib/b/B.h",
            "  lib/b/B.cpp includes lib/a/A.h",
        ])


if __name__ == "__main__":
    unittest.main()
