#!/usr/bin/env bash
# Builds everything and runs every test: native CTest, a short fuzzing run of
# every reader of outside input, the WebAssembly build with its Node tests, the web client's
# Vitest suite, and the desktop host's tests (headless, under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "== native build and CTest"
scripts/build-native.sh
ctest --test-dir build/native --output-on-failure -j "$(nproc)"

echo "== fuzzing smoke run of the readers (clang, AddressSanitizer, UndefinedBehaviorSanitizer)"
scripts/fuzz.sh

echo "== WebAssembly build and Node tests"
scripts/build-wasm.sh
node --test --no-experimental-fetch packages/cad-wasm/tests/

echo "== web client"
(cd web && npm run build && npx vitest run && npm run test:browser)
echo "== desktop host"
scripts/build-desktop.sh
ctest --test-dir build/desktop --output-on-failure -j "$(nproc)"

echo "all tests passed"
