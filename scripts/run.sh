#!/usr/bin/env bash
# Builds everything and serves the page on localhost (until the desktop host
# takes over this job).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build-wasm.sh
cd web
npm run build
npx vite preview --host 127.0.0.1 --port "${PORT:-4173}" --strictPort
