#!/usr/bin/env bash
# Records the expected outputs of one end-to-end case from the current binary:
#   tests/e2e/record.sh build/cartpatch tests/e2e/cases/<name>
# Read every file it writes before you commit it: a recorded mistake is still a mistake.
set -euo pipefail
binary=$(realpath "$1")
case_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
for entry in "$case_dir"/* "$case_dir"/.[!.]*; do
  [ -e "$entry" ] || [ -L "$entry" ] || continue
  name=$(basename "$entry")
  [ "$name" = args ] || [ "$name" = expected ] || cp -a "$entry" "$work/run/"
done
(cd "$work/run" && find . \( -type f -o -type l \) | sort) > "$work/before"
cp -a "$work/run" "$work/inputs"
mapfile -t args < "$case_dir/args"
set +e
(cd "$work/run" && exec -a cartpatch "$binary" "${args[@]}" > "$work/stdout" 2> "$work/stderr")
status=$?
set -e
rm -rf "$case_dir/expected"
mkdir -p "$case_dir/expected/files"
echo "$status" > "$case_dir/expected/status"
cp "$work/stderr" "$case_dir/expected/stderr"
[ -s "$work/stdout" ] && cp "$work/stdout" "$case_dir/expected/stdout"
(cd "$work/run" && find . \( -type f -o -type l \) | sort) > "$work/after"
# New files, and inputs the run changed (a symbolic link replaced by a file counts).
while read -r file; do
  old="$work/inputs/$file" new="$work/run/$file"
  if [ -e "$old" ] || [ -L "$old" ]; then
    if [ -L "$old" ] && [ -L "$new" ] && [ "$(readlink "$old")" = "$(readlink "$new")" ]; then continue; fi
    if [ ! -L "$old" ] && [ ! -L "$new" ] && cmp -s "$old" "$new"; then continue; fi
  fi
  mkdir -p "$(dirname "$case_dir/expected/files/$file")"
  cp -a "$new" "$case_dir/expected/files/$file"
done < "$work/after"
comm -23 "$work/before" "$work/after" | sed 's|^\./||' > "$work/removed"
[ -s "$work/removed" ] && cp "$work/removed" "$case_dir/expected/removed"
rmdir "$case_dir/expected/files" 2>/dev/null || true
echo "recorded $(basename "$case_dir"): status $status"
