#!/usr/bin/env bash
# Builds the engine (Release) and starts it on this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target quillorn
exec build/uci/quillorn
