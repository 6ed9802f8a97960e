#!/usr/bin/env bash
# count_statics.sh: fails when the program keeps a mutable variable of static storage outside
# src/platform/ beyond the few allowed below. It reads the symbol tables of the compiled
# objects, so namespace-scope, class-static and function-local variables are all seen.
# Usage: scripts/count_statics.sh [build-dir]  (default build-test; the library is built first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}

# What may stay: lookup tables built once on first use and never changed afterwards. Every
# part is handed its run; none keeps a pointer to one.
allowed=(
  'MnemonicIndex::instance()::index'
  '(anonymous namespace)::opcode_map()::map'
)

if [ ! -d "$build" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 >/dev/null
fi
cmake --build "$build" --target cartpatch_core >/dev/null

status=0
found=()
while IFS= read -r object; do
  case "$object" in */src/platform/*) continue ;; esac
  # Objects (type O) in a writable data section; .data.rel.ro is read-only after relocation.
  while IFS= read -r name; do
    found+=("${object#"$build"/CMakeFiles/cartpatch_core.dir/}: $name")
  done < <(objdump -t -C "$object" |
    awk '$0 ~ / O \.(bss|data|tbss|tdata)/ && $0 !~ /\.data\.rel\.ro/ {
           sub(/^.* O [^ ]+[ \t]+[0-9a-f]+[ \t]+/, ""); sub(/^\.hidden /, ""); print }' |
    grep -v -e '^guard variable for ' -e '^__' -e '^\.' -e '^DW\.ref\.' || true)
done < <(find "$build/CMakeFiles/cartpatch_core.dir/src" -name '*.o' | sort)

for entry in "${found[@]+"${found[@]}"}"; do
  name=${entry#*: }
  ok=0
  for allow in "${allowed[@]}"; do [ "$name" = "$allow" ] && ok=1; done
  if [ "$ok" = 0 ]; then
    echo "mutable static: $entry"
    status=1
  fi
done
count=${#found[@]}
[ "$status" = 0 ] && echo "mutable statics outside src/platform/: $count, all allowed"
exit "$status"
