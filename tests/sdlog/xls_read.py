#!/usr/bin/python3
"""Reads an .xls workbook with xlrd for the tests and prints what it holds.

  LOG <text>                 what xlrd logged while opening (escaped), only when not empty
  S <index> <name> <rows> <cols>
  C <sheet> <row> <col> <T|N> <value>   every cell that is not empty

Texts are escaped: backslash, line feed, carriage return and tab as \\\\, \\n, \\r,
\\t. Numbers are printed with repr().

With --csv DIR, the sheets LibreOffice converted into DIR (<stem>-<sheet>.csv) are
compared with xlrd's cells and one line per sheet is printed:
  CSV <sheet name> ok | CSV <sheet name> <row> <col> <xlrd value> != <csv value>
"""
import csv
import io
import math
import os
import sys

import xlrd


def esc(s):
    return s.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")


def same(value, text):
    if isinstance(value, float):
        if text == "":
            return False
        try:
            other = float(text)
        except ValueError:
            return False
        if math.isnan(value):
            return math.isnan(other)
        return other == value or abs(other - value) <= 1e-14 * max(abs(value), 1.0)
    return value == text


def main():
    path = sys.argv[1]
    csv_dir = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--csv" else None
    log = io.StringIO()
    book = xlrd.open_workbook(path, logfile=log, verbosity=0, ragged_rows=True)
    out = sys.stdout
    if log.getvalue():
        out.write("LOG %s\n" % esc(log.getvalue()))
    for si in range(book.nsheets):
        sh = book.sheet_by_index(si)
        out.write("S %d %s %d %d\n" % (si, esc(sh.name), sh.nrows, sh.ncols))
        for r in range(sh.nrows):
            for c in range(sh.row_len(r)):
                cell = sh.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    out.write("C %d %d %d T %s\n" % (si, r, c, esc(cell.value)))
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    out.write("C %d %d %d N %r\n" % (si, r, c, cell.value))
                elif cell.ctype != xlrd.XL_CELL_EMPTY:
                    out.write("C %d %d %d ? %r\n" % (si, r, c, cell.value))
        if csv_dir is None:
            continue
        stem = os.path.splitext(os.path.basename(path))[0]
        name = os.path.join(csv_dir, "%s-%s.csv" % (stem, sh.name))
        if not os.path.exists(name):
            out.write("CSV %s missing\n" % esc(sh.name))
            continue
        with open(name, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        bad = None
        for r in range(max(sh.nrows, len(rows))):
            cols = sh.row_len(r) if r < sh.nrows else 0
            line = rows[r] if r < len(rows) else []
            for c in range(max(cols, len(line))):
                value = sh.cell(r, c).value if c < cols else ""
                text = line[c] if c < len(line) else ""
                if not same(value, text):
                    bad = (r, c, value, text)
                    break
            if bad:
                break
        if bad:
            out.write("CSV %s %d %d %s != %s\n" % (esc(sh.name), bad[0], bad[1], esc(repr(bad[2])), esc(repr(bad[3]))))
        else:
            out.write("CSV %s ok\n" % esc(sh.name))


main()
