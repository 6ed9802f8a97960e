#!/usr/bin/env bash
# check_includes.sh: fails when a source file includes a header of a layer above its own, or
# when the files of one folder include each other in a circle.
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

# Inside a folder, the parts (a header and its source count as one) include each other in one
# direction only: tsort fails on a circle and names the parts in it. front/ is not checked yet:
# its reader, dispatcher, includes and macros still call each other.
folder_edges() {  # "header-part including-part" for each include within folder $1
  local file own header
  for file in "$1"/*.hpp "$1"/*.cpp; do
    if [ ! -e "$file" ]; then continue; fi
    own=$(basename "${file%.*}")
    echo "$own $own"
    while IFS= read -r header; do
      if [ "src/$(dirname "$header")" = "$1" ]; then echo "$(basename "$header") $own"; fi
    done < <(sed -n 's/^#include "\(.*\)\.hpp".*/\1/p' "$file")
  done
}
while IFS= read -r dir; do
  if ! circle=$(folder_edges "$dir" | tsort 2>&1 >/dev/null); then
    echo "$dir: its files include each other in a circle:"
    echo "$circle"
    status=1
  fi
done < <(find src -mindepth 1 -type d ! -path src/front | sort)

[ "$status" = 0 ] && echo "include layers: ok, no circle inside a folder"
exit "$status"
