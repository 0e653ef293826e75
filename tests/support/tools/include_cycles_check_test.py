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
        """Each file is its includes, or its text."""
        for path, content in files.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(content if isinstance(content, str) else "".join(f'#include "{name}"\n' for name in content))

    def faults(self, tops=("lib", "other")):
        return check.report(self.root, list(tops))

    def fresh(self):
        self.tearDown()
        self.setUp()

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
            "a fourth-level folder and its parent": ({
                "lib/chn/gui/Page.cpp": ["lib/chn/gui/fields/Choice.h"],
                "lib/chn/gui/Dialog.h": [],
                "lib/chn/gui/fields/Choice.h": [],
                "lib/chn/gui/fields/Choice.cpp": ["Choice.h", "lib/chn/gui/Dialog.h"],
            }, 2),
            "two fifth-level folders": ({
                "lib/a/b/c/d/D.h": ["lib/a/b/c/e/E.h"],
                "lib/a/b/c/e/E.h": ["lib/a/b/c/d/D.h"],
            }, 2),
            "relative include": ({
                "lib/a/A.h": ["../b/B.h"],
                "lib/b/B.h": ["lib/a/A.h"],
            }, 2),
        }
        for name, (files, includes) in cases.items():
            with self.subTest(name):
                self.fresh()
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

    def test_a_header_depends_on_the_folders_of_its_definitions(self):
        # lib/a only includes its own header, whose functions lib/b defines.
        cases = {
            "free function": (
                "void Make(int count, const char* name = nullptr);\n",
                "void Make(int n, const char* name)\n{\n}\n",
                "Make"),
            "member": (
                "class CWidget\n{\npublic:\n    void Draw(int x) const;\n};\n",
                "void CWidget::Draw(int x) const\n{\n}\n",
                "CWidget::Draw"),
            "constructor": (
                "struct Widget {\n    explicit Widget(int x);\n};\n",
                "Widget::Widget(int x)\n    : x_(x)\n{\n}\n",
                "Widget::Widget"),
            "free function in a namespace": (
                "namespace tools {\nint Count();\n}\n",
                "int tools::Count()\n{\n    return 0;\n}\n",
                "tools::Count"),
        }
        for name, (header, body, function) in cases.items():
            with self.subTest(name):
                self.fresh()
                self.tree({
                    "lib/a/A.h": header,
                    "lib/a/User.cpp": ["A.h"],
                    "lib/b/B.cpp": '#include "lib/a/A.h"\n' + body,
                })
                self.assertEqual(self.faults(), [
                    "include cycle between lib/a, lib/b:",
                    f"  lib/a/User.cpp includes lib/a/A.h, whose {function} is defined in lib/b/B.cpp",
                    "  lib/b/B.cpp includes lib/a/A.h",
                ])

    def test_what_is_not_the_headers_definition(self):
        # The same folders as above, with a body that is not of the header's functions.
        cases = {
            "an overload of other parameters": (
                "void Fill(Items& items, int except);\n",
                '#include "lib/a/A.h"\nvoid Fill(Choice& choice, int except)\n{\n}\n'),
            "a file that does not include the header": (
                "void Fill(int except);\n",
                "void Fill(int except)\n{\n}\n"),
            "a call, not a definition": (
                "class CWidget\n{\npublic:\n    static int Count();\n};\n",
                '#include "lib/a/A.h"\nconst int count = CWidget::Count();\n'),
            "a member of a class the header only names": (
                "class CWidget;\nvoid Show(CWidget& widget);\n",
                '#include "lib/a/A.h"\nclass CWidget { void Show(CWidget& w); };\nvoid CWidget::Show(CWidget& w)\n{\n}\n'),
            "a declaration in a comment": (
                "/* Was:\nvoid Fill(int except);\n*/\n",
                '#include "lib/a/A.h"\nvoid Fill(int except)\n{\n}\n'),
        }
        for name, (header, body) in cases.items():
            with self.subTest(name):
                self.fresh()
                self.tree({"lib/a/A.h": header, "lib/a/User.cpp": ["A.h"], "lib/b/B.cpp": body})
                self.assertEqual(self.faults(), [])

    def test_literals_that_hold_comment_marks_hide_no_definitions(self):
        self.tree({
            "lib/a/A.h": "void Make();\n",
            "lib/a/User.cpp": ["A.h"],
            "lib/b/B.cpp": '#include "lib/a/A.h"\nconst char* open = "/*";\nvoid Make()\n{\n}\n'
                           'const char* close = "*/";\n',
        })
        self.assertIn("  lib/a/User.cpp includes lib/a/A.h, whose Make is defined in lib/b/B.cpp", self.faults())

    def test_installation_points_are_defined_from_above(self):
        # A lower folder's points are installed by a higher one, which includes the lower.
        for header, cycle in (("InstallPoints.h", False), ("Points.h", True)):
            with self.subTest(header):
                self.fresh()
                self.tree({
                    f"lib/{header}": "class IHook;\nIHook* InstallHook(IHook* hook);\n",
                    "lib/Core.cpp": [header],
                    "lib/gui/Hook.cpp": f'#include "lib/{header}"\nIHook* InstallHook(IHook* hook)\n{{\n    return hook;\n}}\n',
                })
                self.assertEqual(bool(self.faults()), cycle, self.faults())

    def test_the_drawing_of_the_model_elements_is_split_by_design(self):
        # The elements' Draw members are defined with the editor's drawing.
        element = "class CElement\n{\npublic:\n    void Draw(Dc& dc) const;\n};\n"
        for drawing, cycle in (("editor/gui/drawing", False), ("editor/gui/views", True)):
            with self.subTest(drawing):
                self.fresh()
                self.tree({
                    "ladder/model/rungs/Element.h": element,
                    "editor/editing/Editor.cpp": ["ladder/model/rungs/Element.h"],
                    "editor/editing/Editor.h": [],
                    f"{drawing}/ElementDraw.cpp": '#include "ladder/model/rungs/Element.h"\n'
                                                  '#include "editor/editing/Editor.h"\n'
                                                  "void CElement::Draw(Dc& dc) const\n{\n}\n",
                })
                self.assertEqual(bool(self.faults(["ladder", "editor"])), cycle, self.faults(["ladder", "editor"]))

    def test_second_level_folders_count_too(self):
        # No cycle among third-level folders: lib/gui, lib/dlg/gui, lib/gui/frame.
        self.tree({
            "lib/gui/App.cpp": ["lib/dlg/gui/Windows.h"],
            "lib/dlg/gui/Windows.h": [],
            "lib/dlg/gui/Windows.cpp": ["Windows.h", "lib/gui/frame/Frame.h"],
            "lib/gui/frame/Frame.h": [],
        })
        self.assertEqual(self.faults(), [
            "include cycle between lib/dlg, lib/gui:",
            "  lib/dlg/gui/Windows.cpp includes lib/gui/frame/Frame.h",
            "  lib/gui/App.cpp includes lib/dlg/gui/Windows.h",
        ])


if __name__ == "__main__":
    unittest.main()
