#!/usr/bin/env bash
# Builds the engine natively with its GoogleTest suites (build/native).
set -euo pipefail
cd "$(dirname "$0")/.."
type="${VANTREL_BUILD_TYPE:-RelWithDebInfo}"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE="$type" -DVANTREL_TESTS=ON "$@" >/dev/null
cmake --build build/native
