#!/usr/bin/env bash
# Makes the pictures of the User's Manual's first project (doc/images/first-*.png): the
# desktop program on a virtual X display (Xvfb) with settings of its own, showing a new
# project and then example 01, which the chapter builds, at each step.
#
#   doc/screenshots.sh [BUILD_DIR]      (default: build; needs xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$build/bin/VORTEN2021
[ -x "$program" ] && [ -x "$build/bin/vorten-run" ] || { echo "build VORTEN2021 and vorten-run first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deck=$work/01-driven-pile-clay-english.vt4d

shot() {  # shot PICTURE COMMANDS [PROJECT]
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" \
    xvfb-run -a -s "-screen 0 960x640x24" \
    "$program" ${3:+"$3"} --commands "$2" --screenshot "$PWD/doc/images/$1"
  echo "doc/images/$1"
}

shot first-1-title.png mNew,mTitle
cp examples/01-driven-pile-clay-english.vt4d "$deck"
shot first-2-pile.png mPileProp "$deck"
shot first-3-layers.png mSoilLayers "$deck"
"$build/bin/vorten-run" "$deck" >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; exit 1; }
shot first-4-results.png mLoad,mAxial "$deck"
