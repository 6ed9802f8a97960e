#!/usr/bin/env bash
# tests/windows/interrupt_test.sh GEN_PATCH: interrupts cartpatch.exe under Wine during pass 2
# and checks that the run cleaned up as on Linux: no temporary output and no work file left, the
# image and reports of an earlier run untouched, and the status of a program Ctrl-C ended.
# Wine turns SIGINT into Ctrl-C for the program (SIGTERM would kill Wine without the handler).
# Environment from wine_env.sh.
set -euo pipefail
gen_patch=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A patch large enough that pass 2 lasts about a second under Wine, with every report on.
"$gen_patch" rom 8192 > game.vec
"$gen_patch" normal 3000000 > patch.asm
earlier=(./-patched.vec game.lst game.sym game.crf)
for file in "${earlier[@]}"; do echo "earlier $file" > "$file"; done

"$WINE" "$CARTPATCH_WINDOWS_EXE" -q --nowarn -l -s -x game.vec patch.asm 2> stderr &
pid=$!
# Pass 2 begins when the outputs are opened: their temporaries appear beside their targets.
in_pass_2=no
for _ in $(seq 3000); do
  if compgen -G '.cartpatch-*' > /dev/null; then in_pass_2=yes; break; fi
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.005
done
[ -e Fwd_refs ] && work_file_seen=yes || work_file_seen=no
kill -INT "$pid" 2> /dev/null || true
status=0
wait "$pid" || status=$?

# The handler removes the temporaries while the run still holds them open (FILE_SHARE_DELETE):
# each goes when its last handle closes. Windows closes them all before the parent sees the
# exit; Wine's server does so a moment later, which is waited for here.
for _ in $(seq 500); do
  compgen -G '.cartpatch-*' > /dev/null || break
  sleep 0.01
done
failures=0
check() {  # check DESCRIPTION COMMAND...: counts a failure when the command fails
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
check "interrupted in pass 2, with the work file there" [ "$in_pass_2$work_file_seen" = yesyes ]
# STATUS_CONTROL_C_EXIT is 0xC000013A; Wine passes on its low byte.
check "status of a program Ctrl-C ended (58), got $status" [ "$status" = 58 ]
check "no temporary output left" bash -c '! compgen -G ".cartpatch-*" > /dev/null'
check "no work file left" [ ! -e Fwd_refs ]
for file in "${earlier[@]}"; do
  check "$file as before" [ "$(cat "$file")" = "earlier $file" ]
done
[ "$failures" = 0 ]
