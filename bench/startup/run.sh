#!/usr/bin/env bash
# The start-up benchmark: the game against the smallest program of a
# well-known 2D framework that shows the same start background and streams the
# same music (main.lua beside this script), watched from outside the same way
# under a private Xvfb and a sound server with a null sink, all pinned to the
# same cores. Each round starts every program once, in an order that turns
# round by round, so load from the rest of the machine falls on all alike.
#
#   bench/startup/run.sh [--game BIN] [--before BIN] [--runs N] [--cpus LIST]
#                        [--work DIR] [--heap]
#
#   --game BIN    the game (default: build/test/brimkettle of this checkout)
#   --before BIN  also an earlier build of the game, to compare in the same run
#   --runs N      rounds after one unmeasured warm-up round (default 7)
#   --cpus LIST   cores for the servers and programs (taskset list, default 0-3)
#   --work DIR    scratch folder (default: bench-startup in the temporary folder)
#   --heap        also the heap peak of each, under heaptrack: on the start
#                 screen, and for the game in play (its self-playing demo);
#                 and the game's resident memory in play (the demo, 12 s in)
#
# Prints per run
#   [NAME #R] frame_ms=F music_ms=M rss_kb=R anon_kb=A ...
# then medians: exec to first frame, exec to music heard on the sink, resident
# and anonymous memory on the start screen, and the game's start-up by phase
# (from its BK_STARTUP_PHASES marks, relative to the exec).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
game="$root/build/test/brimkettle"
before=""
runs=7
cpus="0-3"
work="$(dirname "$(mktemp -u)")/bench-startup"
heap=0
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$2"; shift 2 ;;
    --before) before="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --heap) heap=1; shift ;;
    -h|--help) sed -n '2,25p' "$0"; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps" bench >&2
game="$(realpath "$game")"
[ -n "$before" ] && before="$(realpath "$before")"
probe="$(dirname "$game")/bench/startup/bench-startup-probe"
[ -x "$probe" ] || { echo "missing $probe: build the tree of $game first" >&2; exit 1; }

picture="$root/res/gfx/bg_startscreen.png"
music="$root/res/sfx/POL-trick-or-treat-short.ogg"

rm -rf "$work"
mkdir -p "$work/srv"
# Every run is a player's second start: the settings of the warm-up round stay.
make_folder() { # dir
  mkdir -p "$1/config"
  ln -s "$root/res" "$1/res"
  for f in "$root"/config/*.xml; do ln -s "$f" "$1/config/$(basename "$f")"; done
}
make_folder "$work/game"
[ -n "$before" ] && make_folder "$work/before"

pin=(taskset -c "$cpus")
export LP_NUM_THREADS="${LP_NUM_THREADS:-$(taskset -c "$cpus" nproc)}"
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
"${pin[@]}" "$root/scripts/test-servers" start "$work/srv" >&2
trap '"$root/scripts/test-servers" stop "$work/srv" >&2' EXIT
# shellcheck disable=SC1091
source "$work/srv/env"

echo "cpus=$cpus LP_NUM_THREADS=$LP_NUM_THREADS load_before=\"$(cut -d' ' -f1-3 /proc/loadavg)\" nproc=$(nproc)"

results="$work/results.txt"
: > "$results"
run_one() { # name round [extra probe options] -- command...
  local name="$1" r="$2" log="$work/$1-$2.log" line
  shift 2
  local dir="$work/game"
  [ "$name" = before ] && dir="$work/before"
  line=$(cd "$dir" && BK_STARTUP_PHASES=1 "$probe" --log "$log" -- "${pin[@]}" "$@") || true
  echo "[$name #$r] $line"
  [ "$r" = 0 ] && return 0
  local phases=""
  if [ "$name" != love ]; then
    local start
    start=$(sed -n 's/.*start_ms=\([0-9.]*\).*/\1/p' <<<"$line")
    # Each phase's length: from the end of the one before (the first from the exec).
    phases=$(sed -n 's/.*startup phase=\([a-z_]*\) end_ms=\([0-9.]*\).*/\1 \2/p' "$log" |
      awk -v s="$start" '{ printf " %s=%.1f", $1, $2 - s; s = $2 }')
  fi
  echo "$name $line$phases" >> "$results"
}

names="love ours"
[ -n "$before" ] && names="before love ours"
for r in $(seq 0 "$runs"); do
  order="$names"
  [ $((r % 2)) -eq 1 ] && order=$(tr ' ' '\n' <<<"$names" | tac | tr '\n' ' ')
  for name in $order; do
    case "$name" in
      love) run_one love "$r" love "$here" "$picture" "$music" ;;
      ours) run_one ours "$r" "$game" ;;
      before) run_one before "$r" "$before" ;;
    esac
  done
done
echo "load_after=\"$(cut -d' ' -f1-3 /proc/loadavg)\""

echo "medians over $runs runs (ms from the exec; memory in MB on the start screen):"
awk '
  function med(name, key,   n, i, j, t, a) {
    n = 0
    for (i = 1; i <= rows; i++) if (who[i] == name && (i, key) in val) a[++n] = val[i, key]
    if (n == 0) return "-"
    for (i = 2; i <= n; i++) { t = a[i]; j = i - 1; while (j > 0 && a[j] > t) { a[j + 1] = a[j]; j-- } a[j + 1] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { rows++; who[rows] = $1; if (!($1 in seen)) { seen[$1] = 1; names[++nn] = $1 }
    for (i = 2; i <= NF; i++) { split($i, kv, "="); val[rows, kv[1]] = kv[2] + 0
      if (kv[1] !~ /_ms$|_kb$|^pid$/ && !((kv[1]) in isphase)) { isphase[kv[1]] = 1; phase[++np] = kv[1] } } }
  END {
    printf "  %-8s %10s %10s %8s %8s\n", "program", "frame", "music", "rss", "anon"
    for (k = 1; k <= nn; k++) { n = names[k]
      printf "  %-8s %10.1f %10.1f %8.1f %8.1f\n", n, med(n, "frame_ms"), med(n, "music_ms"), med(n, "rss_kb") / 1024, med(n, "anon_kb") / 1024 }
    for (k = 1; k <= nn; k++) { n = names[k]; if (n == "love") continue
      line = ""; for (p = 1; p <= np; p++) { m = med(n, phase[p]); if (m != "-") line = line sprintf(" %s=%.1f", phase[p], m) }
      printf "  phases of %s (ms each):%s\n", n, line }
  }' "$results"

if [ "$heap" = 1 ]; then
  command -v heaptrack >/dev/null || { echo "missing heaptrack" >&2; exit 1; }
  heap_one() { # name settle_ms exe -- command...
    local name="$1" settle="$2" exe="$3" dir="$work/game"
    shift 3
    [ "${name#before}" != "$name" ] && dir="$work/before"
    (cd "$dir" && "$probe" --settle-ms "$settle" --timeout-ms 60000 --log "$work/heap-$name.log" \
       --term-exe "$exe" -- "${pin[@]}" heaptrack -o "$work/heap-$name" "$exe" "$@" >/dev/null) || true
    local file
    file=$(ls "$work"/heap-"$name".*zst "$work"/heap-"$name".*gz 2>/dev/null | head -1 || true)
    [ -n "$file" ] || { echo "  $name: no heaptrack file" ; return; }
    echo "  $name: $(heaptrack_print --print-peaks 0 --print-allocators 0 --print-leaks 0 \
        --print-temporary 0 --print-histogram "" "$file" 2>/dev/null | grep -E '^peak heap memory consumption' | sed 's/.*: //')"
  }
  echo "resident memory in play (the self-playing demo, 12 s after the start):"
  for name in ours ${before:+before}; do
    bin="$game"
    [ "$name" = before ] && bin="$before"
    dir="$work/game"
    [ "$name" = before ] && dir="$work/before"
    line=$(cd "$dir" && "$probe" --settle-ms 12000 --log "$work/play-$name.log" -- "${pin[@]}" "$bin" --demo) || true
    echo "  $name: $(sed -n 's/.*rss_kb=\([0-9]*\) anon_kb=\([0-9]*\).*/rss \1 kB, anonymous \2 kB/p' <<<"$line")"
  done
  echo "heap peaks (heaptrack):"
  heap_one love-start 1500 "$(command -v love)" "$here" "$picture" "$music"
  heap_one ours-start 1500 "$game"
  heap_one ours-play 12000 "$game" --demo
  if [ -n "$before" ]; then
    heap_one before-start 1500 "$before"
    heap_one before-play 12000 "$before" --demo
  fi
fi
