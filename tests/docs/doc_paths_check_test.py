#!/usr/bin/python3
"""The document check on small documents over a made-up tree."""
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


if __name__ == "__main__":
    unittest.main()
