#!/usr/bin/env bash
# DWG load benchmark, run by hand: the native dwg_load_bench (build/bench)
# generates 1,000,000 mixed objects (or $1) in the reader's layout, times
# their load against DXF load of the same entities, and leaves both files in
# build/dwg-bench; bench/dwg/run.mjs then times both loads in WebAssembly
# (packages/cad-wasm/dist, built when missing) and prints the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-1000000}"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=ON "-DVANTREL_SKIP=${VANTREL_SKIP:-}" >/dev/null
cmake --build build/bench --target dwg_load_bench
[ -f packages/cad-wasm/dist/cad-engine.wasm ] || scripts/build-wasm.sh
build/bench/bench/dwg_load_bench "$count" build/dwg-bench
node --no-experimental-fetch bench/dwg/run.mjs build/dwg-bench "$count"
