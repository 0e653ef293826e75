#!/bin/bash
# Installs the Debian packages the build (and with "test", the tests) need.
# Idempotent, and silent when everything is already there.
set -euo pipefail

pkgs=(g++ cmake ninja-build pkg-config ccache
      libwxgtk3.2-dev libwxgtk-webview3.2-dev zlib1g-dev libfparser-dev
      libgtest-dev libgmock-dev libbenchmark-dev)
if [ "${1:-}" = "test" ]; then
  pkgs+=(xvfb xauth xclip socat srecord gzip openssl libc-bin locales
         python3 python3-intelhex python3-xlrd python3-pymodbus python3-crcmod
         libmodbus-dev sdcc sdcc-ucsim
         python3-serial libx11-dev fonts-droid-fallback)
fi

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
