#!/usr/bin/env bash
# Sets up this machine, builds a release build, stages the program folder and starts the wizard.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"

bexa_install_packages "${BEXA_BUILD_PACKAGES[@]}"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBEXA_TESTS=OFF
cmake --build "$build" -j "$(bexa_jobs)"
cmake --install "$build" --prefix "$root/build/suite" >/dev/null

suite="$root/build/suite"
# Default settings and lists as the installer seeds them; a user's own files are kept.
mkdir -p "$suite"
cp -n "$root"/records/defaults/* "$suite"/
echo "Program folder staged in $suite"
if [ -x "$suite/bexawiz" ]; then
  cd "$suite"
  exec ./bexawiz
fi
echo "No program can be started yet: the invoice wizard (bexawiz) is not built in this version."
