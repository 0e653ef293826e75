#!/usr/bin/python3
"""No two subfolders of a top folder depend on each other, directly or round a cycle.

A file depends on the folders of the files it includes and, for an included
header, on the folders of the files that define the header's functions: the
members of the classes it declares (`Class::Member(` at the start of a line)
and the free functions it declares (the same name and parameter types), in a
file that includes the header directly or through others. A folder's
InstallPoints.h is declared below and installed from above by design, so its
definitions are not counted; SPLITS_BY_DESIGN names the one other split.

Folders count at every depth of the tree: by their first two path components
(app/gui, app/projectdlg), a file deeper down with that ancestor, again by their
first three (ladder/model/rungs, editor/gui/views), and so on down to the
deepest folder (config/channels/gui/fields). An include is resolved against the
including file's folder first, then against the source root. Includes across
top folders are the libraries' layering and are left out.

Usage: include_cycles_check.py SOURCE_ROOT [TOP_FOLDER...]
Prints each cycle with the includes and definitions that make it and exits 1
when there is one.
"""
import collections
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inc")
HEADER_SUFFIXES = (".h", ".hpp")
INSTALL_POINTS = "InstallPoints.h"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
DEFAULT_TOPS = ("support", "ladder", "editor", "comm", "config", "sdlog", "app", "sdview", "tools")
# (header folder, folder of its bodies) split by design. The ladder model's
# elements draw themselves: their Draw members are declared with them and
# defined with the editor's drawing.
SPLITS_BY_DESIGN = {("ladder/model/rungs", "editor/gui/drawing")}

# Comments, and the literals that may hold comment marks.
COMMENT_OR_LITERAL = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*'", re.S)
NAMESPACE = re.compile(r"\bnamespace\s+(\w+)\s*\{")
# A class or struct with a body (not a forward declaration).
CLASS = re.compile(r"\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)(?:\s+final)?\s*(?::[^;{()]*)?\{")
# A free function declared at the start of a line: a return type, the name, the
# parameters and the semicolon.
FREE_DECLARATION = re.compile(
    r"^(?!(?:return|typedef|using|friend|delete|throw|case|else)\b)[A-Za-z_][\w:<>,*&\t \[\]]*?[\t *&](\w+)\s*"
    r"\(([^;{}]*)\)\s*(?:noexcept\s*)?;", re.M)
# The head of a definition at the start of a line, up to its parameters: what
# comes before the name holds only type words (no '=', no call).
DEFINITION_HEAD = re.compile(
    r"^(?![\s#])[\w\t :<>,*&~\[\]]*?((?:\w+(?:<[\w\t ,*&:]*>)?::)*)(~?\w+|operator\s*[^\s\w(]+)\s*\(", re.M)
# Words that end a parameter's type rather than name the parameter.
TYPE_WORDS = {"bool", "char", "short", "int", "long", "unsigned", "signed", "float", "double", "const", "volatile"}


def folder_unit(path, level=3):
    return "/".join(os.path.dirname(path).split("/")[:level])


def levels(files):
    """The depths folders count at, deepest first: every depth of the files'
    folders down to two (a top folder's subfolders)."""
    deepest = max((len(os.path.dirname(path).split("/")) for path in files), default=2)
    return range(max(deepest, 2), 1, -1)


def source_files(root, tops):
    files = []
    for top in tops:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    files.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(files)


def read_sources(root, files):
    texts = {}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            texts[path] = f.read()
    return texts


def resolved_includes(texts):
    """{file: [included project file, ...]} in the order of the includes."""
    known = set(texts)
    includes = {}
    for path, text in texts.items():
        found = []
        for name in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
            target = beside if beside in known else name if name in known else None
            if target is not None:
                found.append(target)
        includes[path] = found
    return includes


def reached_headers(includes):
    """{file: {project file it includes, directly or through others: how many includes deep}}."""
    reached = {}
    for start in includes:
        depth, level, ring = {}, 1, list(includes[start])
        while ring:
            following = []
            for name in ring:
                if name not in depth:
                    depth[name] = level
                    following.extend(includes.get(name, ()))
            ring, level = following, level + 1
        reached[start] = depth
    return reached


def code_of(text):
    """The text without its comments; literals kept as empty quotes."""
    return COMMENT_OR_LITERAL.sub(lambda m: " " if m.group(0)[0] == "/" else '""', text)


def closing(text, start):
    """The index of the parenthesis that closes the one before `start`."""
    depth = 1
    for at in range(start, len(text)):
        if text[at] == "(":
            depth += 1
        elif text[at] == ")":
            depth -= 1
            if depth == 0:
                return at
    return len(text)


def parameter_types(parameters):
    """Per parameter the spellings its type may have: with and without a last word
    that may be the parameter's name; no default values, no white space."""
    parts, depth, current = [], 0, ""
    for char in parameters:
        if char in "<([":
            depth += 1
        elif char in ">)]":
            depth -= 1
        if char == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += char
    parts.append(current)
    types = []
    for part in parts:
        part = re.sub(r"\[[^\]]*\]", "[]", part.split("=")[0]).strip()
        if not part or part == "void":
            continue
        spellings = {re.sub(r"\s+", "", part)}
        named = re.match(r"^(.*?[\w>*&\]])\s*\b(\w+)(\[\])?$", part)
        if named and named.group(1).strip() and named.group(2) not in TYPE_WORDS:
            spellings.add(re.sub(r"\s+", "", named.group(1)) + (named.group(3) or ""))
        types.append(spellings)
    return types


def same_parameters(declared, defined):
    return len(declared) == len(defined) and all(a & b for a, b in zip(declared, defined))


def definitions(code):
    """[(qualifiers, name, parameter types)] of the functions a file defines at the start of a line."""
    found = []
    for match in DEFINITION_HEAD.finditer(code):
        end = closing(code, match.end())
        brace, semicolon = code.find("{", end), code.find(";", end)
        if brace < 0 or (0 <= semicolon < brace):
            continue
        qualifiers = [re.sub(r"<.*", "", q) for q in match.group(1).split("::") if q]
        name = re.sub(r"\s+", "", match.group(2))
        found.append((qualifiers, name, parameter_types(code[match.end():end])))
    return found


def header_definitions(texts, includes):
    """{header: [(defining file, function), ...]}: where the functions each header declares are defined."""
    declared_classes, declared_functions, declared_namespaces = {}, {}, {}
    for path, text in texts.items():
        if not path.endswith(HEADER_SUFFIXES) or os.path.basename(path) == INSTALL_POINTS:
            continue
        code = code_of(text)
        declared_classes[path] = set(CLASS.findall(code))
        declared_namespaces[path] = set(NAMESPACE.findall(code))
        functions = collections.defaultdict(list)
        for name, parameters in FREE_DECLARATION.findall(code):
            functions[name].append(parameter_types(parameters))
        declared_functions[path] = functions
    reached = reached_headers(includes)
    found = collections.defaultdict(list)
    for path, text in texts.items():
        # A file defines what a header declares only when it includes the header.
        headers = [h for h in reached[path] if h != path and h in declared_classes]
        for qualifiers, name, parameters in definitions(code_of(text)):
            owner = qualifiers[-1] if qualifiers else None
            members = [h for h in headers if owner in declared_classes[h]]
            for header in members:
                if (folder_unit(header), folder_unit(path)) not in SPLITS_BY_DESIGN:
                    found[header].append((path, f"{owner}::{name}"))
            if members:
                continue
            # A free function, told from its overloads by its parameters.
            for header in headers:
                if set(qualifiers) <= declared_namespaces[header] and any(
                        same_parameters(declared, parameters) for declared in declared_functions[header].get(name, ())):
                    found[header].append((path, "::".join(qualifiers + [name])))
    return found


def dependency_edges(texts, includes, defined, level):
    """{from_folder: {to_folder: [reason, ...]}} within each top folder."""
    edges = collections.defaultdict(lambda: collections.defaultdict(list))

    def add(a, b, reason):
        if a != b and a.split("/")[0] == b.split("/")[0] and reason not in edges[a][b]:
            edges[a][b].append(reason)

    for path in texts:
        a = folder_unit(path, level)
        for target in includes[path]:
            add(a, folder_unit(target, level), f"{path} includes {target}")
            by_file = collections.defaultdict(list)
            for source, function in defined.get(target, ()):
                if function not in by_file[source]:
                    by_file[source].append(function)
            for source, functions in sorted(by_file.items()):
                # Bodies beside their header add nothing to the include.
                if folder_unit(source, level) == folder_unit(target, level):
                    continue
                named = ", ".join(functions[:3]) + (f" and {len(functions) - 3} more" if len(functions) > 3 else "")
                add(a, folder_unit(source, level),
                    f"{path} includes {target}, whose {named} {'is' if len(functions) == 1 else 'are'} "
                    f"defined in {source}")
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
    texts = read_sources(root, source_files(root, tops))
    includes = resolved_includes(texts)
    defined = header_definitions(texts, includes)
    lines, reported = [], []
    for level in levels(texts):
        edges = dependency_edges(texts, includes, defined, level)
        for group in cycles(edges):
            # A cycle of shallow folders is the same at every deeper level.
            if group in reported:
                continue
            reported.append(group)
            lines.append("include cycle between " + ", ".join(group) + ":")
            for a in group:
                for b in group:
                    lines.extend(f"  {reason}" for reason in edges.get(a, {}).get(b, []))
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
