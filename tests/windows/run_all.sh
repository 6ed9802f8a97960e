#!/usr/bin/env bash
# tests/windows/run_all.sh WINDOWS_BUILD TEST_BUILD LINUX_BUILD: every Windows test under Wine:
# the platform layer's unit tests, the end-to-end cases and golden outputs of the Linux harness
# against cartpatch.exe (less the cases of not_applicable.txt), the comparison of Linux and
# Windows outputs, and the interruption test. Ends with a count of the steps that passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/windows/wine_env.sh
source "$here/wine_env.sh" "$1"
test_build=$(realpath "$2")
linux_build=$(realpath "$3")

skipped=$(grep -v '^#' "$here/not_applicable.txt" | awk 'NF { printf ":Cases/EndToEnd.MatchesExpectedOutputs/%s", $1 }')
passed=0 failed=0
step() {  # step NAME COMMAND...: runs one step and counts it
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then passed=$((passed + 1)); else echo "=== $name FAILED"; failed=$((failed + 1)); fi
}
step "platform unit tests" "$WINE" "$WINDOWS_BUILD/tests/platform/platform_tests.exe"
step "end-to-end cases and golden outputs" env CARTPATCH_UNDER_TEST="$here/cartpatch_under_wine.sh" \
  "$test_build/cartpatch_tests" --gtest_brief=1 \
  --gtest_filter="Cases/EndToEnd.*:Runs/GoldenOutputs.*:-${skipped#:}"
step "Linux and Windows outputs compared" bash "$here/compare_outputs.sh" \
  "$linux_build/cartpatch" "$linux_build/gen_patch"
step "Ctrl-C during pass 2" bash "$here/interrupt_test.sh" "$linux_build/gen_patch"
"$(dirname "$WINE")/wineserver" -k 2> /dev/null || true
echo "windows: $passed passed, $failed failed"
[ "$failed" = 0 ]
