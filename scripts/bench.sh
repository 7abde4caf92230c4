#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench) and runs the one named, or all.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=ON "-DVANTREL_SKIP=${VANTREL_SKIP:-}" >/dev/null
cmake --build build/bench
benches=("$@")
[ ${#benches[@]} -gt 0 ] || benches=(entity_store_bench undo_bench purge_bench command_step_bench draw_bench snap_bench selection_bench display_list_bench dxf_load_bench dxf_save_bench webgl_buckets_bench lisp_bench alias_pgp_bench)
for b in "${benches[@]}"; do
  echo "== $b"
  "build/bench/bench/$b"
done
