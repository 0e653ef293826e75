#!/usr/bin/python3
"""The layout walk coverage check on small made-up trees."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout_walk_coverage as check  # noqa: E402


class LayoutWalkCoverage(unittest.TestCase):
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

    def sources(self):
        self.write("app/gui/Dlg.cpp", "IMPLEMENT_DYNAMIC_CLASS(dlg_one, wxDialog);\n"
                                      "wxIMPLEMENT_DYNAMIC_CLASS(PanelTwo, wxPanel);\n")
        self.write("config/gui/Broker.cpp", "IMPLEMENT_ABSTRACT_CLASS(BrokerBase, wxDialog);\n"
                                            "IMPLEMENT_DYNAMIC_CLASS(broker_std, BrokerBase);\n")
        self.write("sdlog/gui/Frame.cpp", "IMPLEMENT_CLASS(sdframe, wxFrame);\n")
        self.write("support/version/Info.cpp", "IMPLEMENT_DYNAMIC_CLASS(VersionInfo, wxObject);\n")

    def test_windows_walked_skipped_or_bases_pass(self):
        self.sources()
        self.write("tests/app/gui/layout/AppWalk_test.cpp",
                   '{"dlg_one", [](wxFrame* o) { return new dlg_one(o); }},\n'
                   '{ "broker_std", Make },\n')
        # Another developer's walk in another test folder counts too.
        self.write("tests/sdlog/gui/layout/SdWalk_test.cpp",
                   '{"sdframe", Make},\n{"PanelTwo", "made only by the SD frame"},\n')
        self.assertEqual(check.missing(self.root), [])

    def test_unwalked_windows_are_named_and_other_classes_are_not(self):
        self.sources()
        self.write("tests/app/gui/layout/AppWalk_test.cpp", '{"broker_std", Make},\n')
        # A name outside a layout walk's folder does not count.
        self.write("tests/app/gui/Other_test.cpp", '{"dlg_one", Make},\n')
        # A name that only appears as text is no entry.
        self.write("tests/sdlog/gui/layout/SdWalk_test.cpp", '// "sdframe" is shown elsewhere\n')
        self.assertEqual(check.missing(self.root), ["PanelTwo", "dlg_one", "sdframe"])

    def test_a_base_alone_is_not_covered(self):
        self.sources()
        self.write("tests/app/gui/layout/AppWalk_test.cpp",
                   '{"dlg_one", M},\n{"PanelTwo", M},\n{"sdframe", M},\n{"BrokerBase", M},\n')
        self.assertEqual(check.missing(self.root), ["broker_std"])


if __name__ == "__main__":
    unittest.main()
