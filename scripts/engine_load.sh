#!/usr/bin/env bash
# The transfer engine under load: 1000 small files over kept connections,
# eight in flight from eight threads, fetched ROUNDS times (20 by default)
# in one process; every answer must be byte-identical to its file.
# Usage: scripts/engine_load.sh [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVRIN_BUILD:-$root/build}
bash "$root/scripts/build.sh" "$build"
. "$root/scripts/wine_session.sh"
trap tavrin_stop_display EXIT
tavrin_private_session
export TAVRIN_ENGINE_ROUNDS=${1:-20}
SECONDS=0
bash "$root/tests/servers/with_http_server.sh" -- "$root/scripts/wine_run.sh" \
  "$build/tests/transfer/transfer_tests.exe" --gtest_filter='TransferEngine.*'
echo "rounds: $TAVRIN_ENGINE_ROUNDS, seconds: $SECONDS"
