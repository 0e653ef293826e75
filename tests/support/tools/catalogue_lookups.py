#!/usr/bin/python3
"""The texts that reach a translation lookup through a variable, a table or a
function of the sources, followed back to the literals they can hold.

A lookup is a call of wxGetTranslation, _, Tr or U. When its first argument is not
a literal, the argument is followed back, as far as the sources show it:

- a variable: its declaration's initialiser and its assignments (in the function
  around the lookup, then in the file, then at namespace scope in any source);
- a loop variable of a range-for: the elements of the range;
- a parameter of the function around the lookup: the arguments of its calls (in
  the function's own file and in the files that include its header) and its
  default;
- an element of a table (a[i]) and a field of a record (r.name, p->name): the
  initialiser of the table, and in it the field's place in the record's
  declaration;
- a call of a function: what its return statements give;
- a conditional (c ? a : b) and the wrappers wxString, wxString::FromUTF8, U8,
  wxT, wxS and wxTRANSLATE: both branches, the wrapped text.

What cannot be followed (a text read from a file, a formatted text, a class
member filled elsewhere) is left out: such a lookup is counted, not checked.
"""
import os
import re

LOOKUPS = {"wxGetTranslation", "_", "Tr", "U"}
WRAPPERS = {"wxString", "FromUTF8", "U8", "wxT", "wxS", "_T", "wxTRANSLATE", "FromAscii", "wxString_FromUTF8",
            "static_cast", "const_cast", "reinterpret_cast", "std::string", "string", "wxStringFromUTF8"}
# Calls on a text that give the same text.
SAME_TEXT_METHODS = {"c_str", "utf8_str", "ToStdString", "ToUTF8", "data", "mb_str", "wc_str", "wx_str", "str"}
NOT_TYPES = {"return", "case", "goto", "throw", "new", "delete", "else", "do", "co_return", "sizeof", "and", "or",
             "not", "typeid", "co_yield", "co_await", "alignof", "decltype"}
CONTROL = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof", "noexcept",
           "static_assert", "defined"}
QUALIFIERS = {"const", "override", "final", "noexcept", "mutable", "volatile", "&", "&&"}
TYPE_NOISE = {"const", "static", "constexpr", "inline", "extern", "unsigned", "signed", "struct", "class",
              "volatile", "mutable", "thread_local", "std", "typename", "auto", "constinit"}
DEPTH = 8

TOKEN_RE = re.compile(r"""
   (?P<ws>\s+)
  |(?P<comment>//[^\n]*|/\*.*?\*/)
  |(?P<pp>(?<![^\n])[ \t]*\#(?:[^\n\\]|\\.)*)
  |(?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s"\\]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")
  |(?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  |(?P<chr>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  |(?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  |(?P<id>[A-Za-z_]\w*)
  |(?P<op>::|->|\.\.\.|&&|\|\||<<=|>>=|[-+*/%<>=!&|^]=|<<|\+\+|--|.)
""", re.S | re.X)


class Tok:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind, self.text, self.line = kind, text, line

    def __repr__(self):
        return "%s:%r" % (self.kind, self.text)


def c_literal(body):
    """A C string literal for a text."""
    out = []
    for ch in body:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\r":
            out.append("\\r")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def literal_source(tok):
    """The literal as plain C text (prefix dropped, raw strings escaped)."""
    text = tok.text
    m = re.match(r'(?:u8|u|U|L)?R"([^(]*)\((.*)\)\1"$', text, re.S)
    if m:
        return c_literal(m.group(2))
    return re.sub(r'^(?:u8|u|U|L)', "", text)


class Source:
    """One file's tokens, its brackets and its function bodies."""

    def __init__(self, root, rel):
        self.rel = rel
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        self.text = text
        toks = []
        line = 1
        pos = 0
        for m in TOKEN_RE.finditer(text):
            kind = m.lastgroup
            value = m.group()
            if kind in ("raw",):
                kind = "str"
            if kind not in ("ws", "comment", "pp"):
                toks.append(Tok(kind, value, line))
            line += value.count("\n")
            pos = m.end()
        self.toks = toks
        self.match = {}
        self.parent = [-1] * len(toks)  # innermost enclosing '{' of each token
        stack = []
        braces = []
        for i, t in enumerate(toks):
            self.parent[i] = braces[-1] if braces else -1
            if t.kind != "op":
                continue
            if t.text in "([{":
                stack.append(i)
                if t.text == "{":
                    braces.append(i)
            elif t.text in ")]}":
                if stack:
                    j = stack.pop()
                    self.match[i], self.match[j] = j, i
                    if toks[j].text == "{" and braces and braces[-1] == j:
                        braces.pop()
        self._bodies = {}

    def t(self, i):
        return self.toks[i] if 0 <= i < len(self.toks) else Tok("end", "", 0)

    def is_op(self, i, text):
        t = self.t(i)
        return t.kind == "op" and t.text == text

    def body_kind(self, b):
        """('function', name, qualified, params (open, close)) or ('lambda', ...) or None for a '{'."""
        if b in self._bodies:
            return self._bodies[b]
        self._bodies[b] = result = self._body_kind(b)
        return result

    def _name_before(self, k):
        """The qualified name ending at token k and where it starts."""
        start = k
        parts = [self.t(k).text]
        while self.is_op(start - 1, "::") and self.t(start - 2).kind == "id":
            start -= 2
            parts.insert(0, self.t(start).text)
        if self.is_op(start - 1, "~"):
            start -= 1
            parts[-1] = "~" + parts[-1]
        return start, "::".join(parts)

    def _body_kind(self, b):
        j = b - 1
        while self.t(j).kind in ("id", "op") and self.t(j).text in QUALIFIERS:
            j -= 1
        if self.t(j).kind == "op" and self.t(j).text in (")", "}") and j in self.match:
            o = self.match[j]
            k = o - 1
            if self.t(k).kind == "id":
                start, name = self._name_before(k)
                if name in CONTROL:
                    return None
                # A constructor's member initialisers: walk back to the parameter list.
                if self.is_op(start - 1, ",") or (self.is_op(start - 1, ":") and not self.is_op(start - 2, "?")):
                    p = start - 1
                    while self.is_op(p, ","):
                        q = p - 1
                        if self.t(q).text not in (")", "}") or q not in self.match:
                            return None
                        n = self.match[q] - 1
                        if self.t(n).kind != "id":
                            return None
                        p, _ = self._name_before(n)
                        p -= 1
                    if not self.is_op(p, ":"):
                        return None
                    q = p - 1
                    while self.t(q).text in QUALIFIERS:
                        q -= 1
                    if not self.is_op(q, ")") or q not in self.match:
                        return None
                    o2 = self.match[q]
                    if self.t(o2 - 1).kind != "id":
                        return None
                    _, fname = self._name_before(o2 - 1)
                    return ("function", fname.split("::")[-1], fname, (o2, q))
                if self.t(j).text == "}":
                    return None
                return ("function", name.split("::")[-1], name, (o, j))
            if self.is_op(k, "]"):
                return ("lambda", "", "", (o, j))
        if self.is_op(j, "]"):
            return ("lambda", "", "", None)
        return None

    def enclosing(self, i):
        """The bodies around token i, innermost first: (brace, kind)."""
        out = []
        b = self.parent[i] if i < len(self.parent) else -1
        while b >= 0:
            kind = self.body_kind(b)
            if kind:
                out.append((b, kind))
            b = self.parent[b]
        return out

    def function_of(self, i):
        for b, kind in self.enclosing(i):
            if kind[0] == "function":
                return b, kind
        return self.initialised_by(i)

    def initialised_by(self, i):
        """The constructor whose member initialisers hold token i (outside any body)."""
        if self.parent[i] >= 0 and self.body_kind(self.parent[i]):
            return None
        j = i + 1
        while j < len(self.toks):
            t = self.toks[j]
            if t.kind == "op":
                if t.text in ("(", "[") and j in self.match:
                    j = self.match[j] + 1
                    continue
                if t.text == "{":
                    kind = self.body_kind(j)
                    if kind and kind[0] == "function" and kind[3] and kind[3][1] < i:
                        return j, kind
                    if j in self.match and self.is_op(self.match[j] + 1, ","):
                        j = self.match[j] + 1  # a member initialised with braces
                        continue
                    return None
                if t.text in (";", "}"):
                    return None
            j += 1
        return None

    def split_args(self, o, c):
        """Token ranges of the comma-separated items between o and c (exclusive)."""
        items = []
        s = o + 1
        i = s
        while i < c:
            t = self.toks[i]
            if t.kind == "op" and t.text in "([{" and i in self.match:
                i = self.match[i] + 1
                continue
            if t.kind == "op" and t.text == ",":
                items.append((s, i))
                s = i + 1
            i += 1
        if s < c or items:
            items.append((s, c))
        return [(a, b) for a, b in items if a < b]

    def params(self, o, c):
        """Parameters: (name, default range or None) in order."""
        out = []
        for s, e in self.split_args(o, c):
            eq = None
            depth = 0
            for i in range(s, e):
                t = self.toks[i]
                if t.kind == "op" and t.text in "([{<":
                    depth += 1
                elif t.kind == "op" and t.text in ")]}>":
                    depth -= 1
                elif t.kind == "op" and t.text == "=" and depth == 0:
                    eq = i
                    break
            end = eq if eq is not None else e
            name = None
            for i in range(end - 1, s - 1, -1):
                if self.toks[i].kind == "id":
                    name = self.toks[i].text
                    break
                if self.toks[i].text not in ("]", "["):
                    break
            out.append((name, (eq + 1, e) if eq is not None else None))
        return out

    def statement_end(self, i):
        """The ';' or ',' (at this depth) or closing bracket that ends the expression starting at i."""
        while i < len(self.toks):
            t = self.toks[i]
            if t.kind == "op":
                if t.text in "([{" and i in self.match:
                    i = self.match[i] + 1
                    continue
                if t.text in (";", ",", ")", "]", "}"):
                    return i
            i += 1
        return i


# ---- values ------------------------------------------------------------------------------

class Lit:
    """A text: one literal or adjacent literals."""

    def __init__(self, src, toks):
        self.src, self.toks = src, toks

    def key(self):
        return " ".join(literal_source(t) for t in self.toks)

    def text(self):
        return "".join(decode(literal_source(t)) for t in self.toks)


class Agg:
    """One record written as a brace list, of the record type `elem` (a name, a TypeInfo or None)."""

    def __init__(self, src, brace, elem):
        self.src, self.brace, self.elem = src, brace, elem


class Seq:
    """A table written as a brace list, `dims` levels deep, of elements of type `elem`."""

    def __init__(self, src, brace, elem, dims=1):
        self.src, self.brace, self.elem, self.dims = src, brace, elem, dims


class List:
    """A table whose elements are known values (a container filled by its calls)."""

    def __init__(self, items, elem):
        self.items, self.elem = items, elem


class Obj:
    """An object of a known record type whose content the sources do not show at this place."""

    def __init__(self, elem):
        self.elem = elem


def decode(lit):
    body = lit[1:-1]
    out = []
    i = 0
    simple = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "a": "\a", "b": "\b", "f": "\f",
              "v": "\v", "?": "?"}
    while i < len(body):
        ch = body[i]
        if ch == "\\" and i + 1 < len(body):
            n = body[i + 1]
            i += 2
            if n in simple:
                out.append(simple[n])
            elif n == "x":
                m = re.match(r"[0-9a-fA-F]+", body[i:])
                out.append(chr(int(m.group(), 16)) if m else "x")
                i += len(m.group()) if m else 0
            elif n in "01234567":
                m = re.match(r"[0-7]{0,2}", body[i:])
                out.append(chr(int(n + m.group(), 8)))
                i += len(m.group())
            else:
                out.append(n)
            continue
        out.append(ch)
        i += 1
    return "".join(out)


class TypeInfo:
    """A record type: its name ("" for an unnamed one) and its data members in order."""

    def __init__(self, name, fields, src=None, brace=None):
        self.name, self.fields, self.src, self.brace = name, fields, src, brace


def type_name(elem):
    if isinstance(elem, TypeInfo):
        return elem.name
    return elem


CONTAINERS = {"vector", "array", "initializer_list", "deque", "list", "wxArrayString", "wxVector"}
ADDERS = {"push_back", "emplace_back", "Add", "Append", "push_front", "insert", "emplace"}


# ---- the project ------------------------------------------------------------------------

class Project:
    def __init__(self, root, folders):
        self.root = root
        self.files = []
        for folder in folders:
            for top, dirs, names in os.walk(os.path.join(root, folder)):
                dirs.sort()
                for name in sorted(names):
                    if name.endswith((".cpp", ".h")):
                        self.files.append(os.path.relpath(os.path.join(top, name), root))
        self._text = {}
        self._src = {}
        self._structs = {}
        self._memo = {}
        self._with = {}

    def text(self, rel):
        if rel not in self._text:
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                self._text[rel] = f.read()
        return self._text[rel]

    def source(self, rel):
        if rel not in self._src:
            self._src[rel] = Source(self.root, rel)
        return self._src[rel]

    def files_with(self, name):
        if name not in self._with:
            pattern = re.compile(r"(?<![\w])" + re.escape(name) + r"(?![\w])")
            self._with[name] = [f for f in self.files if name in self.text(f) and pattern.search(self.text(f))]
        return self._with[name]

    # ---- record types ----

    def struct(self, name):
        """The declarations of the record type `name`."""
        if name not in self._structs:
            found = []
            for rel in self.files_with(name):
                src = self.source(rel)
                for i, t in enumerate(src.toks):
                    if t.kind == "id" and t.text in ("struct", "class") and src.t(i + 1).text == name:
                        j = i + 2
                        while src.t(j).text == "final":
                            j += 1
                        if src.is_op(j, ":"):
                            while j < len(src.toks) and not src.is_op(j, "{") and not src.is_op(j, ";"):
                                j += 1
                        if src.is_op(j, "{") and j in src.match:
                            found.append(TypeInfo(name, fields_of(src, j), src, j))
            self._structs[name] = found
        return self._structs[name]

    def types_with_field(self, field):
        out = []
        for rel in self.files_with(field):
            src = self.source(rel)
            for i, t in enumerate(src.toks):
                if t.kind == "id" and t.text in ("struct", "class") and src.t(i + 1).kind == "id":
                    for info in self.struct(src.t(i + 1).text):
                        if field in info.fields and info not in out:
                            out.append(info)
        return out

    def record_types(self, elem, field):
        if isinstance(elem, TypeInfo):
            return [elem]
        if elem:
            found = [t for t in self.struct(elem) if field in t.fields]
            if found:
                return found
            return []
        return self.types_with_field(field)

    # ---- following an expression ----

    def evaluate(self, src, s, e, depth, hint=None):
        """The values of the expression in tokens [s, e) of src; `hint` is the type it is taken as."""
        if depth > DEPTH or s >= e:
            return []
        toks = src.toks
        while src.is_op(s, "(") and src.match.get(s) == e - 1:
            s, e = s + 1, e - 1
        question = self.top_level(src, s, e, "?")
        if question is not None:
            colon = None
            level = 0
            i = question + 1
            while i < e:
                t = toks[i]
                if t.kind == "op" and t.text in "([{" and i in src.match:
                    i = src.match[i] + 1
                    continue
                if t.kind == "op" and t.text == "?":
                    level += 1
                elif t.kind == "op" and t.text == ":":
                    if level == 0:
                        colon = i
                        break
                    level -= 1
                i += 1
            if colon is None:
                return []
            return (self.evaluate(src, question + 1, colon, depth + 1, hint) +
                    self.evaluate(src, colon + 1, e, depth + 1, hint))
        if all(toks[k].kind == "str" for k in range(s, e)):
            return [Lit(src, toks[s:e])]
        if src.is_op(s, "{") and src.match.get(s) == e - 1:
            return [self.brace_value(src, s, hint)]
        if src.is_op(s, "&") or src.is_op(s, "*"):
            return self.evaluate(src, s + 1, e, depth + 1, hint)
        return self.chain(src, s, e, depth, hint)

    def brace_value(self, src, brace, hint):
        if isinstance(hint, tuple):  # (element type, dims) of a table
            return Seq(src, brace, hint[0], hint[1])
        return Agg(src, brace, hint)

    def top_level(self, src, s, e, op):
        i = s
        while i < e:
            t = src.toks[i]
            if t.kind == "op" and t.text in "([{" and i in src.match:
                i = src.match[i] + 1
                continue
            if t.kind == "op" and t.text == op:
                return i
            i += 1
        return None

    def chain(self, src, s, e, depth, hint):
        toks = src.toks
        if toks[s].kind != "id":
            return []
        k = s
        parts = [toks[k].text]
        while src.is_op(k + 1, "::") and src.t(k + 2).kind == "id":
            k += 2
            parts.append(toks[k].text)
        name = "::".join(parts)
        last = parts[-1]
        k += 1
        if src.is_op(k, "<"):
            # Template arguments: static_cast<T>(x), std::pair<A, B>{...}
            level = 0
            while k < e:
                if src.is_op(k, "<"):
                    level += 1
                elif src.is_op(k, ">"):
                    level -= 1
                    if level == 0:
                        break
                k += 1
            k += 1
        ops = []
        while k < e:
            t = toks[k]
            if t.kind == "op" and t.text in "([{" and k in src.match:
                ops.append((t.text, k, src.match[k]))
                k = src.match[k] + 1
            elif t.kind == "op" and t.text in (".", "->") and src.t(k + 1).kind == "id":
                ops.append((".", k + 1, k + 1))
                k += 2
            else:
                return []
        if ops and ops[0][0] == "{":
            # A record or table made by its type: T{...}, std::pair{...}
            _, o, _c = ops[0]
            values = [Agg(src, o, None if last in ("pair", "tuple") else last)]
            ops = ops[1:]
        elif name == "this" and ops and ops[0][0] == ".":
            last = toks[ops[0][1]].text
            ops = ops[1:]
            values = self.identifier(src, s, last, depth)
        elif ops and ops[0][0] == "(":
            _, o, c = ops[0]
            ops = ops[1:]
            if last in WRAPPERS or name in WRAPPERS:
                args = src.split_args(o, c)
                values = self.evaluate(src, args[0][0], args[0][1], depth + 1, hint) if args else []
            elif last in LOOKUPS:
                return []
            else:
                values = self.returns(src, s, last, depth)
        else:
            values = self.identifier(src, s, last, depth)
        i = 0
        while i < len(ops):
            op, a, b = ops[i]
            if op == "[":
                values = [v for seq in values for v in self.elements(seq, depth)]
            elif op == ".":
                field = toks[a].text
                if i + 1 < len(ops) and ops[i + 1][0] == "(":
                    # A method: only those that give the text back are followed.
                    if field not in SAME_TEXT_METHODS:
                        return []
                    i += 2
                    continue
                values = [v for rec in values for v in self.member(rec, field, depth)]
            else:
                return []
            i += 1
        return values

    def elements(self, value, depth):
        if isinstance(value, Seq):
            src = value.src
            out = []
            for s, e in src.split_args(value.brace, src.match[value.brace]):
                if src.is_op(s, "{") and src.match.get(s) == e - 1:
                    out.append(Seq(src, s, value.elem, value.dims - 1) if value.dims > 1 else
                               Agg(src, s, value.elem))
                else:
                    out.extend(self.typed(self.evaluate(src, s, e, depth + 1), value.elem))
            return out
        if isinstance(value, Agg):
            return self.elements(Seq(value.src, value.brace, None), depth)
        if isinstance(value, List):
            return self.typed(value.items, value.elem)
        return []

    def typed(self, values, elem):
        if not elem:
            return values
        return [Agg(v.src, v.brace, elem) if isinstance(v, Agg) and not v.elem else v for v in values]

    def member(self, value, field, depth):
        if isinstance(value, Agg):
            src = value.src
            items = src.split_args(value.brace, src.match[value.brace])
            for s, e in items:
                if src.is_op(s, ".") and src.t(s + 1).text == field and src.is_op(s + 2, "="):
                    return self.evaluate(src, s + 3, e, depth + 1)
            places = {t.fields.index(field) for t in self.record_types(value.elem, field)}
            if len(places) == 1:
                place = places.pop()
                if place < len(items):
                    s, e = items[place]
                    return self.evaluate(src, s, e, depth + 1)
                return self.field_flow(value.elem, field, depth)
            return []
        if isinstance(value, Obj):
            return self.field_flow(value.elem, field, depth)
        return []

    def field_flow(self, elem, field, depth):
        """What a record type's field is given: its default and the assignments to it."""
        types = self.record_types(elem, field)
        if not types:
            return []
        key = ("field", tuple(sorted({t.name for t in types})), field)
        if key in self._memo:
            return self._memo[key]
        self._memo[key] = []
        values = []
        for info in types:
            src, brace = info.src, info.brace
            close = src.match[brace]
            for i in range(brace + 1, close):
                if src.toks[i].kind == "id" and src.toks[i].text == field and src.is_op(i + 1, "=") and \
                        src.parent[i] == brace:
                    end = src.statement_end(i + 2)
                    values.extend(self.evaluate(src, i + 2, end, depth + 1))
        names = {t.name for t in types if t.name}
        for rel in self.files_with(field):
            src = self.source(rel)
            for i, t in enumerate(src.toks):
                if t.kind == "id" and t.text == field and src.is_op(i + 1, "=") and not src.is_op(i + 2, "=") \
                        and src.t(i - 1).text in (".", "->") and src.t(i - 2).kind == "id" \
                        and self.type_of(src, i - 2) in names:
                    end = src.statement_end(i + 2)
                    values.extend(self.evaluate(src, i + 2, end, depth + 1))
        self._memo[key] = values
        return values

    def type_of(self, src, i):
        """The declared type of the variable named by token i, from its declaration in the
        function around it (a local or a parameter); None when not found."""
        name = src.toks[i].text
        function = src.function_of(i)
        if not function:
            return None
        b, kind = function
        o, c = kind[3]
        for k in list(range(o + 1, c)) + list(range(b + 1, i)):
            if src.toks[k].kind == "id" and src.toks[k].text == name and self.is_declared(src, k):
                elem, container = self.declared_type(src, k)
                if not container:
                    return type_name(elem)
        return None

    # ---- names ----

    def identifier(self, src, at, name, depth):
        """The values a name can hold where it is used (token `at` of src)."""
        memo = (src.rel, at, name)
        if memo in self._memo:
            return self._memo[memo]
        self._memo[memo] = []
        values = self._identifier(src, at, name, depth)
        self._memo[memo] = values
        return values

    def _identifier(self, src, at, name, depth):
        for b, kind in src.enclosing(at):
            if kind[0] == "lambda" and kind[3]:
                params = src.params(*kind[3])
                for index, (pname, default) in enumerate(params):
                    if pname == name:
                        return self.lambda_arguments(src, b, kind, index, depth)
            if kind[0] == "function":
                break
        function = src.function_of(at)
        if function:
            b, kind = function
            found = self.declarations(src, name, b + 1, at, True, depth)
            if found is not None:
                return found
            for index, (pname, default) in enumerate(src.params(*kind[3])):
                if pname == name:
                    return self.arguments(src, kind, index, default, depth)
        found = self.declarations(src, name, 0, len(src.toks), False, depth)
        if found is not None:
            return found
        for rel in self.files_with(name):
            if rel == src.rel:
                continue
            other = self.source(rel)
            found = self.declarations(other, name, 0, len(other.toks), False, depth, defined_only=True)
            if found is not None:
                return found
        return []

    def is_declared(self, src, i):
        """Whether token i is the name in a declaration."""
        prev = src.t(i - 1)
        if prev.kind == "id":
            return prev.text not in NOT_TYPES
        if prev.kind == "op" and prev.text in ("*", "&", "&&", ">"):
            return True
        if prev.kind == "op" and prev.text == "}" and (i - 1) in src.match:
            return self.inline_struct(src, src.match[i - 1])
        if prev.kind == "op" and prev.text == "::" and src.t(i - 2).kind == "id":
            # A static member's definition: Type Class::name = ...
            j = i - 2
            while src.is_op(j - 1, "::") and src.t(j - 2).kind == "id":
                j -= 2
            p2 = src.t(j - 1)
            return (p2.kind == "id" and p2.text not in NOT_TYPES) or (p2.kind == "op" and p2.text in ("*", "&", ">"))
        return False

    def declarations(self, src, name, s, e, local, depth, defined_only=False):
        """Values from the declarations and assignments of `name` in tokens [s, e); None when there are none."""
        toks = src.toks
        values = []
        seen = False
        elem_of_name = None
        for i in range(s, min(e, len(toks))):
            t = toks[i]
            if t.kind != "id" or t.text != name:
                continue
            inside = src.function_of(i)
            if not local and inside and not (src.is_op(i + 1, "=") and not src.is_op(i + 2, "=")):
                continue
            binding = self.binding(src, i)
            if binding is not None:
                seen = True
                open_, place = binding
                close = src.match[open_]
                if src.is_op(close + 1, ":") and self.in_for(src, i):
                    end = src.match[self.in_for(src, i)]
                    for seq in self.evaluate(src, close + 2, end, depth + 1):
                        for rec in self.elements(seq, depth + 1):
                            values.extend(self.nth(rec, place, depth))
                continue
            declared = self.is_declared(src, i)
            j = i + 1
            ref = False
            if src.t(i - 1).text in ("&", "*") and src.is_op(i - 2, "(") and src.is_op(i + 1, ")"):
                # A reference to a table: T (&name)[N] = table;
                declared, ref, j = True, True, i + 2
            if declared:
                dims = 0
                while src.is_op(j, "[") and j in src.match:
                    dims += 1
                    j = src.match[j] + 1
                elem, container = self.declared_type(src, i - 1 if ref else i)
                if dims == 0 and container:
                    dims = 1
                elem_of_name = elem
                hint = (elem, dims) if dims else elem
                if src.is_op(j, "="):
                    seen = True
                    end = src.statement_end(j + 1)
                    found = self.evaluate(src, j + 1, end, depth + 1, hint)
                    values.extend(self.typed(found, elem) if not dims else found)
                    if not found and elem and not dims:
                        values.append(Obj(elem))
                elif src.is_op(j, "{") and j in src.match:
                    seen = True
                    values.append(self.brace_value(src, j, hint))
                elif src.is_op(j, ":") and self.in_for(src, i):
                    seen = True
                    end = src.match[self.in_for(src, i)]
                    found = []
                    for seq in self.evaluate(src, j + 1, end, depth + 1):
                        found.extend(self.elements(seq, depth + 1))
                    values.extend(self.typed(found, elem))
                    if not found and elem:
                        values.append(Obj(elem))
                elif src.is_op(j, "(") and local and dims == 0 and j in src.match:
                    seen = True
                    args = src.split_args(j, src.match[j])
                    if len(args) == 1:
                        values.extend(self.evaluate(src, args[0][0], args[0][1], depth + 1, elem))
                    elif elem:
                        values.append(Obj(elem))
                elif src.is_op(j, ";") or src.is_op(j, ","):
                    if local:
                        seen = True
                        if elem and not dims:
                            values.append(Obj(elem))
                continue
            if defined_only:
                continue
            prev = src.t(i - 1)
            nxt = src.t(i + 1)
            if nxt.kind == "op" and nxt.text == "=" and not src.is_op(i + 2, "=") and (
                    (prev.kind == "op" and prev.text in (";", "{", "}", ")", ":")) or
                    (prev.kind == "id" and prev.text == "else") or
                    (prev.kind == "op" and prev.text == "->" and src.t(i - 2).text == "this")):
                seen = True
                end = src.statement_end(i + 2)
                values.extend(self.evaluate(src, i + 2, end, depth + 1, elem_of_name))
            elif nxt.kind == "op" and nxt.text in ("(", "{") and prev.kind == "op" and prev.text in (":", ",") \
                    and self.in_initialisers(src, i):
                seen = True
                close = src.match.get(i + 1)
                if close:
                    args = src.split_args(i + 1, close)
                    if len(args) == 1:
                        values.extend(self.evaluate(src, args[0][0], args[0][1], depth + 1))
            elif nxt.kind == "op" and nxt.text in (".", "->") and src.t(i + 2).text in ADDERS and \
                    src.is_op(i + 3, "(") and local:
                # A container filled by its calls.
                close = src.match.get(i + 3)
                if close:
                    args = src.split_args(i + 3, close)
                    if args:
                        s2, e2 = args[-1] if src.t(i + 2).text == "insert" else args[0]
                        items = self.evaluate(src, s2, e2, depth + 1)
                        values.append(List(items, elem_of_name))
        return values if seen else None

    def binding(self, src, i):
        """(the '[', place) when token i is a name of a structured binding."""
        j = i - 1
        while j >= 0 and (src.t(j).kind == "id" or src.is_op(j, ",")):
            j -= 1
        if not src.is_op(j, "[") or j not in src.match:
            return None
        before = src.t(j - 1)
        if not (before.text == "auto" or (before.text in ("&", "&&") and src.t(j - 2).text == "auto")):
            return None
        names = [src.toks[k].text for k in range(j + 1, src.match[j]) if src.toks[k].kind == "id"]
        return j, names.index(src.toks[i].text)

    def nth(self, value, place, depth):
        if isinstance(value, Agg):
            items = value.src.split_args(value.brace, value.src.match[value.brace])
            if place < len(items):
                return self.evaluate(value.src, items[place][0], items[place][1], depth + 1)
        return []

    def in_initialisers(self, src, i):
        """Whether token i starts an item of a constructor's member initialisers."""
        k = i
        while k < len(src.toks) and not src.is_op(k, "{") and not src.is_op(k, ";"):
            if src.t(k).text in "([" and k in src.match:
                k = src.match[k]
            k += 1
        if src.is_op(k, "{") and k in src.match and src.t(k - 1).text in (")", "}"):
            kind = src.body_kind(k)
            return bool(kind) and kind[0] == "function"
        return False

    def in_for(self, src, i):
        """The '(' of the range-for whose declaration holds token i, or None."""
        for o in range(i - 1, max(-1, i - 60), -1):
            if src.is_op(o, "(") and src.t(o - 1).text == "for" and src.match.get(o, -1) > i:
                return o
            if src.is_op(o, ";") or src.is_op(o, "{") or src.is_op(o, "}"):
                return None
        return None

    def declared_type(self, src, i):
        """The element type of the declaration whose name is token i, and whether it is a container."""
        toks = src.toks
        j = i - 1
        type_toks = []
        while j >= 0:
            t = toks[j]
            if t.kind == "op" and t.text == "}" and j in src.match and self.inline_struct(src, src.match[j]):
                type_toks.insert(0, ("struct-body", src.match[j]))
                j = src.match[j] - 1
                continue
            if t.kind == "op" and t.text in (";", "{", "}", "(", ",", ")", ":", "="):
                if t.text == ":" and src.is_op(j - 1, ":"):
                    pass
                else:
                    break
            type_toks.insert(0, (t.kind, t.text))
            j -= 1
        for kind, value in type_toks:
            if kind == "struct-body":
                return TypeInfo("", fields_of(src, value), src, value), False
        names = [v for k, v in type_toks if k == "id"]
        if any(n in CONTAINERS for n in names):
            after = False
            for k, v in type_toks:
                if k == "op" and v == "<":
                    after = True
                elif after and k == "id" and v not in TYPE_NOISE:
                    return v, True
            return None, True
        names = [n for n in names if n not in TYPE_NOISE]
        return (names[-1] if names else None), False

    def inline_struct(self, src, brace):
        return src.t(brace - 1).text == "struct" or (
            src.t(brace - 1).kind == "id" and src.t(brace - 2).text == "struct")

    def returns(self, src, at, name, depth):
        """What the return statements of the functions called `name` give."""
        key = ("returns", name)
        if key in self._memo:
            return self._memo[key]
        self._memo[key] = []
        values = []
        files = [src.rel] + [f for f in self.files_with(name) if f != src.rel]
        for rel in files:
            other = self.source(rel)
            for i, t in enumerate(other.toks):
                if t.kind != "id" or t.text != name or not other.is_op(i + 1, "("):
                    continue
                close = other.match.get(i + 1)
                if close is None:
                    continue
                j = close + 1
                while other.t(j).text in QUALIFIERS:
                    j += 1
                if not other.is_op(j, "{"):
                    continue
                kind = other.body_kind(j)
                if not kind or kind[0] != "function" or kind[1] != name:
                    continue
                start, _ = other._name_before(i)
                elem, container = self.declared_type(other, start)
                hint = (elem, 1) if container else elem
                end = other.match.get(j, j)
                for k in range(j + 1, end):
                    if other.toks[k].kind == "id" and other.toks[k].text == "return":
                        inner = other.enclosing(k)
                        if not inner or inner[0][0] != j:
                            continue
                        stop = other.statement_end(k + 1)
                        found = self.evaluate(other, k + 1, stop, depth + 1, hint)
                        values.extend(found)
        self._memo[key] = values
        return values

    def callers(self, name, files, index, depth, within=None):
        values = []
        for rel in files:
            other = self.source(rel)
            lo, hi = within[:2] if within and rel == within[2] else (0, len(other.toks))
            for i in range(lo, hi):
                t = other.toks[i]
                if t.kind != "id" or t.text != name or not other.is_op(i + 1, "("):
                    continue
                prev = other.t(i - 1)
                if prev.kind == "id" and prev.text not in NOT_TYPES:
                    continue  # a declaration or definition
                if prev.kind == "op" and prev.text in ("*", "&", "~") and other.t(i - 2).kind == "id":
                    continue
                if prev.kind == "op" and prev.text == "::" and not other.function_of(i):
                    continue
                close = other.match.get(i + 1)
                if close is None:
                    continue
                j = close + 1
                while other.t(j).text in QUALIFIERS:
                    j += 1
                if other.is_op(j, "{") and other.body_kind(j):
                    continue  # the definition
                args = other.split_args(i + 1, close)
                if index < len(args):
                    values.extend(self.evaluate(other, args[index][0], args[index][1], depth + 1))
        return values

    def arguments(self, src, kind, index, default, depth):
        """What the calls of the function `kind` pass as its parameter `index`."""
        _, name, qualified, _ = kind
        if name in LOOKUPS:
            return []  # its calls are lookups themselves
        key = ("args", src.rel, qualified, index)
        if key in self._memo:
            return self._memo[key]
        self._memo[key] = []
        values = []
        if default:
            values.extend(self.evaluate(src, default[0], default[1], depth + 1))
        header = os.path.splitext(os.path.basename(src.rel))[0] + ".h"
        files = [src.rel] + [f for f in self.files_with(name)
                             if f != src.rel and (header in self.text(f) or f.endswith("/" + header))]
        values.extend(self.callers(name, files, index, depth))
        self._memo[key] = values
        return values

    def lambda_arguments(self, src, brace, kind, index, depth):
        """A lambda kept in a variable: what its calls in the function around it pass."""
        intro = kind[3][0] - 1
        if not src.is_op(intro, "]") or intro not in src.match:
            return []
        k = src.match[intro] - 1
        if not (src.is_op(k, "=") and src.t(k - 1).kind == "id"):
            return []
        variable = src.t(k - 1).text
        outer = src.function_of(k)
        if not outer:
            return []
        b = outer[0]
        return self.callers(variable, [src.rel], index, depth, within=(src.match[brace], src.match[b], src.rel))


def fields_of(src, brace):
    """The data members of a record body, in order."""
    fields = []
    close = src.match[brace]
    s = brace + 1
    i = s
    while i < close:
        t = src.toks[i]
        if t.kind == "op" and t.text in "([{" and i in src.match:
            if t.text == "{" and (src.t(i - 1).text in ("struct", "class", "union", "enum") or
                                  src.t(i - 2).text in ("struct", "class", "union", "enum") or
                                  src.is_op(i - 1, ")")):
                # A nested record or a member function's body: skip it and its statement.
                i = src.match[i] + 1
                if src.is_op(i, ";"):
                    i += 1
                s = i
                continue
            i = src.match[i] + 1
            continue
        if t.kind == "op" and t.text == ":" and src.t(i - 1).text in ("public", "private", "protected"):
            s = i + 1
        elif t.kind == "op" and t.text == ";":
            fields.extend(statement_fields(src, s, i))
            s = i + 1
        i += 1
    return fields


def statement_fields(src, s, e):
    toks = src.toks[s:e]
    if not toks or toks[0].text in ("using", "static", "friend", "typedef", "enum", "template", "virtual",
                                    "explicit", "operator", "static_assert"):
        return []
    names = []
    depth = 0
    current = None
    i = 0
    while i < len(toks):
        t = toks[i]
        if t.kind == "op" and t.text in "([{<":
            if t.text == "(" and depth == 0:
                return []  # a function
            depth += 1
        elif t.kind == "op" and t.text in ")]}>":
            depth -= 1
        elif depth == 0 and t.kind == "id":
            current = t.text
        elif depth == 0 and t.kind == "op" and t.text in ("=", ","):
            if current:
                names.append(current)
                current = None
            if t.text == "=":
                # skip the default to the next ',' at depth 0
                i += 1
                d = 0
                while i < len(toks):
                    u = toks[i]
                    if u.kind == "op" and u.text in "([{":
                        d += 1
                    elif u.kind == "op" and u.text in ")]}":
                        d -= 1
                    elif d == 0 and u.kind == "op" and u.text == ",":
                        break
                    i += 1
                continue
        i += 1
    if current:
        names.append(current)
    return names


def lookups(project, folder):
    """Every lookup in the folder's sources whose argument is not a plain literal:
    (file, line, argument text, literals it can hold)."""
    out = []
    for rel in project.files:
        if not rel.startswith(folder + "/"):
            continue
        text = project.text(rel)
        if not any(name + "(" in text for name in LOOKUPS):
            continue
        src = project.source(rel)
        for i, t in enumerate(src.toks):
            if t.kind != "id" or t.text not in LOOKUPS or not src.is_op(i + 1, "("):
                continue
            prev = src.t(i - 1)
            if prev.kind == "id" and prev.text not in NOT_TYPES:
                continue  # the helper's own declaration
            if prev.kind == "op" and prev.text in (".", "->", "::", "~"):
                continue
            close = src.match.get(i + 1)
            if close is None:
                continue
            args = src.split_args(i + 1, close)
            if not args:
                continue
            s, e = args[0]
            if all(src.toks[k].kind == "str" for k in range(s, e)):
                continue  # xgettext reads it
            values = project.evaluate(src, s, e, 0)
            texts = {}
            for v in values:
                if isinstance(v, Lit):
                    texts[v.key()] = v.text()
            argument = " ".join(tok.text for tok in src.toks[s:e])
            out.append((rel, t.line, argument, texts))
    return out
