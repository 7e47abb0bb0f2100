#!/usr/bin/env bash
# Builds the engine (Release) and starts it on this terminal.
#
# usage: tools/run.sh   (no arguments; installs missing packages first)
set -euo pipefail
case "${1-}" in
"") ;;
-h | --help)
  sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
  ;;
*)
  echo "run.sh: unknown argument $1 (usage: tools/run.sh)" >&2
  exit 2
  ;;
esac
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target quillorn
exec build/uci/quillorn
