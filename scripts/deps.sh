#!/bin/bash
# Installs the Debian packages the build (and with "test", the tests) need.
# Idempotent, and silent when everything is already there.
set -euo pipefail

# The build runs python3 to draw the program's pictures and gettext's msgfmt for the
# language catalogues; the program needs the library's catalogues (wx3.2-i18n),
# libcurl for the update check and a font with the Chinese characters of its texts.
pkgs=(g++ cmake ninja-build pkg-config ccache python3 gettext
      libwxgtk3.2-dev libwxgtk-webview3.2-dev wx3.2-i18n libcurl4-openssl-dev zlib1g-dev libfparser-dev libssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei)
# The tests: the programs they start (Xvfb, xclip, socat, gzip, openssl, iconv and
# localedef, base64 and date from coreutils, LibreOffice's soffice for workbooks, gcc
# for the generated controller cores, tzdata for their dates in other time zones),
# Debian's python3 with every module the test scripts import (the pymodbus peer's
# serial server needs serial_asyncio), and the libraries the test peers and GUI tests link;
# sdcc, sdcc-ucsim, srecord, python3-intelhex and binutils (objcopy) check the 8051 code
# and the HEX files; desktop-file-utils checks the desktop entries, shared-mime-info,
# xdg-utils and GLib's gio the project file type; weston is the Wayland desktop beside
# the X server of the display backend's tests (weston-debug shows its windows,
# weston-screenshooter its screen), and xauth writes their X authority files; the printouts
# are rendered to PDF through cairo and read with poppler-utils; jq reads the tag JSON;
# node's URLSearchParams checks the MQTT sign-in's URL encoding; the session tests run a
# private dbus-daemon with stand-ins of the login manager and the portal (python3-dbus, python3-gi);
# openbox is the window manager of the start-up checks that run with one, and xdotool drives
# KavelStudio as a program through the display.
if [ "${1:-}" = "test" ]; then
  pkgs+=(xvfb xauth xclip socat srecord gzip openssl libc-bin locales coreutils gcc tzdata
         python3 python3-intelhex python3-xlrd python3-pymodbus python3-serial-asyncio
         python3-crcmod python3-serial libmodbus-dev sdcc sdcc-ucsim libreoffice-calc-nogui binutils
         desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin weston
         libx11-dev fonts-droid-fallback
         fonts-dejavu-core imagemagick python3-pil crudini xxd jq
         libcairo2-dev poppler-utils nodejs dbus-daemon python3-dbus python3-gi openbox xdotool)
fi

# KAVEL_DEPS_LIST=1: only print the packages, one a line.
if [ -n "${KAVEL_DEPS_LIST:-}" ]; then printf '%s\n' "${pkgs[@]}"; exit 0; fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
