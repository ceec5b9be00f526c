#!/bin/sh
# Byte-for-byte check of two engines (run on purpose, never by the tests):
#   bench/engine_compare.sh OLD_BUILD NEW_BUILD
# Runs the capacity-limit deck (written by NEW_BUILD's vorten_bench), the decks of
# bench/ and every example through each build's vorten-run, and compares the plot data
# and the reports (the report's date and time line and its folder line left out).
# Prints one line a deck and exits 1 when any output differs.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
old=$(cd "$1/bin" && pwd)
new=$(cd "$2/bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/decks"
"$new/vorten_bench" --write-capacity-deck "$work/decks/capacity-limit.vt4d"
cp "$here"/bench/*.vt4d "$here"/examples/*.vt4d "$work/decks/"
differ=0
for deck in "$work"/decks/*.vt4d; do
  name=$(basename "$deck" .vt4d)
  for side in old new; do
    mkdir -p "$work/$side"
    cp "$deck" "$work/$side/"
    eval "bin=\$$side"
    "$bin/vorten-run" "$work/$side/$name.vt4d" > /dev/null 2>&1 || true
    grep -v -e '^ *Date: ' -e '^     Path to file locations' "$work/$side/$name.vt4o" > "$work/$side/$name.report" || true
  done
  if cmp -s "$work/old/$name.vt4p" "$work/new/$name.vt4p" && cmp -s "$work/old/$name.report" "$work/new/$name.report"; then
    echo "same:   $name ($(wc -c < "$work/new/$name.vt4o") report bytes, $(wc -c < "$work/new/$name.vt4p") plot-data bytes)"
  else
    echo "DIFFER: $name"
    differ=1
  fi
done
exit $differ
