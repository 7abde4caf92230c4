#!/usr/bin/env bash
# Builds a benchmark of bench/ (dimension_bench, modify_bench, ...; the
# first argument) with em++ against the WebAssembly engine libraries (run
# scripts/build-wasm.sh first) and runs it under Node, so the same
# measurement is made in WebAssembly as natively (scripts/bench.sh NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
wasm="${VANTREL_WASM_BUILD_DIR:-build/wasm}"
name="${1:-dimension_bench}"
out="$wasm/bench"
mkdir -p "$out"
# The engine's own compile flags, as the WebAssembly build compiled it (its
# unity source when the build compiles each target as one).
flags=$(python3 - "$wasm/compile_commands.json" <<'PY'
import json, shlex, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith(("packages/cad-wasm/src/engine_dimensions.cpp", "cad_engine.dir/Unity/unity_0_cxx.cxx")):
        words = shlex.split(entry["command"])[1:]
        kept = [w for w in words if w.startswith(("-I", "-D", "-std", "-O", "-f"))]
        for i, w in enumerate(words):
            if w == "-isystem":
                kept += ["-isystem", words[i + 1]]
        print(" ".join(shlex.quote(w) for w in kept))
        break
PY
)
libraries=$(find "$wasm" -name 'libcad_*.a' | sort)
# shellcheck disable=SC2086
em++ $flags "bench/$name.cpp" $libraries -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB -sENVIRONMENT=node \
  -o "$out/$name.js"
node --no-experimental-fetch "$out/$name.js"
