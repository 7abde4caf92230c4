#!/usr/bin/env bash
# Builds the engine natively with its GoogleTest suites (build/native, or
# $VANTREL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
type="${VANTREL_BUILD_TYPE:-RelWithDebInfo}"
dir="${VANTREL_BUILD_DIR:-build/native}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DVANTREL_TESTS=ON "$@" >/dev/null
cmake --build "$dir"
