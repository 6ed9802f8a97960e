#!/usr/bin/env bash
# Installs what the manual page's test needs, groff and man-db, from Debian's archive;
# does nothing when groff is already present.
set -euo pipefail

if command -v groff >/dev/null; then
  exit 0
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "install-doc-deps: installing groff and man-db" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  groff man-db
