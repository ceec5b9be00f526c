#!/usr/bin/env bash
# The manuals are built and whole: each PDF is a PDF of more than one page, and the
# user's manual names every menu command in bold.
#   check-manuals.sh BIN_DIR DOC_DIR MENU_COMMANDS_FILE
set -uo pipefail
bin=$1 doc=$2 commands=$3
fail=0

pages() {  # pages of a PDF: pdfinfo when it is there, else the page objects
  if command -v pdfinfo >/dev/null; then
    pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'
  else
    grep -a -o -E '/Type ?/Page([^s]|$)' "$1" | wc -l
  fi
}

for pdf in VORTEN2021UsersManual.pdf VORTEN2021TechnicalManual.pdf; do
  file=$bin/$pdf
  if [ ! -s "$file" ]; then echo "missing or empty: $file"; fail=1; continue; fi
  [ "$(head -c 5 "$file")" = "%PDF-" ] || { echo "not a PDF: $file"; fail=1; }
  n=$(pages "$file")
  [ "${n:-0}" -gt 1 ] || { echo "$pdf has ${n:-0} page(s)"; fail=1; }
  echo "$pdf: ${n:-0} pages"
done

while IFS= read -r caption; do
  case "$caption" in ''|'#'*) continue;; esac
  grep -q -F -- "**$caption**" "$doc/users-manual.md" ||
    { echo "the user's manual does not name the menu command \"$caption\""; fail=1; }
done < "$commands"

exit $fail
