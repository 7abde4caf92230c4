#!/usr/bin/env bash
# Builds everything and runs every test: native CTest (which replays every
# reader's fuzzing seeds and regression inputs), a short fuzzing run of the
# event reader, the WebAssembly build with its Node tests, the web client's
# Vitest suite, and the desktop host's tests (headless, under Xvfb). At its end
# it prints the wall and processor time of each phase.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase-times.sh

phase "set-up" scripts/setup.sh

phase "native build" scripts/build-native.sh
phase "native tests" ctest --test-dir build/native --output-on-failure -j "$(nproc)"

# The other readers' harnesses load through the whole engine, whose sanitized
# build costs about 11 processor-minutes: too much for every test run on two
# cores. `scripts/fuzz.sh` alone runs them all.
phase "sanitizer run (event reader fuzzing)" env VANTREL_FUZZ_READERS=events scripts/fuzz.sh

phase "WebAssembly build" scripts/build-wasm.sh
phase "WebAssembly tests" node --test --no-experimental-fetch packages/cad-wasm/tests/

phase "web build" bash -c 'cd web && npm run build'
phase "Vitest" bash -c 'cd web && npx vitest run'
phase "Chromium" bash -c 'cd web && npm run test:browser'

phase "desktop build" scripts/build-desktop.sh
phase "desktop tests" ctest --test-dir build/desktop --output-on-failure -j "$(nproc)"

print_phase_times
echo "all tests passed"
