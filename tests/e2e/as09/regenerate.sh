#!/usr/bin/env bash
# regenerate.sh: rebuilds table.txt and each sources/<name>/expected.s19 with as09 1.42 (-i,
# optimiser on). AS09 names the script that runs as09 (default: the shared oracle beside the repo).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export AS09=${AS09:-$here/../../../../shared/oracles/as09/run-as09.sh}
statements=$(mktemp)
trap 'rm -f "$statements"' EXIT
python3 "$here/generate_table.py" > "$statements"
python3 "$here/record_table.py" "$statements" > "$here/table.txt"
for dir in "$here"/sources/*/; do
  [ -f "$dir/main.asm" ] || continue
  (cd "$dir" && "$AS09" -i -s -oexpected.s19 main.asm > /dev/null && rm -f main.lst)
  echo "recorded ${dir#"$here"/}expected.s19" >&2
done
