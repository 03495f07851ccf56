#!/usr/bin/env bash
# Writes screenshots of every page, dialog and world situation of the game into one folder, so the
# look can be reviewed at a glance (open index.html there). The pages and dialogs are pictured in
# English, Arabic and Japanese, the world situations once. Every picture is reached the way a
# player reaches it, by clicks, swipes and taps in the scenario scripts of scripts/gallery/.
#
#   scripts/gallery.sh [OUT_DIR]       default: ${TMPDIR:-/tmp}/quillmarsh-gallery
#
# QM_BINARY names the game to run (default: build/release/src/quillmarsh, else build/asan/...).
# QM_GALLERY_JOBS runs that many games at once (default 3).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
out="${1:-${TMPDIR:-/tmp}/quillmarsh-gallery}"
jobs="${QM_GALLERY_JOBS:-3}"

binary="${QM_BINARY:-}"
if [[ -z "$binary" ]]; then
  for candidate in "$root/build/release/src/quillmarsh" "$root/build/asan/src/quillmarsh"; do
    if [[ -x "$candidate" ]]; then binary="$candidate"; break; fi
  done
fi
if [[ -z "$binary" || ! -x "$binary" ]]; then
  echo "gallery: no game to run: build it first or set QM_BINARY (tried build/release and build/asan)" >&2
  exit 2
fi
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "gallery: QM_GALLERY_JOBS must be a positive number, not '$jobs'" >&2
  exit 2
fi

mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/quillmarsh-gallery-work.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# One game: a scenario in a language, on a profile of its own, pictures written into $out.
play() {
  local scenario="$1" language="$2" code="$3"
  local name="$scenario-$code"
  sed "s/{lang}/$code/g" "$here/gallery/$scenario.txt" > "$work/$name.txt"
  if ! (cd "$out" && "$binary" --headless --data-dir "$work/$name-profile" --system-language "$language" \
          --seed 7 --script "$work/$name.txt" --log-events > "$work/$name.log" 2> "$work/$name.err"); then
    echo "gallery: $scenario in $language failed:" >&2
    tail -n 20 "$work/$name.err" >&2
    return 1
  fi
  # A click on something not shown means the scenario no longer reaches its page.
  if grep -q '"event":"click_failed"' "$work/$name.log"; then
    echo "gallery: $scenario in $language: a click missed:" >&2
    grep '"event":"click_failed"' "$work/$name.log" >&2
    return 1
  fi
  echo "gallery: $scenario in $language done"
}

runs=()
for scenario in menu run; do
  for language in English:EN Arabic:SA Japanese:JP; do runs+=("$scenario ${language%%:*} ${language##*:}"); done
done
runs+=("world English EN")

failed=0
pids=()
for entry in "${runs[@]}"; do
  # shellcheck disable=SC2086
  play $entry &
  pids+=($!)
  if (( ${#pids[@]} >= jobs )); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

# An index to look at everything at once.
{
  echo '<!doctype html><meta charset="utf-8"><title>Quillmarsh gallery</title>'
  echo '<style>body{background:#222;color:#eee;font-family:sans-serif}figure{display:inline-block;margin:6px}'
  echo 'img{width:240px;border:1px solid #555}figcaption{font-size:12px}</style>'
  for picture in "$out"/*.png; do
    [[ -e "$picture" ]] || continue
    base="$(basename "$picture")"
    echo "<figure><a href=\"$base\"><img src=\"$base\" loading=\"lazy\"></a><figcaption>$base</figcaption></figure>"
  done
} > "$out/index.html"

count=$(find "$out" -maxdepth 1 -name '*.png' | wc -l)
echo "gallery: $count pictures in $out (index.html)"
exit "$failed"
