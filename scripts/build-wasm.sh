#!/usr/bin/env bash
# Builds the engine to WebAssembly with Debian's emscripten (build/wasm); the
# loader and module are copied to packages/cad-wasm/dist.
set -euo pipefail
cd "$(dirname "$0")/.."
# emscripten's JavaScript optimizer finds its modules (acorn) only here.
export NODE_PATH=/usr/share/nodejs
dir="${VANTREL_WASM_BUILD_DIR:-build/wasm}"
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF "$@" >/dev/null
cmake --build "$dir"
