#!/usr/bin/env bash
# install-deps.sh [--check] [--windows] [--fuzz] [--docs] [--web]: installs, from Debian's
# archive, what building and testing need, and with each choice what that target needs too.
# Packages already present are left alone; every apt-get waits for the package lock. With
# --check nothing is installed: a missing package is named with the command that installs it.
# No make target installs anything: the ones that need a choice run this script with --check.
#   (none)     the compiler, CMake, GoogleTest, clang-format-14 and objdump: make test, the checks
#   --docs     groff (with its HTML output) and man-db: the manual page's test, make dist
#   --fuzz     clang 14 and its libFuzzer runtime: make fuzz
#   --windows  the MinGW-w64 cross compiler, Wine and GoogleTest's sources: make windows
#   --web      emscripten and Chromium, then from npm the puppeteer-core that
#              tests/web/package-lock.json pins, into tests/web/node_modules/: make web and
#              make test-web (puppeteer-core drives the installed Chromium, never downloads one)
set -euo pipefail

check=0
choices=()
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    --windows | --fuzz | --docs | --web) choices+=("$arg") ;;
    *)
      echo "install-deps: unknown choice $arg (use --check, --windows, --fuzz, --docs, --web)" >&2
      exit 2
      ;;
  esac
done

missing=()
web=0
root=$(cd "$(dirname "$0")/.." && pwd)
need() {  # need PACKAGE TEST...: PACKAGE is missing when the test fails
  local package=$1
  shift
  "$@" >/dev/null 2>&1 || missing+=("$package")
}
has_command() { command -v "$1"; }
fuzzer_runtime() {
  compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" ||
    dpkg -s libclang-rt-14-dev
}
groff_html() { has_command groff && groff -Thtml </dev/null; }

# Only the packages of the choices asked for: --check --fuzz checks the fuzzing tools alone.
if [ "$check" = 0 ] || [ "${#choices[@]}" = 0 ]; then
  need g++ has_command g++
  need cmake has_command cmake
  need libgtest-dev test -f /usr/include/gtest/gtest.h
  need clang-format-14 has_command clang-format-14
  need binutils has_command objdump
fi
for choice in "${choices[@]+"${choices[@]}"}"; do
  case "$choice" in
    --docs)
      need groff groff_html
      need man-db has_command man
      ;;
    --fuzz)
      need clang-14 has_command clang++-14
      need libclang-rt-14-dev fuzzer_runtime
      ;;
    --windows)
      need g++-mingw-w64-x86-64-posix has_command x86_64-w64-mingw32-g++-posix
      need wine64 test -x /usr/lib/wine/wine64
      need googletest test -f /usr/src/googletest/CMakeLists.txt
      ;;
    --web)
      need emscripten has_command emcc
      need chromium test -x /usr/bin/chromium
      need npm has_command npm
      web=1
      ;;
  esac
done

# puppeteer-core from npm, once node and npm are there.
puppeteer_version() {  # puppeteer_version FILE: the version a package.json or lock file names
  node -p "const f = require('$1'); (f.packages ? f.packages['node_modules/puppeteer-core'] : f).version" \
    2>/dev/null || true
}
puppeteer_missing() {
  [ "$web" = 1 ] || return 1
  [ "$(puppeteer_version "$root/tests/web/node_modules/puppeteer-core/package.json")" != \
    "$(puppeteer_version "$root/tests/web/package-lock.json")" ]
}
install_puppeteer() {
  echo "install-deps: installing puppeteer-core into tests/web/node_modules/" >&2
  (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
}

if [ "${#missing[@]}" -eq 0 ]; then
  puppeteer_missing || exit 0
  [ "$check" = 1 ] || { install_puppeteer; exit 0; }
  missing+=("puppeteer-core (npm)")
fi
if [ "$check" = 1 ]; then
  echo "missing: ${missing[*]}; install with: bash scripts/install-deps.sh ${choices[*]-}" >&2
  exit 1
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "install-deps: installing ${missing[*]}" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -q \
  --no-install-recommends "${missing[@]}"
if puppeteer_missing; then install_puppeteer; fi
