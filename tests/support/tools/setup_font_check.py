#!/usr/bin/python3
"""The start command's packages (scripts/deps.sh without "test") hold a font with
the Chinese characters of the interface texts: a package the list names whose
installed font files fontconfig reads as covering Simplified Chinese.

Usage: setup_font_check.py SOURCE_DIR
"""
import os
import subprocess
import sys


def start_packages(root):
    env = dict(os.environ, KAVEL_DEPS_LIST="1")
    done = subprocess.run(["bash", os.path.join(root, "scripts", "deps.sh")], env=env, capture_output=True,
                          text=True, check=True)
    return [line.strip() for line in done.stdout.splitlines() if line.strip()]


def chinese_fonts(package):
    """The font files of an installed package that cover zh-cn."""
    done = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
    fonts = []
    for path in done.stdout.splitlines():
        if not path.endswith((".ttf", ".ttc", ".otf")) or not os.path.isfile(path):
            continue
        langs = subprocess.run(["fc-query", "--format", "%{lang}\n", path], capture_output=True, text=True).stdout
        if any("zh-cn" in line.split("|") for line in langs.splitlines()):
            fonts.append(path)
    return fonts


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    packages = start_packages(sys.argv[1])
    found = [(p, f) for p in packages for f in chinese_fonts(p)]
    if not found:
        print("no package of the start command's list installs a font covering Simplified Chinese: %s"
              % " ".join(packages))
        return 1
    for package, font in found:
        print("%s: %s" % (package, font))
    return 0


if __name__ == "__main__":
    sys.exit(main())
