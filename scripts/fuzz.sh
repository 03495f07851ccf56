#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with ASan and UBSan, in build/fuzz) and runs each for
# a while on its corpus. The corpus of a target grows in build/fuzz/corpus/NAME from its seeds
# (fuzz/seeds/NAME, and the shipped files of its kind); what a target finds is written to
# build/fuzz/findings/ and makes the script fail. The targets and their seeds are declared in
# fuzz/CMakeLists.txt; ./test replays every target's seeds.
#
#   scripts/fuzz.sh                       every target for 60 s
#   scripts/fuzz.sh --seconds 3600 tracks one target for an hour
#   scripts/fuzz.sh --seed 1 --seconds 10 each target from the same start every time, as in CI
#   scripts/fuzz.sh --list                the target names
#
# A finding replays with build/fuzz/fuzz/fuzz_NAME FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=60
seed=()
list=0
chosen=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds)
      [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: --seconds needs a whole number of seconds" >&2; exit 2; }
      SECONDS_EACH="$2"
      shift 2
      ;;
    --seed)
      [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: --seed needs a whole number above 0" >&2; exit 2; }
      seed=(-seed="$2")
      shift 2
      ;;
    --list)
      list=1
      shift
      ;;
    -h | --help)
      sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      chosen+=("$1")
      shift
      ;;
  esac
done

./scripts/deps.sh fuzz
BUILD=build/fuzz
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Optimised a little for speed, with line tables for readable reports and assertions left on.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
  -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQM_FUZZ=ON -DQM_TESTS=OFF -DQM_BENCH=OFF "${launcher[@]}" >/dev/null

# Each line of the list: NAME SEED-FOLDER...
declare -A SEEDS
TARGETS=()
while read -r name folders; do
  TARGETS+=("$name")
  SEEDS[$name]="$folders"
done <"$BUILD/fuzz/targets.txt"
if [ "$list" -eq 1 ]; then
  printf '%s\n' "${TARGETS[@]}"
  exit 0
fi
for name in "${chosen[@]}"; do
  [ -n "${SEEDS[$name]+set}" ] || { echo "fuzz.sh: no fuzz target '$name' (try --list)" >&2; exit 2; }
done
[ ${#chosen[@]} -gt 0 ] || chosen=("${TARGETS[@]}")
cmake --build "$BUILD" --target "${chosen[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$BUILD/findings"
failed=()
for name in "${chosen[@]}"; do
  corpus="$BUILD/corpus/$name"
  mkdir -p "$corpus"
  read -r -a seeds <<<"${SEEDS[$name]}"
  echo "== fuzz_$name for ${SECONDS_EACH} s"
  log="$BUILD/findings/$name.log"
  if "$BUILD/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "${seed[@]}" -artifact_prefix="$BUILD/findings/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    grep -E "^stat::(number_of_executed_units|new_units_added)" "$log" | tr '\n' ' '
    echo
  else
    failed+=("$name")
    grep -E "ERROR|SUMMARY|Test unit written" "$log" || tail -20 "$log"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]}; see $BUILD/findings/" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
