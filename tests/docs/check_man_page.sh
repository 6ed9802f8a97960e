#!/usr/bin/env bash
# Renders a manual page with groff's man macros and every warning on; fails when groff says
# anything at all, when a line runs past 80 columns, or when the page's header names
# another version than the build's.
#   check_man_page.sh page.1 "cartpatch 1.0.0"
set -euo pipefail
page=$1
version=$2
if ! command -v groff >/dev/null; then
  # CTest counts status 77 as skipped.
  echo "skipped: groff is not installed (Debian package groff; scripts/install-deps.sh --docs installs it)"
  exit 77
fi
status=0
warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1) || status=$?
if [ -n "$warnings" ] || [ "$status" -ne 0 ]; then
  printf 'groff (status %d):\n%s\n' "$status" "$warnings" >&2
  exit 1
fi
# Rendered for a terminal of 80 columns: example lines are never broken, so they must fit.
long=$(groff -man -Tascii -rLL=78n -P-cbou "$page" | awk 'length($0) > 80' || true)
if [ -n "$long" ]; then
  printf 'lines longer than 80 columns:\n%s\n' "$long" >&2
  exit 1
fi
if ! grep -q "^\.TH CARTPATCH 1 \"[^\"]*\" \"$version\"" "$page"; then
  echo "the .TH line of $page does not name \"$version\"" >&2
  exit 1
fi
echo "$page renders without warnings"
