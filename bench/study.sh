#!/bin/sh
# Parameter-study benchmark (run on purpose, never by the tests):
#   bench/study.sh [BUILD_DIR] [DECKS]
# 1. Makes DECKS (default 1000) decks from examples/01-driven-pile-clay-english.vt4d with
#    50 increments, 10 tip movements and 3 head loads, the pile length varied from 300 to
#    549 in, and runs them side by side as one study (`vorten-run --list --jobs 2`) and as
#    one process per deck (`xargs -P2`) with each deck in a folder of its own, as a
#    parameter study lays its decks out so that no two runs share a folder's lock; prints
#    both rates in decks per second and their ratio, the study's processor time a deck (the
#    engine, the summary and the checks of the results with their capacity table), and
#    checks that both ways wrote the same plot data. The one-process-per-deck runs with all
#    decks in one folder, where each run waits for the folder's lock, are timed apart.
# 2. Runs a deck of one increment and one tip movement 200 times as a whole vorten-run
#    process, beside an empty process, and prints the time per process.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
count=${2:-1000}
runner=$(cd "$build/bin" && pwd)/vorten-run
example=$here/examples/01-driven-pile-clay-english.vt4d
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
rate() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%.1f", n / (b - a) }'; }

# deck LENGTH INCREMENTS TIPMOVES LOADS: the example with these changes, CR LF lines.
deck() {
  awk -v len="$1" -v inc="$2" -v tips="$3" -v loads="$4" 'BEGIN { ORS = "\r\n" }
    { sub(/\r$/, "") }
    NR == 1 { print "Study deck, pile length " len " in"; next }
    NR == 2 { print inc " 0 1"; next }
    NR == 13 { print "7.97E8 " len; next }
    NR == 14 { print "0.0001 " len " 0 18 254.47"; next }
    NR == 15 {
      print " " tips; for (k = 1; k <= tips; ++k) print 0.02 * k
      print loads; for (k = 1; k <= loads; ++k) print 50000 * k
      next }
    NR == 16 || NR == 17 || NR == 18 { next }
    { print }' "$example"
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
mkdir -p "$work/study" "$work/single" "$work/onefolder"
i=0
while [ "$i" -lt "$count" ]; do
  name=$(printf 'deck-%05d.vt4d' "$i")
  deck $((300 + i % 250)) 50 10 3 > "$work/study/$name"
  mkdir "$work/single/$i"
  cp "$work/study/$name" "$work/single/$i/$name"
  cp "$work/study/$name" "$work/onefolder/$name"
  echo "$work/study/$name" >> "$work/study.list"
  echo "$work/single/$i/$name" >> "$work/single.list"
  echo "$work/onefolder/$name" >> "$work/onefolder.list"
  i=$((i + 1))
done

# The study's processor time (user and system, both jobs together) through /usr/bin/time
# when it is there: steadier than the wall-clock rate on a machine shared with others.
timed() {
  if [ -x /usr/bin/time ]; then /usr/bin/time -f '%U %S' -o "$work/study.time" "$@"; else "$@"; fi
}
t0=$(now)
status=0
timed "$runner" --list "$work/study.list" --jobs 2 --summary "$work/summary.csv" \
  --capacity "$work/capacity.csv" > "$work/study.out" || status=$?
t1=$(now)
xargs -P2 -n1 "$runner" < "$work/single.list" > /dev/null 2>&1 || true
t2=$(now)
xargs -P2 -n1 "$runner" < "$work/onefolder.list" > /dev/null 2>&1 || true
t3=$(now)

echo "study of $count decks (50 increments, 10 tip movements, 3 head loads), exit status $status"
grep "decks:" "$work/study.out"
echo "  summary rows: $(($(wc -l < "$work/summary.csv") - 1)) (13 a deck)"
echo "  one process, --jobs 2:       $(rate "$count" "$t0" "$t1") decks/s"
if [ -s "$work/study.time" ]; then
  awk -v n="$count" '{ printf "  processor time a deck:       %.3f ms (user %.2f s, system %.2f s)\n", 1000 * ($1 + $2) / n, $1, $2 }' \
    "$work/study.time"
fi
echo "  one process per deck, -P2, each deck in a folder of its own: $(rate "$count" "$t1" "$t2") decks/s"
awk -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN { printf "  the study against one process per deck: %.1f times as fast\n", (c - b) / (b - a) }'
echo "  (apart) one process per deck, -P2, all decks in one folder (each run waits for the folder's lock): $(rate "$count" "$t2" "$t3") decks/s"
differ=0
i=0
for f in "$work"/study/*.vt4p; do
  cmp -s "$f" "$work/single/$i/$(basename "$f")" || differ=$((differ + 1))
  i=$((i + 1))
done
echo "  plot data differing between the two ways: $differ"

# The smallest run as a whole process, beside an empty process (/bin/true) started the same
# way: once writing new outputs (a fresh copy of the deck each time) and once replacing the
# outputs of the run before (the file system then frees the old blocks first).
runs=200
mkdir -p "$work/one"
i=0
while [ "$i" -lt "$runs" ]; do deck 480 1 1 0 > "$work/one/one-$i.vt4d"; i=$((i + 1)); done
per_run() { awk -v n="$runs" -v a="$1" -v b="$2" 'BEGIN { printf "%.2f ms", 1000 * (b - a) / n }'; }
t0=$(now)
i=0
while [ "$i" -lt "$runs" ]; do /bin/true "$work/one/one-$i.vt4d" > /dev/null 2>&1; i=$((i + 1)); done
t1=$(now)
i=0
while [ "$i" -lt "$runs" ]; do "$runner" "$work/one/one-$i.vt4d" > /dev/null 2>&1; i=$((i + 1)); done
t2=$(now)
i=0
while [ "$i" -lt "$runs" ]; do "$runner" "$work/one/one-0.vt4d" > /dev/null 2>&1; i=$((i + 1)); done
t3=$(now)
status=0
"$runner" "$work/one/one-0.vt4d" > /dev/null 2>&1 || status=$?
echo "one increment, one tip movement, whole process (exit status $status):"
echo "  an empty process (/bin/true):      $(per_run "$t0" "$t1") per run"
echo "  vorten-run, new outputs:           $(per_run "$t1" "$t2") per run"
echo "  vorten-run, replacing its outputs: $(per_run "$t2" "$t3") per run"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
