#!/usr/bin/env bash
# examples/run_demo.sh: patches the demo cartridge with the demo patch, with every output on.
#   bash examples/run_demo.sh <cartpatch-binary> <out-dir>
# The ROM, the patch and the file it includes are copied to the out dir, so all outputs land there.
set -euo pipefail
binary=$(realpath "${1:?usage: run_demo.sh <cartpatch-binary> <out-dir>}")
out=${2:?usage: run_demo.sh <cartpatch-binary> <out-dir>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

mkdir -p "$out"
cp "$here/hello.vec" "$here/hello_patch.asm" "$here/vectrex.inc" "$out/"
cd "$out"
rm -f hello.lst hello.sym hello.crf hello.s19.tmp hello-blink.vec
"$binary" -l -s -x -S hello.vec hello_patch.asm

dir=$(pwd)
echo
echo "Demo outputs in $dir:"
echo "  patched image   $dir/hello-blink.vec"
echo "  listing         $dir/hello.lst"
echo "  symbols         $dir/hello.sym"
echo "  cross-reference $dir/hello.crf"
echo "  S-records       $dir/hello.s19.tmp"
