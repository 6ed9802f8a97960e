#!/usr/bin/env bash
# Installs what the manual page's test needs, groff and man-db, from Debian's archive;
# does nothing when groff is already present.
set -euo pipefail

if command -v groff >/dev/null; then
  exit 0
fi
bash "$(dirname "$0")/apt-install-missing.sh" install-doc-deps groff man-db
