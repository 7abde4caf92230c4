#!/usr/bin/env bash
# Builds the desktop host and its tests (build/desktop) around the web build in
# web/dist, which must be built first (cd web && npm run build). Arguments go
# to the build step, e.g. --target vantrel-desktop for the program alone.
set -euo pipefail
cd "$(dirname "$0")/.."
type="${VANTREL_BUILD_TYPE:-RelWithDebInfo}"
cmake -S apps/desktop -B build/desktop -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build build/desktop "$@"
