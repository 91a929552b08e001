#!/usr/bin/env bash
# Starts the game from the release build: the desktop window when a display is there,
# otherwise the game says how to run it headless.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/release/app/tinderloft "$@"
