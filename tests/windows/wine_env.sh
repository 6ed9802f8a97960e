# tests/windows/wine_env.sh: sourced by the Windows test scripts with the Windows build folder
# as $1. Wine's prefix lives in that folder, so that a run needs and leaves nothing elsewhere;
# Wine's own debug messages are off, and so are the .NET and HTML engines it would try to get.
WINDOWS_BUILD=$(realpath "$1")
export WINE=/usr/lib/wine/wine64
export WINEPREFIX="$WINDOWS_BUILD/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
export CARTPATCH_WINDOWS_EXE="$WINDOWS_BUILD/cartpatch.exe"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine: making the prefix $WINEPREFIX" >&2
  "$WINE" wineboot --init >/dev/null 2>&1
  "$(dirname "$WINE")/wineserver" -w
fi
