#!/usr/bin/env bash
# make install and make uninstall into a staging directory, with the default PREFIX and with
# another: both files arrive where they belong, the tool runs, the manual page renders through
# man -l without a warning, and uninstall leaves no file behind.
#   install_test.sh <source-dir> <build-dir> <expected --version line>
set -euo pipefail
src=$1
build=$2
want_version=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# The tool is built already; -o tool keeps make from configuring or building again. The
# variables of an outer make (the one running the tests) must not reach this one.
run_make() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory -s -C "$src" -o tool \
    BUILD_DIR="$build" DESTDIR="$stage" "$@"
}

fail() {
  echo "install_test: $*" >&2
  exit 1
}

for prefix in "" /opt/cp; do
  if [ -n "$prefix" ]; then
    run_make install PREFIX="$prefix" >/dev/null
    root=$stage$prefix
  else
    run_make install >/dev/null
    root=$stage/usr/local
  fi
  [ -x "$root/bin/cartpatch" ] || fail "no executable $root/bin/cartpatch"
  cmp "$src/docs/cartpatch.1" "$root/share/man/man1/cartpatch.1" ||
    fail "installed manual page differs from docs/cartpatch.1"
  got=$("$root/bin/cartpatch" --version)
  [ "$got" = "$want_version" ] || fail "installed tool says \"$got\", not \"$want_version\""
  if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings=all -l "$root/share/man/man1/cartpatch.1" \
      2>&1 >/dev/null) || fail "man -l failed: $warnings"
    [ -z "$warnings" ] || fail "man -l warns: $warnings"
  fi

  if [ -n "$prefix" ]; then run_make uninstall PREFIX="$prefix"; else run_make uninstall; fi
  left=$(find "$stage" -type f -o -type l)
  [ -z "$left" ] || fail "left after uninstall: $left"
  rm -rf "${stage:?}"/*
done
echo "install and uninstall work with the default and another PREFIX"
