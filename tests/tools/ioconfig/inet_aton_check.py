#!/usr/bin/python3
"""Reads one address text a line and prints, for each, what glibc's inet_aton
makes of it ("ok HEX" or "err") and whether a leading part (any part but the
last before the first white space) is a number above 255 ("lead" or "-")."""
import re
import socket
import sys


def c_number(text):
    m = re.fullmatch(r'0[xX]([0-9a-fA-F]+)|0([0-7]*)|([1-9][0-9]*)', text)
    if not m:
        return None
    if m.group(1) is not None:
        return int(m.group(1), 16)
    if m.group(2) is not None:
        return int(m.group(2) or '0', 8)
    return int(m.group(3))


def leading_above_255(text):
    head = re.split(r'\s', text, maxsplit=1)[0]
    parts = head.split('.')
    for p in parts[:-1]:
        v = c_number(p)
        if v is not None and v > 255:
            return True
    return False


for line in sys.stdin.read().split('\n')[:-1]:
    try:
        result = 'ok ' + socket.inet_aton(line).hex()
    except OSError:
        result = 'err'
    print(result, 'lead' if leading_above_255(line) else '-')
