#!/usr/bin/env bash
# check_includes.sh: fails when a source file includes a header of a layer above its own.
# Layers, top to bottom: driver, front, directives, m6809, symbols, output, the leaves in src/
# itself (run_state.hpp, diagnostics, CRC-32, ...), then the platform layer in platform/ (which
# includes only its own headers). Each layer's state header builds on the run state below it.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {  # rank of a path relative to src/: higher is lower in the stack
  case "$1" in
    driver/*) echo 0 ;; front/*) echo 1 ;; directives/*) echo 2 ;; m6809/*) echo 3 ;;
    symbols/*) echo 4 ;; output/*) echo 5 ;; platform/*) echo 7 ;;
    */*) echo -1 ;;
    *) echo 6 ;;
  esac
}

status=0
while IFS= read -r file; do
  own=${file#src/}
  own_rank=$(rank "$own")
  own_dir=$(dirname "$own")
  while IFS= read -r header; do
    [ -n "$header" ] || continue
    [ -e "src/$header" ] || continue  # not one of ours (a test or system header)
    [ "$(dirname "$header")" = "$own_dir" ] && continue
    header_rank=$(rank "$header")
    if [ "$header_rank" -le "$own_rank" ]; then
      echo "$file: includes \"$header\", which is not below it"
      status=1
    fi
  done < <(sed -n 's/^#include "\(.*\)".*/\1/p' "$file")
done < <(find src -name '*.hpp' -o -name '*.cpp' | sort)

[ "$status" = 0 ] && echo "include layers: ok"
exit "$status"
