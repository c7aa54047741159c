#!/usr/bin/env bash
# Installs what is missing, builds Duskmere and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target duskmere
exec ./build/app/duskmere "$@"
