#!/usr/bin/env bash
# Installs what is missing, builds, starts a private loopback Firebird server,
# runs every test with CTest (offscreen), and stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
work=$(mktemp -d)
trap 'scripts/fbserver.sh stop "$work/server"; rm -rf "$work"' EXIT
. scripts/test-env.sh "$work"
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
