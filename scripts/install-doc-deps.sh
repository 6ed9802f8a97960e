#!/usr/bin/env bash
# Installs what the manual page's test and the release archives need, groff (with its HTML
# output, which groff-base lacks) and man-db, from Debian's archive; does nothing when they are
# already present.
set -euo pipefail

if command -v groff >/dev/null && groff -Thtml </dev/null >/dev/null 2>&1; then
  exit 0
fi
bash "$(dirname "$0")/apt-install-missing.sh" install-doc-deps groff man-db
