#!/usr/bin/env bash
# Builds everything and starts the desktop program when a display is
# available, else serves the page on localhost.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build-wasm.sh
(cd web && npm run build)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  scripts/build-desktop.sh --target vantrel-desktop
  exec build/desktop/vantrel-desktop
fi
cd web
npx vite preview --host 127.0.0.1 --port "${PORT:-4173}" --strictPort
