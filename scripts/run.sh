#!/usr/bin/env bash
# Installs what is missing, builds Veska and starts it. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/bin/veska "$@"
