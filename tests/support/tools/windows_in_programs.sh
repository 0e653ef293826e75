#!/bin/sh
# The programs link their libraries as archives, and the linker leaves out every
# object nothing in the program references: a window that is only created by
# class name, or a page that only registers itself, would vanish from the program.
# Every class the sources register for creation by name (wxIMPLEMENT_DYNAMIC_CLASS)
# and every configuration page registration (PageRegistry) must be in the binary
# of the program that holds it:
#   sdview/                                  KavelSdView
#   sdlog/ (the viewer, its format editor)   both programs
#   sdlog/ SD file browser and converter     KavelStudio
#   everything else                          KavelStudio
# Usage: windows_in_programs.sh SOURCE_DIR KAVELSTUDIO KAVELSDVIEW
set -u
src=$1
studio=$2
sdview=$3
for program in "$studio" "$sdview"; do
  if [ ! -x "$program" ]; then
    echo "no program $program"; exit 1
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
nm -C --defined-only "$studio" > "$tmp/KavelStudio" || exit 1
nm -C --defined-only "$sdview" > "$tmp/KavelSdView" || exit 1

# Lines "<file>:<symbol>" of what the sources register.
cd "$src" || exit 1
sources=$(find support ladder editor comm app config sdlog sdview tools -name '*.cpp' | sort)
# shellcheck disable=SC2086
grep -H -o -E 'wxIMPLEMENT_DYNAMIC_CLASS\( *[A-Za-z_0-9]+' $sources |
  sed -E 's/wxIMPLEMENT_DYNAMIC_CLASS\( *//; s/$/::ms_classInfo/' > "$tmp/wanted"
# shellcheck disable=SC2086
grep -H -o -E 'PageRegistry +[A-Za-z_0-9]+\( *&?[A-Za-z_0-9:]+' $sources |
  sed -E 's/PageRegistry +[A-Za-z_0-9]+\( *&?//; s/$/(/' >> "$tmp/wanted"

classes=0
pages=0
missing=0
while IFS=: read -r file symbol; do
  case "$symbol" in
    *::ms_classInfo) classes=$((classes + 1)) ;;
    *) pages=$((pages + 1)) ;;
  esac
  case "$file" in
    sdview/*) programs="KavelSdView" ;;
    sdlog/gui/SdBrownPage.cpp | sdlog/gui/SdConvertPage.cpp) programs="KavelStudio" ;;
    sdlog/*) programs="KavelStudio KavelSdView" ;;
    *) programs="KavelStudio" ;;
  esac
  for program in $programs; do
    if ! grep -qF " $symbol" "$tmp/$program"; then
      echo "$program lacks ${symbol%(} ($file)"
      missing=$((missing + 1))
    fi
  done
done < "$tmp/wanted"

if [ "$classes" -eq 0 ] || [ "$pages" -eq 0 ]; then
  echo "found $classes classes and $pages page registrations in the sources: the search is broken"; exit 1
fi
if [ "$missing" -ne 0 ]; then
  exit 1
fi
echo "$classes classes created by name and $pages page registrations, each in its program"
