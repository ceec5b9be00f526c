#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (apt-get, only what is missing) and builds
# VORTEN into build/ with CMake and Ninja, the Python module included. Extra arguments go to
# the CMake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

pkgs=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev locales
      libxlsxwriter-dev libminizip-dev zlib1g-dev pkg-config unzip parallel
      qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgl-dev
      fonts-liberation xdg-utils xvfb xauth desktop-file-utils
      pandoc texlive-latex-recommended texlive-fonts-recommended lmodern gnuplot-nox python3
      poppler-utils
      pybind11-dev python3-dev python3-numpy python3-pytest python3-pandas)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DVORTEN_PYTHON=ON "$@" >/dev/null
cmake --build build
