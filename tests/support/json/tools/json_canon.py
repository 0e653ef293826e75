#!/usr/bin/python3
"""Reads file paths (one per line) on stdin, parses each file with python's json
module and prints "path<TAB>text" with a canonical text of the value:
null, true, false; numbers as n<digits> for integers and n<%.17g> for floats;
strings as s"..." with every character outside printable ASCII (and the quote
and backslash) written \\u{HEX}; arrays [a,b]; objects {key:value} with the
members sorted by name. A file python refuses gives "path<TAB>!reason"."""
import json
import sys


def text(s):
    out = []
    for c in s:
        o = ord(c)
        if 0x20 <= o < 0x7F and c not in '"\\':
            out.append(c)
        else:
            out.append('\\u{%X}' % o)
    return 's"' + ''.join(out) + '"'


def canon(v):
    if v is None:
        return 'null'
    if v is True:
        return 'true'
    if v is False:
        return 'false'
    if isinstance(v, int):
        return 'n%d' % v
    if isinstance(v, float):
        return 'n%.17g' % v
    if isinstance(v, str):
        return text(v)
    if isinstance(v, list):
        return '[' + ','.join(canon(x) for x in v) + ']'
    if isinstance(v, dict):
        return '{' + ','.join(text(k) + ':' + canon(v[k]) for k in sorted(v)) + '}'
    raise TypeError(type(v))


def no_constant(name):
    raise ValueError('not JSON: ' + name)


def main():
    for line in sys.stdin.read().splitlines():
        if not line:
            continue
        try:
            with open(line, 'rb') as f:
                data = f.read().decode('utf-8')
            value = json.loads(data, parse_constant=no_constant)
            result = canon(value)
        except (ValueError, RecursionError, UnicodeDecodeError) as e:
            result = '!' + str(e).replace('\n', ' ').replace('\t', ' ')
        print(line + '\t' + result)


main()
