#!/usr/bin/env bash
# Runs the test binaries that draw through a real GL context (an offscreen window on Mesa's
# software rasterizer) N times in the sanitizer build, leak checker on as in ./test, and stops at
# the first run that fails, printing its output. A run starts each binary once with all of its GL
# suites, so every run opens, uses and closes the window and ends the process: the path on which
# the driver's threads meet the leak checker. A soak run of its own, not part of ./test.
#
#   scripts/repeat-gl-tests.sh [N=200] [JOBS=6]
#
# Build build/asan first (./test does); BUILD=dir picks another sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD=${BUILD:-build/asan}
COUNT=${1:-200}
JOBS=${2:-6}
[[ "$COUNT" =~ ^[1-9][0-9]*$ && "$JOBS" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [N] [JOBS]" >&2; exit 2; }

# One line per binary: its path in the build and the GoogleTest filter of its GL suites.
export GL_BINARIES="tests/qm_tests_engine_render SceneRenderTest.*:ScreenshotTest.*:CanvasRenderTest.*
tests/qm_tests_content CharacterSheetTest.*"
while read -r binary _; do
  [ -x "$BUILD/$binary" ] || { echo "repeat-gl-tests: $BUILD/$binary is missing (build $BUILD first)" >&2; exit 2; }
done <<<"$GL_BINARIES"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
LOGS=$(mktemp -d)
export LOGS
trap 'rm -rf "$LOGS"' EXIT

# Run number $1: every GL binary once; a failing binary leaves its log and stops xargs (status 255).
run_once() {
  while read -r binary filter; do
    local log="$LOGS/run-$1-${binary##*/}.log"
    "$BUILD/$binary" --gtest_filter="$filter" >"$log" 2>&1 || exit 255
    rm -f "$log"
  done <<<"$GL_BINARIES"
}
export -f run_once

seq 1 "$COUNT" | xargs -P "$JOBS" -I{} bash -c 'run_once {}' 2>/dev/null || true
if [ -n "$(ls -A "$LOGS")" ]; then
  for log in "$LOGS"/*; do
    echo "repeat-gl-tests: $(basename "$log" .log) failed:" >&2
    tail -n 40 "$log" >&2
  done
  exit 1
fi
echo "repeat-gl-tests: $COUNT runs of every GL test binary passed"
