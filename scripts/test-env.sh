# Sourced by the scripts that run tests, with a fresh folder as $1: starts a
# private loopback Firebird server in $1/server and exports what the tests
# read (the server's address and password, the offscreen platform). The
# caller stops it: scripts/fbserver.sh stop "$1/server".
scripts/fbserver.sh start "$1/server"
set -a; . "$1/server/env"; set +a
# Embedded engines share lock files in /tmp/firebird, which only root and the
# firebird group may write: anyone else gets a private lock folder.
if [ -d /tmp/firebird ] && [ ! -w /tmp/firebird ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
  export FIREBIRD_LOCK="$1/embedded-lock"; mkdir -p "$FIREBIRD_LOCK"
fi
export QT_QPA_PLATFORM=offscreen
