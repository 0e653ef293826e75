#!/usr/bin/python3
"""No two subfolders of a top folder include each other, directly or round a cycle.

A folder counts by its first three path components (ladder/model/rungs,
editor/gui/views); a file deeper down counts with that ancestor. An include is
resolved against the including file's folder first, then against the source
root. Includes across top folders are the libraries' layering and are left out.

Usage: include_cycles_check.py SOURCE_ROOT [TOP_FOLDER...]
Prints each cycle with the includes that make it and exits 1 when there is one.
"""
import collections
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
DEFAULT_TOPS = ("support", "ladder", "editor", "comm", "config", "sdlog", "app", "sdview", "tools")


def folder_unit(path):
    return "/".join(os.path.dirname(path).split("/")[:3])


def source_files(root, tops):
    files = []
    for top in tops:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    files.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(files)


def include_edges(root, files):
    """{from_folder: {to_folder: [(file, included), ...]}} within each top folder."""
    known = set(files)
    edges = collections.defaultdict(lambda: collections.defaultdict(list))
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
            target = beside if beside in known else name if name in known else None
            if target is None:
                continue
            a, b = folder_unit(path), folder_unit(target)
            if a != b and a.split("/")[0] == b.split("/")[0]:
                edges[a][b].append((path, target))
    return edges


def cycles(edges):
    """The strongly connected groups of more than one folder (Tarjan, iterative)."""
    nodes = sorted(set(edges) | {b for a in edges for b in edges[a]})
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    for start in nodes:
        if start in index:
            continue
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        work = [(start, iter(sorted(edges.get(start, {}))))]
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = len(index)
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return sorted(groups)


def report(root, tops):
    edges = include_edges(root, source_files(root, tops))
    lines = []
    for group in cycles(edges):
        lines.append("include cycle between " + ", ".join(group) + ":")
        for a in group:
            for b in group:
                for path, target in edges.get(a, {}).get(b, []):
                    lines.append(f"  {path} includes {target}")
    return lines


def main(argv):
    if len(argv) < 2:
        print("usage: include_cycles_check.py SOURCE_ROOT [TOP_FOLDER...]")
        return 2
    lines = report(argv[1], argv[2:] or DEFAULT_TOPS)
    for line in lines:
        print(line)
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
