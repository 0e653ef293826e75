#!/usr/bin/python3
"""The document check on small documents over a made-up tree."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_paths_check as check  # noqa: E402


class DocPathsCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.tmp.name, "src")
        self.build = os.path.join(self.tmp.name, "build")
        for rel in ["src/scripts/start.sh", "src/app/InstallPoints.h", "src/docs/GUIDE.md",
                    "build/bin/ctrlsim", "build/share/kavelstudio/Module/a.mod"]:
            path = os.path.join(self.tmp.name, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").close()

    def tearDown(self):
        self.tmp.cleanup()

    def faults(self, text):
        return check.check_text(text, self.src, self.src, self.build)

    def test_named_paths_that_exist_pass(self):
        text = ("Run `bash scripts/start.sh`; see `app/`, `<folder>/InstallPoints.h`,\n"
                "`share/kavelstudio/Module` and [the guide](docs/GUIDE.md).\n\n"
                "    build/test/bin/ctrlsim tcp 5020   # the simulator\n"
                "    cmake --build build/test --target ctrlsim\n"
                "Settings in `KavelStudio/Run.dat`, option `--path=<folder>`, `https://x.org/a`.\n")
        self.assertEqual(self.faults(text), [])

    def test_each_kind_of_missing_name_is_reported(self):
        cases = [
            ("`scripts/stop.sh`", "scripts/stop.sh does not exist"),
            ("`<folder>/Missing.h`", "<folder>/Missing.h does not exist"),
            ("`share/kavelstudio/help/`", "share/kavelstudio/help/ does not exist"),
            ("    build/release/bin/KavelStudio -f", "build/release/bin/KavelStudio does not exist"),
            ("    cmake --build b --target ctrlsim nosuch_bench", "build target nosuch_bench: no program bin/nosuch_bench"),
            ("```\nbash scripts/gone.sh\n```", "scripts/gone.sh does not exist"),
            ("[developers](docs/DEVELOPING.md)", "link docs/DEVELOPING.md leads nowhere"),
        ]
        for text, fault in cases:
            with self.subTest(text=text):
                self.assertEqual(self.faults(text), [fault])

    def test_a_path_named_as_missing_must_stay_missing(self):
        text = "Help says that `share/kavelstudio/help/index.html` is not installed."
        self.assertEqual(self.faults(text), [])
        path = os.path.join(self.build, "share/kavelstudio/help/index.html")
        os.makedirs(os.path.dirname(path))
        open(path, "w").close()
        self.assertEqual(self.faults(text),
                         ["share/kavelstudio/help/index.html exists, but the document says it does not"])


class LayoutTable(unittest.TestCase):
    """The layout table against a made-up tree: every folder to three levels, once."""

    TREE = ["app/InstallPoints.h", "docs/GUIDE.md", "ladder/model/rungs/Rung.h",
            "ladder/model/rungs/deep/Cell.h",          # a fourth level counts with its parent
            "tests/ladder/Rung_test.cpp", "build/test/bin/ctrlsim", "build-rel/x.o",
            ".ci/run", "support/__pycache__/draw.pyc"]
    ROWS = ["app", "docs", "ladder", "ladder/model", "ladder/model/rungs"]

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.src = self.tmp.name
        for rel in self.TREE:
            path = os.path.join(self.src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").close()
        os.makedirs(os.path.join(self.src, "editor/empty"))  # no file below: not a folder of the tree

    def tearDown(self):
        self.tmp.cleanup()

    def document(self, rows, heading="## Layout"):
        table = "".join("| `%s/` | what it holds |\n" % row for row in rows)
        return ("# Developing\n\n## Folders\n\n| `gone/` | a table under another heading |\n\n"
                "%s\n\n| folder | what it holds |\n|---|---|\n%s\n## Tests\n\n"
                "| `tests/` | after the next heading |\n" % (heading, table))

    def faults(self, text):
        return check.check_layout(text, self.src)

    def test_a_table_of_every_folder_passes(self):
        self.assertEqual(self.faults(self.document(self.ROWS)), [])

    def test_each_mismatch_is_reported(self):
        cases = [
            (["app", "docs", "ladder", "ladder/model"], ["ladder/model/rungs/ is missing from the layout table"]),
            (self.ROWS + ["ladder/model/elements"],
             ["the layout table names ladder/model/elements/, which is not a folder of the tree"]),
            (self.ROWS + ["ladder/model/rungs/deep", "tests", "editor/empty", "app/InstallPoints.h"],
             ["the layout table names app/InstallPoints.h/, which is not a folder of the tree",
              "the layout table names editor/empty/, which is not a folder of the tree",
              "the layout table names ladder/model/rungs/deep/, which is not a folder of the tree",
              "the layout table names tests/, which is not a folder of the tree"]),
            (self.ROWS + ["docs"], ["the layout table names docs/ twice"]),
        ]
        for rows, faults in cases:
            with self.subTest(rows=rows):
                self.assertEqual(self.faults(self.document(rows)), faults)

    def test_a_document_without_the_heading_fails(self):
        self.assertEqual(self.faults(self.document(self.ROWS, heading="## Folders of the tree")),
                         ['no "## Layout" heading with the table of folders'])

    def test_the_command_checks_the_layout_of_the_document_it_is_given(self):
        with open(os.path.join(self.src, "docs/GUIDE.md"), "w", encoding="utf-8") as f:
            f.write(self.document(self.ROWS[:-1]))
        with contextlib.redirect_stdout(io.StringIO()) as out:
            self.assertEqual(check.main(["check", self.src, self.src, "docs/GUIDE.md"]), 0)
            self.assertEqual(check.main(["check", "--layout", "docs/GUIDE.md", self.src, self.src,
                                         "docs/GUIDE.md"]), 1)
        self.assertEqual(out.getvalue(), "docs/GUIDE.md: ladder/model/rungs/ is missing from the layout table\n")


if __name__ == "__main__":
    unittest.main()
