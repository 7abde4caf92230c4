#!/usr/bin/env bash
# Builds the engine natively with its GoogleTest suites (build/native, or
# $VANTREL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${VANTREL_BUILD_DIR:-build/native}"
# Tests build light (-O1, no debug info: about 40% less compile time, which
# matters on a 2-core CI machine); VANTREL_BUILD_TYPE=RelWithDebInfo or Debug
# builds for a debugger instead.
if [ -n "${VANTREL_BUILD_TYPE:-}" ]; then
  flags=(-DCMAKE_BUILD_TYPE="$VANTREL_BUILD_TYPE")
else
  flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1")
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" -DVANTREL_TESTS=ON "$@" >/dev/null
cmake --build "$dir"
