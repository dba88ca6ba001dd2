#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test Tolmic, then builds it.
# Installs the missing Debian packages (as root, or through sudo), configures
# the build tree with the mingw-w64 toolchain when it is not configured yet,
# and brings the targets asked for up to date. Safe to run again: it does
# only what is missing. The Wine prefix of the programs is made meanwhile.
#   scripts/setup.sh [TARGET...]
# Without targets it builds everything, the tests and their tools too (as
# ./run-tests needs); ./tolmic asks only for the three programs.
# Environment: TOLMIC_BUILD (build tree, default build in this checkout).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
build=${TOLMIC_BUILD:-$repo/build}

# Build and run (Wine's fonts and OpenGL library are only recommended by wine,
# so they are named), unit tests (googletest sources), program-test runner,
# the independent dBase reader that checks the tables the engine writes, and
# socat, which joins two serial ports for the serial-port tests; the ODBC
# driver manager with the SQLite and PostgreSQL drivers and a PostgreSQL
# server, which the ODBC tests start privately; the independent MIDI-file
# reader and writer of the music tests; the FTP server, the mail sink and
# openssl (their test certificate) of the FTP and mail tests.
packages=(
  g++-mingw-w64-x86-64-posix wine wine64 xvfb fonts-wine libosmesa6 libgl1-mesa-dri
  cmake ninja-build googletest python3 python3-dbfread socat
  unixodbc libsqliteodbc odbc-postgresql postgresql
  python3-mido python3-pyftpdlib python3-aiosmtpd openssl
)

installed() {
  dpkg -s "$1" 2>/dev/null | grep -q '^Status: install ok installed'
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "setup: these packages are missing and neither root nor sudo is available:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}" >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$repo" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake"
fi
# The Wine prefix the programs run in is made while the build runs (its
# wineboot takes many seconds): scripts/wine-run makes it, under a lock, when
# it is missing.
prefix_pid=
if [ ! -f "$build/wineprefix/.tolmic-ready" ]; then
  WINEPREFIX=$build/wineprefix "$here/wine-run" --print-env </dev/null >/dev/null 2>&1 &
  prefix_pid=$!
fi
ninja -C "$build" "$@"
if [ -n "$prefix_pid" ] && ! wait "$prefix_pid"; then
  echo "setup: the Wine prefix $build/wineprefix could not be made yet" >&2
fi
