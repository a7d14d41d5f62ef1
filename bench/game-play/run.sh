#!/usr/bin/env bash
# The play benchmark at levels 1 and 26, in a 960 x 540 and a 1920 x 1080
# window, each run pinned to the same cores under a private Xvfb, rounds
# interleaved; with --before, an earlier build's benchmark in the same rounds.
#
#   bench/game-play/run.sh [--bench BIN] [--before BIN] [--runs N] [--cpus LIST] [--frames N]
#
# Prints each run's figures and then medians of frames per second, frame
# time (median and 99th percentile, ms) and the process's CPU per second.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bench="$root/build/test/bench/game-play/bench-game-play"
before=""
runs=3
cpus="0-3"
frames=600
while [ $# -gt 0 ]; do
  case "$1" in
    --bench) bench="$2"; shift 2 ;;
    --before) before="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
work="$(mktemp -d)"
trap '"$root/scripts/test-servers" stop "$work" >&2; rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
export LP_NUM_THREADS="${LP_NUM_THREADS:-$(taskset -c "$cpus" nproc)}"
taskset -c "$cpus" "$root/scripts/test-servers" start "$work" >&2
# shellcheck disable=SC1091
source "$work/env"
echo "cpus=$cpus LP_NUM_THREADS=$LP_NUM_THREADS load=\"$(cut -d' ' -f1-3 /proc/loadavg)\""
names="after"
[ -n "$before" ] && names="before after"
results="$work/results.txt"
for r in $(seq "$runs"); do
  for size in 960x540 1920x1080; do
    for level in 1 26; do
      for name in $names; do
        bin="$bench"
        [ "$name" = before ] && bin="$before"
        err="$work/err"
        t0=$(awk '{print $14 + $15}' /proc/self/stat)
        line=$(taskset -c "$cpus" "$bin" --level "$level" --width "${size%x*}" --height "${size#*x}" \
                 --frames "$frames" 2>"$err" | grep '^frames=' || true)
        med=$(sed -n 's/^frame_ms_median=\([0-9.]*\) frame_ms_p99=\([0-9.]*\)/\1 \2/p' "$err")
        echo "[$name L$level $size #$r] $line frame_ms(median p99)=$med"
        echo "$name $level $size $(sed -n 's/.*fps=\([0-9.]*\).*/\1/p' <<<"$line") $med" >> "$results"
      done
    done
  done
done
echo "medians over $runs runs: fps, frame ms median, frame ms p99"
sort -k1,1 -k3,3 -k2,2n "$results" | awk '
  function med(s,   n, a, i, j, t) { n = split(s, a, " "); for (i = 2; i <= n; i++) { t = a[i]; j = i - 1
      while (j > 0 && a[j] + 0 > t + 0) { a[j + 1] = a[j]; j-- } a[j + 1] = t } return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  { k = $1 " level " $2 " " $3; if (!(k in f)) keys[++nk] = k; f[k] = f[k] " " $4; m[k] = m[k] " " $5; p[k] = p[k] " " $6 }
  END { for (i = 1; i <= nk; i++) printf "  %-28s fps %7.1f  frame %.2f ms  p99 %.2f ms\n", keys[i], med(f[keys[i]]), med(m[keys[i]]), med(p[keys[i]]) }'
