#!/usr/bin/env bash
# Installs what `make fuzz` needs, clang 14 and its libFuzzer runtime, from Debian's archive;
# does nothing when both are already present.
set -euo pipefail

runtime_present() {
  compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
    dpkg -s libclang-rt-14-dev >/dev/null 2>&1
}

if command -v clang++-14 >/dev/null && runtime_present; then
  exit 0
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "install-fuzz-deps: installing clang-14 and libclang-rt-14-dev" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  clang-14 libclang-rt-14-dev
