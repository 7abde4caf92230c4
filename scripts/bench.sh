#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench) and runs the one named, or all.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=ON >/dev/null
cmake --build build/bench
for b in "${@:-entity_store_bench}"; do
  echo "== $b"
  "build/bench/bench/$b"
done
