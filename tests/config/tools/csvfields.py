#!/usr/bin/python3
# Reads CSV lines from stdin with python's csv module and prints
# "line<N>=<field>|<field>|..." with each field's UTF-8 bytes in hex.
import csv
import sys

for n, row in enumerate(csv.reader(sys.stdin.read().split("\r\n")[:-1])):
    print("line%d=%s" % (n, "|".join(f.encode("utf-8").hex() for f in row)))
