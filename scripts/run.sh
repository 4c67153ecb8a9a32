#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player. Arguments are media to open.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target brenlodvd
exec build/bin/brenlodvd "$@"
