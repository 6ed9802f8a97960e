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
bash "$(dirname "$0")/apt-install-missing.sh" install-fuzz-deps clang-14 libclang-rt-14-dev
