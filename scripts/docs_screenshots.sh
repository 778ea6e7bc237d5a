#!/usr/bin/env bash
# Copies the screenshots the journey test leaves in the test build into docs/, where the
# README shows them. Run the journey first:
#   ctest --test-dir build/test -L journey
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
mkdir -p "$root/docs"
for shot in journey-wizard journey-invoice; do
  cp "$build/$shot.png" "$root/docs/$shot.png"
done
