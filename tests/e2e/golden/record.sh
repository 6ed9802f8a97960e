#!/usr/bin/env bash
# Records the golden outputs from the actual outputs the last golden test run left behind:
#   tests/e2e/golden/record.sh build-test
# Only do this with a binary whose outputs are known to be right: read the diff it makes.
set -euo pipefail
actual="$1/golden-actual"
golden=$(dirname "$(realpath "$0")")
[ -d "$actual" ] || { echo "run the golden test in $1 first" >&2; exit 1; }
for run in "$actual"/*/; do
  name=$(basename "$run")
  rm -rf "${golden:?}/$name"
  cp -r "$run" "$golden/$name"
done
echo "recorded $(find "$golden" -mindepth 2 -type f -not -path '*/inputs/*' | wc -l) files"
