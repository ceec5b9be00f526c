#!/usr/bin/env bash
# Makes doc/images/main-window.png: the main window of VORTEN2021 with example 01 open and
# its results loaded, drawn on a virtual X display (Xvfb) with settings of its own, so the
# picture does not depend on the user's desktop or recent files.
#
#   scripts/screenshot.sh [COMMANDS]
#
# COMMANDS: menu or tool-bar commands to run before the picture is taken, by name, comma
# separated (default: the soil layers, the load distribution and the load-settlement plot,
# then Cascade).
set -euo pipefail
cd "$(dirname "$0")/.."
commands=${1:-mSoilLayers,mLoad,mAxial,mCascade}

[ -x build/bin/VORTEN2021 ] && [ -x build/bin/vorten-run ] || scripts/build.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deck="$work/01-driven-pile-clay-english.vt4d"
cp examples/01-driven-pile-clay-english.vt4d "$deck"
build/bin/vorten-run "$deck" >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; exit 1; }

mkdir -p doc/images
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  build/bin/VORTEN2021 "$deck" --commands "$commands" --screenshot "$PWD/doc/images/main-window.png"
echo "doc/images/main-window.png"
