#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any is missing:
#
#   tools/install-deps.sh           # g++, CMake, make, GoogleTest, Google Benchmark, zlib,
#                                   # the Syzygy prober library (libfathom-dev)
#   tools/install-deps.sh --tests   # also clang and its libFuzzer runtime (the fuzzers),
#                                   # chromium, Node.js and npm (the report page tests),
#                                   # playwright-core from npm into tests/browser, and
#                                   # fathom (the tablebase agreement test) and stockfish
#                                   # (the opponent of the tablebase endgame games)
#
# Made for Debian 12 (bookworm) and 13 (trixie); the package names carry no
# version: the clang runtime package is the one that matches the installed
# clang. apt-get runs as root, through sudo when the caller is not root.
# Nothing is installed when every package is already there. playwright-core
# is installed with `npm ci` from tests/browser/package-lock.json when it is
# missing or the lock file changed; it drives the installed chromium and
# downloads no browser.
set -euo pipefail

usage() { sed -n '2,14s/^# \{0,1\}//p' "$0"; }
tests=0
case "${1:-}" in
  "") ;;
  --tests) tests=1 ;;
  -h | --help) usage; exit 0 ;;
  *) echo "install-deps.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
esac

needed="g++ (12 or later), CMake 3.25 or later, make, GoogleTest, Google Benchmark, zlib and libfathom"
[ "$tests" -eq 1 ] && needed="$needed, clang with its libFuzzer runtime, chromium, Node.js and npm, fathom, stockfish"
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "install-deps.sh: no dpkg/apt-get here, so nothing is installed; the build needs $needed." >&2
  command -v cmake >/dev/null && command -v c++ >/dev/null && exit 0
  exit 1
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The runtime (sanitizers, libFuzzer) of the clang that `clang` runs, or the
# default one when clang is not installed yet.
clang_runtime() {
  if command -v clang >/dev/null; then
    echo "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
  else
    echo "libclang-rt-dev"
  fi
}

# The npm packages of the browser tests, from the committed lock file.
browser_packages() {
  local dir
  dir="$(cd "$(dirname "$0")/.." && pwd)/tests/browser"
  if [ ! -d "$dir/node_modules/playwright-core" ] ||
    [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    echo "install-deps.sh: installing playwright-core into $dir with npm ci"
    (cd "$dir" && npm ci --no-audit --no-fund)
  fi
}

packages=(g++ cmake make libgtest-dev libbenchmark-dev zlib1g-dev libfathom-dev)
if [ "$tests" -eq 1 ]; then
  packages+=(clang "$(clang_runtime)" chromium nodejs fathom stockfish)
  # Debian's nodejs comes without npm; other builds of nodejs bring their own.
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -eq 0 ]; then
  if [ "$tests" -eq 1 ]; then browser_packages; fi
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: missing ${missing[*]}; run this as root or install sudo." >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "install-deps.sh: installing ${missing[*]} with ${sudo[*]:-root} apt-get"
"${sudo[@]}" apt-get update
unavailable=()
for p in "${missing[@]}"; do
  apt-cache show "$p" >/dev/null 2>&1 || unavailable+=("$p")
done
if [ ${#unavailable[@]} -gt 0 ]; then
  echo "install-deps.sh: no package ${unavailable[*]} in this system's apt sources." >&2
  echo "Debian 12 and 13 have them; elsewhere install $needed by hand." >&2
  exit 1
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
if [ "$tests" -eq 1 ]; then browser_packages; fi
