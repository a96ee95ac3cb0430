#!/usr/bin/env bash
# Installs what is missing, builds, installs the data root when it is missing
# and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Everything the program starts or loads: itself, the set-up program, the show
# player (beside it in build/src/app) and the button plugin (build/plugins).
cmake --build build -j "$(nproc)" --target programs
build/src/app/ravo-lumora-setup "$PWD/resources"
if [ "$(id -u)" -eq 0 ] && [ -z "${QTWEBENGINE_CHROMIUM_FLAGS:-}" ]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox"
fi
exec build/src/app/ravo-lumora "$@"
