#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a user gets: the program folder
# with the engine library beside the programs and the manuals, the links in bin/, the
# menu entry (valid, naming the installed program), the icons and the file type of
# projects; then the installed runner runs an example and writes its workbook, which proves
# that it finds the engine library and its workbook module beside itself through its link.
# With the Python module built, PYTHON (its interpreter) imports the installed module from
# the prefix's folder of Python packages and runs an example with it (PRELOAD: libraries the
# interpreter loads first, the sanitizers' runtimes of a sanitizer build).
#   check-install.sh CMAKE BUILD_DIR SOURCE_DIR HAS_PROGRAM(0|1) HAS_MANUALS(0|1) [PYTHON [PRELOAD]]
set -uo pipefail
cmake=$1 build=$2 source=$3 hasProgram=$4 hasManuals=${5:-1} python=${6:-} preload=${7:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/vorten install XXXXXX")  # a blank in the prefix on purpose
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"; echo "FAILED: cmake --install"; exit 1
fi

dir=$prefix/lib/vorten2021
check "engine library in the program folder" '[ -f "$dir/VORTEN2021_DLL.so" ]'
check "runner in the program folder" '[ -x "$dir/vorten-run" ] && [ ! -L "$dir/vorten-run" ]'
check "runner's workbook module in the program folder" '[ -f "$dir/vorten-run-workbook.so" ]'
check "runner linked from bin" '[ -L "$prefix/bin/vorten-run" ] && [ "$(readlink -f "$prefix/bin/vorten-run")" = "$(readlink -f "$dir/vorten-run")" ]'
if [ "$hasManuals" = 1 ]; then
  for manual in VORTEN2021UsersManual.pdf VORTEN2021TechnicalManual.pdf VORTEN2021UsersManual.html \
                VORTEN2021TechnicalManual.html; do
    check "$manual beside the program" 'cmp -s "$dir/$manual" "$build/bin/$manual"'
  done
  for page in vorten-run VORTEN2021; do
    check "man page $page(1)" 'cmp -s "$prefix/share/man/man1/$page.1" "$build/doc/man/man1/$page.1"'
  done
fi
if [ "$hasProgram" = 1 ]; then
  check "program in the program folder" '[ -x "$dir/VORTEN2021" ]'
  check "program linked from bin" '[ "$(readlink -f "$prefix/bin/VORTEN2021")" = "$(readlink -f "$dir/VORTEN2021")" ]'
fi

entry=$prefix/share/applications/vorten2021.desktop
check "menu entry" '[ -f "$entry" ]'
check "menu entry runs the installed program with the file" \
  'grep -q -x -F "Exec=\"$prefix/bin/VORTEN2021\" %f" "$entry"'
check "menu entry tries the installed program" 'grep -q -x -F "TryExec=$prefix/bin/VORTEN2021" "$entry"'
check "menu entry opens projects" 'grep -q -x -F "MimeType=application/x-vorten-project;" "$entry"'
if command -v desktop-file-validate >/dev/null; then
  check "desktop-file-validate accepts the menu entry" 'desktop-file-validate "$entry"'
else
  echo "desktop-file-validate is not installed: the entry is not validated"
fi

icons=$prefix/share/icons/hicolor/scalable
check "application icon" 'grep -q "<svg" "$icons/apps/vorten2021.svg"'
check "project file icon" 'cmp -s "$icons/apps/vorten2021.svg" "$icons/mimetypes/application-x-vorten-project.svg"'
check "file type package" '[ -f "$prefix/share/mime/packages/vorten2021.xml" ]'
if command -v update-mime-database >/dev/null; then
  # The install brought the prefix's MIME database up to date: the three extensions are
  # VORTEN projects.
  for ext in vt4d vt3d vtd; do
    check "*.$ext is a VORTEN project" 'grep -q -F "application/x-vorten-project:*.$ext" "$prefix/share/mime/globs2"'
  done
  check "the type is registered" '[ -f "$prefix/share/mime/application/x-vorten-project.xml" ]'
fi

# The installed runner, started through its link, runs an example.
mkdir -p "$work/run"
cp "$source/examples/01-driven-pile-clay-english.vt4d" "$work/run/"
if "$prefix/bin/vorten-run" "$work/run/01-driven-pile-clay-english.vt4d" --xlsx "$work/run/book.xlsx" >"$work/run.log" 2>&1; then
  check "the run wrote its report" '[ -s "$work/run/01-driven-pile-clay-english.vt4o" ]'
  check "the run wrote its workbook through the installed module" '[ -s "$work/run/book.xlsx" ]'
else
  cat "$work/run.log"; echo "FAILED: the installed vorten-run"; fail=1
fi

if [ -n "$python" ]; then
  module=$(find "$prefix/lib" -name 'vorten.cpython-*.so' 2>/dev/null)
  site=${module#"$prefix"/}
  check "Python module in the prefix's folder of Python packages" \
    '[[ $site =~ ^lib/python[^/]*/(site|dist)-packages/vorten\.cpython-[^/]*\.so$ ]]'
  if [ -n "$module" ]; then
    preloaded=()
    [ -n "$preload" ] && preloaded=(env "LD_PRELOAD=$preload" "ASAN_OPTIONS=detect_leaks=0")
    imported=$(cd "$work" && PYTHONPATH=$(dirname "$module") "${preloaded[@]}" "$python" -c \
      'import sys, vorten; print(vorten.__file__); print(len(vorten.Project.open(sys.argv[1]).run().load_settlement["head load"]))' \
      "$source/examples/01-driven-pile-clay-english.vt4d" 2>&1)
    check "the installed Python module imports from its folder and runs an example" \
      '[ "$(printf "%s\n" "$imported" | head -1)" = "$module" ] && [ "$(printf "%s\n" "$imported" | sed -n 2p)" -gt 0 ]'
  fi
fi

[ $fail = 0 ] && echo "installed into a fresh prefix: all checks passed"
exit $fail
