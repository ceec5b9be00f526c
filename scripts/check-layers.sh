#!/usr/bin/env bash
# Checks the layers of the code: every include of a project header is written from the
# repository root and reaches only a folder of the same or a lower layer, and the model
# folders include no Qt header and no view.
#   scripts/check-layers.sh [REPOSITORY]      exit 0 when every rule holds
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Folders from the lowest layer to the highest; a folder may include itself and the
# folders before it. The views and the programs on top may include every model folder; the
# Qt-free programs (vorten-run, the Python module) only the model folders.
layers=(engine base tables plots app/project app/workspace app/run app/commands base/view tables/view plots/view app/shell app/runner app/python)
models=(engine base tables plots app/project app/workspace app/run app/commands)

layer_of() {  # the layer of a path (longest matching folder)
  local path=$1 best=-1 i
  for i in "${!layers[@]}"; do
    case "$path" in "${layers[$i]}"/*)
      if [ "$best" -lt 0 ] || [ ${#layers[$i]} -gt ${#layers[$best]} ]; then best=$i; fi;;
    esac
  done
  echo "$best"
}

is_model() {
  local path=$1 m
  case "$path" in */view/*) return 1;; esac
  for m in "${models[@]}"; do case "$path" in "$m"/*) return 0;; esac; done
  return 1
}

fail=0
while IFS= read -r file; do
  from=$(layer_of "$file")
  [ "$from" -ge 0 ] || continue
  while IFS= read -r line; do
    lineno=${line%%:*}
    text=${line#*:}
    # Qt headers by class (<QWidget>), by module (<QtWidgets/...>) or by file (<qwidget.h>).
    if [[ $text =~ \#include[[:space:]]*\<(Q[A-Za-z]+|Qt[A-Za-z]*/|q[a-z0-9_]+\.h)[^\>]*\> ]] && { is_model "$file" || [[ $file == app/runner/* || $file == app/python/* ]]; }; then
      echo "$file:$lineno: a model folder includes a Qt header: $text"; fail=1
    fi
    # A project header, written in quotes or in angle brackets.
    target=
    if [[ $text =~ \#include[[:space:]]*\"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]}
    elif [[ $text =~ \#include[[:space:]]*\<((engine|base|tables|plots|app|tests)/[^\>]+)\> ]]; then
      target=${BASH_REMATCH[1]}
    fi
    if [ -n "$target" ]; then
      [[ $target == build/* || $target == */version.h ]] && continue
      if [ ! -e "$target" ] && [[ $target != */version.h ]]; then
        echo "$file:$lineno: include not written from the repository root: $text"; fail=1; continue
      fi
      case "$target" in tests/*) echo "$file:$lineno: code includes a test header: $text"; fail=1; continue;; esac
      if [[ $target == engine/src/* && $file != engine/* ]]; then
        echo "$file:$lineno: only the engine's public header may be included outside the engine: $text"; fail=1; continue
      fi
      if [[ $file == */view/* && $target == app/* ]]; then
        echo "$file:$lineno: a view includes the program layer above it (app/): $text"; fail=1; continue
      fi
      if [[ $file == app/runner/* && ( $target == app/shell/* || $target == */view/* ) ]]; then
        echo "$file:$lineno: the command-line runner includes the desktop layer: $text"; fail=1; continue
      fi
      if [[ $file == app/python/* && ( $target == app/shell/* || $target == */view/* || $target == app/runner/* ) ]]; then
        echo "$file:$lineno: the Python module includes a layer other than the models: $text"; fail=1; continue
      fi
      to=$(layer_of "$target")
      if [ "$to" -gt "$from" ]; then
        echo "$file:$lineno: ${layers[$from]} includes the higher layer ${layers[$to]}: $text"; fail=1
      elif is_model "$file" && [[ $target == */view/* ]]; then
        echo "$file:$lineno: a model folder includes a view: $text"; fail=1
      fi
    fi
  done < <(grep -n '#include' "$file" || true)
done < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' | grep -v '^tests/\|^bench/')
if [ "$fail" -ne 0 ]; then
  echo "The layers are broken (see above)."; exit 1
fi
echo "Layers: every include reaches its own or a lower layer; no Qt or view header in the models."
