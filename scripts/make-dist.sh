#!/usr/bin/env bash
# make-dist.sh LINUX_BUILD WINDOWS_BUILD WEB_BUILD: writes the release archives and the browser
# page into dist/ and checks what each archive holds. The version is the one the Linux tool
# prints with --version.
#   dist/cartpatch-<version>-linux-x86_64.tar.gz    the static tool, its manual page, README, LICENSE
#   dist/cartpatch-<version>-windows-x86_64.zip     cartpatch.exe, the manual page as plain text
#                                                   and as HTML, README, LICENSE
#   dist/cartpatch-<version>-web.html               the browser page, one file
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=$1
windows_build=$2
web_build=$3
bash scripts/install-deps.sh --check --docs
version=$("$linux_build/cartpatch" --version | awk '{ print $2 }')
[ -n "$version" ] || { echo "make-dist: no version from $linux_build/cartpatch" >&2; exit 1; }
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p dist

linux_name=cartpatch-$version-linux-x86_64
mkdir "$stage/$linux_name"
strip -o "$stage/$linux_name/cartpatch" "$linux_build/cartpatch"
cp docs/cartpatch.1 README.md LICENSE "$stage/$linux_name/"
tar -C "$stage" --owner=0 --group=0 --sort=name -czf "dist/$linux_name.tar.gz" "$linux_name"

windows_name=cartpatch-$version-windows-x86_64
mkdir "$stage/$windows_name"
x86_64-w64-mingw32-strip -o "$stage/$windows_name/cartpatch.exe" "$windows_build/cartpatch.exe"
# Plain text without the overstrikes a terminal would turn into bold and underline.
groff -man -Tascii -P-c -P-b -P-u docs/cartpatch.1 > "$stage/$windows_name/cartpatch.txt"
groff -man -Thtml docs/cartpatch.1 > "$stage/$windows_name/cartpatch.html" 2> "$stage/groff.err"
cp README.md LICENSE "$stage/$windows_name/"
(cd "$stage" && cmake -E tar cf "$OLDPWD/dist/$windows_name.zip" --format=zip "$windows_name")

# Each archive must hold exactly its files.
check() {  # check ARCHIVE EXPECTED-NAMES...
  local archive=$1
  shift
  local found expected
  found=$(cmake -E tar tf "$archive" | grep -v '/$' | sort)
  expected=$(printf '%s\n' "$@" | sort)
  if [ "$found" != "$expected" ]; then
    echo "make-dist: $archive holds:" >&2
    echo "$found" >&2
    exit 1
  fi
  echo "$archive ($(stat -c %s "$archive") bytes):"
  cmake -E tar tvf "$archive" | grep -v '/$' | awk '{ print "  " $0 }'
}
check "dist/$linux_name.tar.gz" "$linux_name/cartpatch" "$linux_name/cartpatch.1" \
  "$linux_name/README.md" "$linux_name/LICENSE"
check "dist/$windows_name.zip" "$windows_name/cartpatch.exe" "$windows_name/cartpatch.txt" \
  "$windows_name/cartpatch.html" "$windows_name/README.md" "$windows_name/LICENSE"

# The page is one file that needs nothing beside it.
cp "$web_build/cartpatch.html" "dist/cartpatch-$version-web.html"
echo "dist/cartpatch-$version-web.html ($(stat -c %s "dist/cartpatch-$version-web.html") bytes)"
