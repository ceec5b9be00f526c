#!/bin/sh
# A study's memory against its size (run on purpose, never by the tests):
#   bench/study_memory.sh [BUILD_DIR] [COUNT...]      (default counts: 1000 10000 100000)
# For each count, makes that many small decks (example 01 cut down to one increment, with
# 10 tip movements and 3 head loads: 13 summary rows a deck; a thousand to a folder), runs them as one study with a summary and a
# capacity table (`vorten-run --list --jobs 2 --summary --capacity`) under /usr/bin/time
# (Debian's package "time"), and prints the study's largest resident memory, its growth
# over the first count a deck, and the rate. The outputs are removed after each count.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
[ $# -gt 0 ] && shift
counts=${*:-1000 10000 100000}
runner=$(cd "$build/bin" && pwd)/vorten-run
example=$here/examples/01-driven-pile-clay-english.vt4d
[ -x /usr/bin/time ] || { echo "study_memory.sh needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN { ORS = "\r\n" } { sub(/\r$/, "") }
  NR == 2 { print "1 0 1"; next }
  NR == 15 {
    print " 10"; for (k = 1; k <= 10; ++k) print 0.02 * k
    print "3"; for (k = 1; k <= 3; ++k) print 50000 * k
    next }
  NR == 16 || NR == 17 || NR == 18 { next }
  { print }' "$example" > "$work/one.vt4d"

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%10s %14s %16s %12s %12s\n' decks "max RSS (KB)" "KB a deck more" "decks/s" "summary rows"
first_rss=
first_count=
for count in $counts; do
  rm -rf "$work/decks"
  mkdir -p "$work/decks"
  awk -v n="$count" -v dir="$work/decks" 'BEGIN {
      for (i = 0; i < n; ++i) {
        folder = sprintf("%s/%03d", dir, int(i / 1000))
        print folder "/d" i ".vt4d"
      } }' > "$work/list"
  # One folder a thousand decks, each deck a copy of the small one.
  awk -v dir="$work/decks" -v n="$count" 'BEGIN { for (f = 0; f * 1000 < n; ++f) printf "%s/%03d\n", dir, f }' |
    xargs mkdir -p
  while read -r deck; do cp "$work/one.vt4d" "$deck"; done < "$work/list"
  start=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$work/rss" "$runner" --list "$work/list" --jobs 2 --summary "$work/summary.csv" \
    --capacity "$work/capacity.csv" > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  rss=$(tail -n 1 "$work/rss")
  rows=$(($(wc -l < "$work/summary.csv") - 1))
  if [ -z "$first_rss" ]; then
    first_rss=$rss
    first_count=$count
    over=-
  else
    over=$(awk -v a="$first_rss" -v b="$rss" -v m="$first_count" -v n="$count" 'BEGIN { printf "%.3f", (b - a) / (n - m) }')
  fi
  printf '%10s %14s %16s %12s %12s\n' "$count" "$rss" "$over" \
    "$(awk -v n="$count" -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", n / (b - a) }')" "$rows"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
