#!/usr/bin/env bash
# Builds everything and runs every test: native CTest (which replays every
# reader's fuzzing seeds and regression inputs), a short fuzzing run of the
# event reader, the WebAssembly build with its Node tests, the web client's
# Vitest suite, and the desktop host's tests (headless, under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "== native build and CTest"
scripts/build-native.sh
ctest --test-dir build/native --output-on-failure -j "$(nproc)"

echo "== fuzzing smoke run of the event reader (clang, AddressSanitizer, UndefinedBehaviorSanitizer)"
# The other readers' harnesses load through the whole engine, whose sanitized
# build costs about 25 processor-minutes: too much for every test run on two
# cores. `scripts/fuzz.sh` alone runs them all.
VANTREL_FUZZ_READERS=events scripts/fuzz.sh

echo "== WebAssembly build and Node tests"
scripts/build-wasm.sh
node --test --no-experimental-fetch packages/cad-wasm/tests/

echo "== web client"
(cd web && npm run build && npx vitest run && npm run test:browser)
echo "== desktop host"
scripts/build-desktop.sh
ctest --test-dir build/desktop --output-on-failure -j "$(nproc)"

echo "all tests passed"
