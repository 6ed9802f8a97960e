#!/usr/bin/env bash
# tests/windows/cartpatch_under_wine.sh: runs cartpatch.exe under Wine with the arguments given,
# as the end-to-end harness runs a binary (CARTPATCH_UNDER_TEST names this script). The
# environment comes from wine_env.sh.
exec "$WINE" "$CARTPATCH_WINDOWS_EXE" "$@"
