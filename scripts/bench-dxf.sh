#!/usr/bin/env bash
# DXF load and save benchmark, run by hand: generates drawings of 200,000 and
# 1,000,000 mixed entities into build/dxf-bench (kept when present), builds the
# native benchmarks (build/bench) and, when packages/cad-wasm/dist is missing,
# the WebAssembly engine, then times native, WebAssembly, dxf-parser and ezdxf
# on each file (bench/dxf/run.mjs). Arguments go to run.mjs (e.g. --no-ezdxf).
set -euo pipefail
cd "$(dirname "$0")/.."
counts=(${VANTREL_DXF_BENCH_COUNTS:-200000 1000000})
files=()
for n in "${counts[@]}"; do
  file="build/dxf-bench/mixed_$n.dxf"
  [ -f "$file" ] || python3 bench/dxf/gen_mixed_dxf.py build/dxf-bench "$n"
  files+=("$file")
done
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=ON "-DVANTREL_SKIP=${VANTREL_SKIP:-}" >/dev/null
cmake --build build/bench --target dxf_load_bench dxf_save_bench
[ -f packages/cad-wasm/dist/cad-engine.wasm ] || scripts/build-wasm.sh
node bench/dxf/run.mjs --native build/bench/bench "$@" "${files[@]}"
