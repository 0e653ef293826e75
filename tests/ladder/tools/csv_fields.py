#!/usr/bin/python3
"""Splits each line of standard input with Python's csv module and prints the
fields joined by a unit separator (0x1F), one line per input line."""
import csv
import sys

for line in sys.stdin.read().split("\n")[:-1]:
    fields = next(csv.reader([line], strict=True), [])
    print("\x1f".join(fields))
