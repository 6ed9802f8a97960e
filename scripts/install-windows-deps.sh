#!/usr/bin/env bash
# Installs what the Windows build and its tests need from Debian's archive: the MinGW-w64
# cross compiler (posix thread variant), Wine to run the results, and GoogleTest's sources to
# build the unit tests for Windows. Does nothing when all three are present.
set -euo pipefail

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
[ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
[ "${#missing[@]}" -eq 0 ] && exit 0
bash "$(dirname "$0")/apt-install-missing.sh" install-windows-deps "${missing[@]}"
