#!/usr/bin/env bash
# Soak run: the bot plays the headless game for an hour of game time while the game samples its
# resident memory, heap in use, object count and running routines (one soak_sample line every
# --every seconds); it fails when the game crashes, or when a figure grows beyond its bound after
# the warm-up (the game's own verdict, the soak line at the end). Not part of ./test, which runs a
# twenty-second soak of the same kind (SoakScenario).
#
#   scripts/soak.sh                        an hour of bot play in the Release build
#   scripts/soak.sh --seconds 600 --seed 3 ten minutes on another track
#   scripts/soak.sh --asan                 the same in the sanitizer build (slower; memory errors
#                                          and leaks fail it too, the resident set is not judged)
#   scripts/soak.sh --every 30 --warmup 300
#
# The samples and the verdict are kept in build/soak/soak-SEED.jsonl.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
every=10
warmup=60
seed=7
asan=0
while [ $# -gt 0 ]; do
  case "$1" in
    --asan)
      asan=1
      shift
      continue
      ;;
    -h | --help)
      sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    --seconds | --every | --warmup | --seed) ;;
    *)
      echo "soak.sh: unknown argument '$1' (try --help)" >&2
      exit 2
      ;;
  esac
  # The rest take a value: seconds, or the seed's whole number.
  pattern='^[0-9]+([.][0-9]+)?$'
  [ "$1" = --seed ] && pattern='^[0-9]+$'
  [ $# -ge 2 ] && [[ "$2" =~ $pattern ]] || { echo "soak.sh: $1 needs a number, not '${2-}'" >&2; exit 2; }
  declare "${1#--}=$2"
  shift 2
done

./scripts/deps.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ "$asan" -eq 1 ]; then
  BUILD=build/asan
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_SANITIZE=ON -DQM_BENCH=OFF "${launcher[@]}" >/dev/null
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  BUILD=build/release
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
fi
cmake --build "$BUILD" --target quillmarsh

mkdir -p build/soak
log="build/soak/soak-$seed.jsonl"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf '0 set gameGuide NO\n' >"$data/script.txt"
echo "soak.sh: $seconds s of bot play on seed $seed ($BUILD), samples every $every s after $warmup s, into $log"
status=0
"$BUILD/src/quillmarsh" --headless --soak --seconds "$seconds" --soak-every "$every" --soak-warmup "$warmup" \
  --seed "$seed" --data-dir "$data/profile" --script "$data/script.txt" >"$log" || status=$?
if [ "$status" -gt 128 ]; then
  echo "soak.sh: the game crashed (signal $((status - 128))); the samples so far are in $log" >&2
  exit 1
fi
grep '"event":"soak"' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "soak.sh: failed (exit status $status)" >&2
  exit 1
fi
echo "soak.sh: held"
