#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test through CTest (unit, widget, integration, fuzz-corpus replay, format, layer
# and installed-program checks).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
