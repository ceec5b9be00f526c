#!/bin/sh
# Whole-process processor time of one run (run on purpose, never by the tests):
#   bench/process_cpu.sh [BUILD_DIR] [RUNS]          (default: build, 200 runs)
# Runs each deck below RUNS times as a whole vorten-run process, and an empty process
# (/bin/true) started the same way, each loop under /usr/bin/time (Debian's package
# "time"); prints the processor time (user + system) a run of each and of vorten-run
# beyond the empty process:
#   doc/validation/api-reference-case-sand-0.1in.vt4d  the shared API reference case as the
#       validation enters it (user t-z and Q-w curves, 80 increments, 50 tip movements,
#       the report without distributions);
#   bench/api-reference-case.vt4d  a deck of its size with the program's API curves and
#       the distributions printed (a steel pipe pile 0.6 m wide and 20 m long in API clay
#       over API sand, S.I., 80 increments, 17 tip movements).
# Then the engine alone on the capacity-limit deck, through vorten_bench when the build has
# it (-DVORTEN_BUILD_BENCH=ON).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-200}
bin=$(cd "$build/bin" && pwd)
[ -x /usr/bin/time ] || { echo "process_cpu.sh needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
loop() {  # loop PROGRAM DECK: RUNS runs under /usr/bin/time; prints user + system seconds
  /usr/bin/time -f '%U %S' -o "$work/t" sh -c "i=0; while [ \$i -lt $runs ]; do $1 '$2' >/dev/null 2>&1; i=\$((i + 1)); done"
  awk '{ print $1 + $2 }' "$work/t"
}
for deck in doc/validation/api-reference-case-sand-0.1in.vt4d bench/api-reference-case.vt4d; do
  cp "$here/$deck" "$work/case.vt4d"
  status=0
  "$bin/vorten-run" "$work/case.vt4d" > /dev/null 2>&1 || status=$?
  empty=$(loop /bin/true "$work/case.vt4d")
  full=$(loop "$bin/vorten-run" "$work/case.vt4d")
  echo "$deck, whole process (exit status $status; report $(wc -c < "$work/case.vt4o") bytes, plot data $(wc -c < "$work/case.vt4p") bytes), $runs runs:"
  awk -v e="$empty" -v f="$full" -v n="$runs" 'BEGIN {
    printf "  an empty process (/bin/true):  %.2f ms of processor time a run\n", 1000 * e / n
    printf "  vorten-run:                    %.2f ms a run\n", 1000 * f / n
    printf "  vorten-run beyond the empty:   %.2f ms a run\n", 1000 * (f - e) / n }'
done
if [ -x "$bin/vorten_bench" ]; then
  echo "capacity-limit deck, the engine in the process (processor time a run):"
  "$bin/vorten_bench" --benchmark_filter=CapacityLimitRun --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_(median|stddev)'
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
