#!/usr/bin/env bash
# apt-install-missing.sh WHO PACKAGE...: installs Debian packages non-interactively, through
# sudo when not root. The install-*-deps scripts call it once they found something missing.
# An install waits up to 5 minutes for the package lock another program holds, instead of failing.
set -euo pipefail
who=$1
shift
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "$who: installing $*" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -o DPkg::Lock::Timeout=300 -y -q --no-install-recommends "$@"
