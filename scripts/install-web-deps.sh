#!/usr/bin/env bash
# Installs what `make web` and `make test-web` need: Debian's emscripten (with clang 14 and the
# node modules its linker loads) and Chromium, then puppeteer-core from npm into tests/web/
# at the version package-lock.json pins. puppeteer-core drives the installed Chromium and never
# downloads a browser. Does nothing that is already done.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
[ -x /usr/bin/chromium ] || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
if [ "${#missing[@]}" -ne 0 ]; then
  bash scripts/apt-install-missing.sh install-web-deps "${missing[@]}"
fi

wanted=$(node -p 'require("./tests/web/package.json").dependencies["puppeteer-core"]')
have=$(node -p 'try { require("./tests/web/node_modules/puppeteer-core/package.json").version } catch { "" }')
if [ "$have" != "$wanted" ]; then
  echo "install-web-deps: installing puppeteer-core $wanted into tests/web/" >&2
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
