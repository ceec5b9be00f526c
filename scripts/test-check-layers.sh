#!/usr/bin/env bash
# Shows that the layer check catches a broken rule: in a copy of the tracked sources, a Qt
# header is included by a model file (by class or by lower-case file name), a lower layer
# includes a higher one (in quotes or in angle brackets); the check must fail each time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cd "$root"
git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' '*.h.in' scripts | while IFS= read -r f; do
  mkdir -p "$copy/$(dirname "$f")"; cp "$f" "$copy/$f"
done
cd "$copy"
git init -q . && git add -A
"$copy/scripts/check-layers.sh" "$copy" >/dev/null || { echo "the unchanged copy should pass"; exit 1; }
for broken in "tables/Table.cpp:#include <QWidget>" "base/Units.cpp:#include \"tables/Table.h\"" \
              "plots/PlotModel.cpp:#include \"base/view/UiProvider.h\"" "engine/src/run.cpp:#include \"base/Errors.h\"" \
              "base/Units.cpp:#include <tables/Table.h>" "tables/Table.cpp:#include <qwidget.h>" \
              "plots/view/PlotForm.cpp:#include \"app/workspace/ProjectWorkspace.h\"" \
              "app/python/ScriptRun.cpp:#include <QString>" "app/python/ScriptRun.cpp:#include \"app/runner/Study.h\"" \
              "app/python/ScriptRun.cpp:#include \"tables/view/TableForm.h\""; do
  file=${broken%%:*}; line=${broken#*:}
  cp "$root/$file" "$copy/$file"
  printf '%s\n' "$line" >> "$copy/$file"
  if "$copy/scripts/check-layers.sh" "$copy" >/dev/null; then echo "not caught: $line in $file"; exit 1; fi
  cp "$root/$file" "$copy/$file"
done
echo "The layer check catches each broken rule."
