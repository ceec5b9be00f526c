#!/usr/bin/env bash
# Makes the pictures of the Project Overview and of the calculation package in doc/images:
# every example is run in a folder of its own, its overview taken from the program on a
# virtual X display (Xvfb) with settings of its own, and its package written from the
# command line and rendered page by page with pdftoppm (poppler-utils). The pictures kept
# are those the README shows and a few more to look at; the whole set stays in the work
# folder printed at the end when KEEP=1 is given.
#
#   scripts/package-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."

[ -x build/bin/VORTEN2021 ] && [ -x build/bin/vorten-run ] || scripts/build.sh
work=$(mktemp -d)
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/examples" "$work/config" doc/images
chmod 700 "$work"

# The page of a section in a package: its line in the contents.
page_of() {  # PDF TITLE
  pdftotext -layout -l 1 "$1" - | awk -v title="$2" '$0 ~ "^[0-9A] +" title " " { print $NF; exit }'
}
render() {  # PDF PAGE PNG
  pdftoppm -png -r 60 -f "$2" -l "$2" -singlefile "$1" "${3%.png}"
}

for deck in examples/*.vt4d; do
  name=$(basename "$deck" .vt4d)
  cp "$deck" "$work/examples/"
  build/bin/vorten-run "$work/examples/$name.vt4d" >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; exit 1; }
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    build/bin/VORTEN2021 "$work/examples/$name.vt4d" --screenshot "$work/overview-$name.png"
  build/bin/VORTEN2021 --export-package "$work/examples/$name.vt4d" "$work/$name.pdf" >/dev/null
  n=$(pdfinfo "$work/$name.pdf" | awk '/^Pages:/ { print $2 }')
  for ((p = 1; p <= n; p++)); do render "$work/$name.pdf" "$p" "$work/$name-page-$(printf %02d "$p").png"; done
done

cp "$work/overview-03-drilled-shaft-english.png" doc/images/project-overview.png
cp "$work/overview-05-user-curves-english.png" doc/images/project-overview-user-curves.png
cp "$work/03-drilled-shaft-english-page-01.png" doc/images/package-03-title.png
cp "$work/01-driven-pile-clay-english-page-02.png" doc/images/package-01-input.png
render "$work/04-offshore-pile-api-si.pdf" "$(page_of "$work/04-offshore-pile-api-si.pdf" "Soil and pile profile")" \
  doc/images/package-04-profile.png
render "$work/03-drilled-shaft-english.pdf" "$(page_of "$work/03-drilled-shaft-english.pdf" "Load-settlement curve")" \
  doc/images/package-03-load-settlement.png
render "$work/06-user-tz-downdrag-english.pdf" "$(page_of "$work/06-user-tz-downdrag-english.pdf" "Results and checks")" \
  doc/images/package-06-results.png
ls doc/images/project-overview*.png doc/images/package-*.png
[ "${KEEP:-0}" = 1 ] && echo "every picture: $work"
exit 0
