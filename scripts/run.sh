#!/usr/bin/env bash
# Sets up this machine, builds a release build, stages the program folder and starts a
# program of the suite: the one named (bexawiz, bexaview, bexamail, bexadata, bwiztbar, bw2setup),
# else the toolbar, which starts the others.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"

bexa_install_packages "${BEXA_BUILD_PACKAGES[@]}"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBEXA_TESTS=OFF
cmake --build "$build" -j "$(bexa_jobs)"

suite="$root/build/suite"
# The program folder as the setup program installs it, from the same archive and seeds;
# a user's own settings and lists are kept.
"$build/setup/bw2setup" --stage "$suite"
echo "Program folder staged in $suite"
program=${1:-bwiztbar}
case "$program" in
  bexawiz|bexaview|bexamail|bexadata|bwiztbar|bw2setup) ;;
  *) echo "Unknown program: $program (bexawiz, bexaview, bexamail, bexadata, bwiztbar, bw2setup)" >&2; exit 2 ;;
esac
if [ "$program" = bw2setup ]; then
  exec "$build/setup/bw2setup"
fi
if [ -x "$suite/$program" ]; then
  cd "$suite"
  exec "./$program"
fi
echo "$program is not built in this version." >&2
exit 1
