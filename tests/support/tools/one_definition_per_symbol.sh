#!/bin/sh
# Each function and object of the project is defined once: no two objects of the
# project's libraries define the same strong symbol (which body a program would get
# depends on the link order). Weak symbols (inline functions, templates) are left out.
# Usage: one_definition_per_symbol.sh LIBRARY...
set -u
if [ "$#" -eq 0 ]; then
  echo "no libraries given"; exit 1
fi
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
for library in "$@"; do
  if [ ! -f "$library" ]; then
    echo "no library $library"; exit 1
  fi
  # "library:member:address type symbol" for each defined symbol.
  nm -A --defined-only "$library" | awk -v lib="$(basename "$library")" '
    NF >= 3 && $(NF - 1) ~ /^[TDBRGS]$/ {
      n = split($1, where, ":")
      print $NF, lib ":" where[n - 1]
    }'
done | sort > "$tmp"
symbols=$(awk '{ print $1 }' "$tmp" | sort | uniq -d)
if [ -n "$symbols" ]; then
  for symbol in $symbols; do
    echo "$(echo "$symbol" | c++filt) is defined in:"
    awk -v s="$symbol" '$1 == s { print "  " $2 }' "$tmp"
  done
  exit 1
fi
echo "$(wc -l < "$tmp") strong symbols in $# libraries, each defined once"
