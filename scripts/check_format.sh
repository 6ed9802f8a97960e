#!/usr/bin/env bash
# check_format.sh: fails when clang-format-14 would change a C++ file under src/, tests/, fuzz/,
# bench/ or web/. Tables aligned by hand sit between "// clang-format off" and "// clang-format on".
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format-14 >/dev/null; then
  echo "check_format: clang-format-14 is missing; install with: bash scripts/install-deps.sh" >&2
  exit 1
fi
mapfile -t files < <(find src tests fuzz bench web -path tests/web/node_modules -prune -o \( -name '*.cpp' -o -name '*.hpp' \) -print | sort)
if clang-format-14 --dry-run --Werror "${files[@]}"; then
  echo "formatting: ok (${#files[@]} files)"
else
  echo "formatting: run clang-format-14 -i on the files above" >&2
  exit 1
fi
