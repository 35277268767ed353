#!/usr/bin/env bash
# Configures and builds into build/: everything, or only the targets named
# (build.sh kelvane builds the program alone). KELVANE_WERROR=ON in the
# environment makes every compiler warning an error (CI does so).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_WERROR="${KELVANE_WERROR:-OFF}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
