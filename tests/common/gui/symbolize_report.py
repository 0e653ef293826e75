#!/usr/bin/env python3
"""Names the functions, files and lines of the frames in a sanitizer report.

The GUI test programs report stack frames as "#3 0x7f12... (/path/module+0x1a2b)"
(they do not symbolize at run time: matching the system libraries' leaks to
their suppressions would load the debug information of every program at each
exit). This filter copies its input and adds, with addr2line, what each such
frame is: "#3 0x7f12... in Function() /path/file.cpp:12 (/path/module+0x1a2b)".
"""
import os
import re
import subprocess
import sys

FRAME = re.compile(r"^(\s*#\d+ 0x[0-9a-f]+) +\((.+)\+0x([0-9a-f]+)\)\s*$")


def describe(module, offsets):
    """Answers {offset: "in function file:line"} for the offsets of one module."""
    if not os.path.isfile(module) or not offsets:
        return {}
    try:
        out = subprocess.run(["addr2line", "-a", "-C", "-f", "-i", "-e", module] +
                             ["0x" + o for o in offsets],
                             capture_output=True, text=True, timeout=300).stdout
    except (OSError, subprocess.SubprocessError):
        return {}
    groups = {}
    current = None
    for line in out.splitlines():
        if line.startswith("0x"):
            current = line[2:].lstrip("0") or "0"
            groups[current] = []
        elif current is not None:
            groups[current].append(re.sub(r" \(discriminator \d+\)$", "", line))
    result = {}
    for offset in offsets:
        text = groups.get(offset.lstrip("0") or "0", [])
        # addr2line gives "function" and "file:line" in turn, innermost first,
        # then the functions it was inlined into.
        pairs = [" ".join(text[i:i + 2]) for i in range(0, len(text), 2)]
        if pairs and not all(p.startswith("?? ") for p in pairs):
            result[offset] = "in " + " inlined in ".join(pairs)
    return result


def main():
    lines = sys.stdin.read().splitlines()
    wanted = {}
    for line in lines:
        m = FRAME.match(line)
        if m:
            wanted.setdefault(m.group(2), set()).add(m.group(3))
    known = {module: describe(module, sorted(offsets)) for module, offsets in wanted.items()}
    for line in lines:
        m = FRAME.match(line)
        name = m and known[m.group(2)].get(m.group(3))
        if name:
            line = f"{m.group(1)} {name} ({m.group(2)}+0x{m.group(3)})"
        print(line)


if __name__ == "__main__":
    main()
