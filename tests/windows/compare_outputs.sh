#!/usr/bin/env bash
# tests/windows/compare_outputs.sh LINUX_BINARY GEN_PATCH: runs the Linux tool and cartpatch.exe
# (under Wine, environment from wine_env.sh) on the same inputs in every output mode and
# fails on any difference in the files left behind, standard error or the exit status. Inputs:
# the example cartridge with its patch, and a ROM and a patch of a few thousand lines made by
# the patch generator (plain and with every name referred to before it is defined).
set -euo pipefail
linux=$(realpath "$1")
gen_patch=$(realpath "$2")
examples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/example" "$work/generated" "$work/forward"
cp "$examples/hello.vec" "$examples/hello_patch.asm" "$examples/vectrex.inc" "$work/example/"
"$gen_patch" rom 8192 > "$work/generated/game.vec"
"$gen_patch" normal 4000 > "$work/generated/patch.asm"
cp "$work/generated/game.vec" "$work/forward/"
"$gen_patch" forward 3000 > "$work/forward/patch.asm"

modes=(
  ""
  "-l -c"
  "-s -x"
  "-S -b"
  "--ips --bps -m"
  "--strict -l -m"
  "-D"
  "-q"
  "--nowarn"
  "-l -c -s -x -S -b -m --ips --bps"
)
runs=0 differences=0
for input in example generated forward; do
  case $input in
    example) files=(hello.vec hello_patch.asm) ;;
    *) files=(game.vec patch.asm) ;;
  esac
  for mode in "${modes[@]}"; do
    # shellcheck disable=SC2206  # a mode is a list of options
    options=($mode)
    for system in linux windows; do
      dir="$work/$input-$system"
      rm -rf "$dir"
      cp -r "$work/$input" "$dir"
      if [ "$system" = linux ]; then tool=("$linux"); else tool=("$WINE" "$CARTPATCH_WINDOWS_EXE"); fi
      status=0
      (cd "$dir" && exec "${tool[@]}" "${options[@]}" "${files[@]}" > stdout 2> stderr) || status=$?
      echo "$status" > "$dir/status"
    done
    runs=$((runs + 1))
    if ! diff -r "$work/$input-linux" "$work/$input-windows" > "$work/diff"; then
      differences=$((differences + 1))
      echo "DIFFERENT: $input with options '$mode'"
      head -c 4000 "$work/diff"
    fi
  done
done
echo "compare: $runs runs, $differences with a difference between Linux and Windows"
[ "$differences" = 0 ]
