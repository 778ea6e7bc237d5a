#!/usr/bin/env bash
# Sets up this machine, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"

bexa_install_packages "${BEXA_BUILD_PACKAGES[@]}" "${BEXA_TEST_PACKAGES[@]}"

jobs=$(bexa_jobs)
status=0

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEXA_SANITIZE=ON -DBEXA_WERROR=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 || status=1

fuzz="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEXA_FUZZ=ON
cmake --build "$fuzz" -j "$jobs" --target bexa_fuzz_all
ctest --test-dir "$fuzz" -j "$jobs" --output-on-failure || status=1

exit $status
