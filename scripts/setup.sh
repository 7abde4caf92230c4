#!/usr/bin/env bash
# Installs what building and testing need on Debian 12: the Debian packages
# (only those missing) and the web client's npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libfmt-dev libfast-float-dev libboost-dev libspdlog-dev
  emscripten
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev libayatana-appindicator3-dev libxtst-dev xvfb xauth dbus
  chromium fonts-liberation2 fonts-dejavu-core fonts-noto-cjk
  python3-ezdxf poppler-utils libxml2-dev libxml2-utils
)
# Node may come from elsewhere than Debian (with its own npm): ask only when absent.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -d web/node_modules ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund)
fi
