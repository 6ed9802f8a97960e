#!/usr/bin/env bash
# Records the golden outputs from the actual outputs the last golden test run left behind:
#   tests/e2e/golden/record.sh build
# Only do this with a binary whose outputs are known to be right; read the full files it copies.
set -euo pipefail
actual="$1/golden-actual"
golden=$(dirname "$(realpath "$0")")
[ -d "$actual" ] || { echo "run the golden test in $1 first" >&2; exit 1; }
cat "$actual"/*/manifest > "$golden/manifest"
# Small outputs kept whole, so that a failure can show the first line that differs.
rm -rf "$golden/full"
for kept in plain/stderr nowarn/stderr symbols_xref/game.sym symbols_xref/game.crf; do
  mkdir -p "$golden/full/$(dirname "$kept")"
  cp "$actual/$kept" "$golden/full/$kept"
done
echo "recorded $(wc -l < "$golden/manifest") outputs"
