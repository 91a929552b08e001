#!/usr/bin/env bash
# The browser tests of tests/web: the page in build/web (make web) in Debian's Chromium, driven
# by playwright-core, which is installed with npm into the cache outside the clone (the same
# cache as the browser build's libraries) and never downloads a browser of its own. The
# picture comparison runs the desktop build's headless renderer (TL_DESKTOP_GAME, default
# build/debug/app/tinderloft, which make test builds); the services tests run the local services
# backend (TL_SERVICES_BACKEND, default build/debug/tools/services/tinderloft-services).
# --screens also writes the README's pictures of the page (412 by 915) into docs/screens.
set -euo pipefail
cd "$(dirname "$0")/../.."
cache=${TL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tinderloft/web}
playwright_version=1.56.1
command -v npm >/dev/null ||
  { echo "web tests: no npm (make web-test installs it: tools/install-deps.sh play web)" >&2; exit 1; }
node_dir=$cache/node-playwright-$playwright_version
if [ ! -e "$node_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$node_dir"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$node_dir" --no-audit --no-fund \
    --no-save --loglevel=error "playwright-core@$playwright_version"
fi
export NODE_PATH=$node_dir/node_modules
if [ "${1:-}" = --screens ]; then export TL_WEB_SCREENS=$PWD/docs/screens; fi
export TL_WEB_PAGE=${TL_WEB_PAGE:-$PWD/build/web}
export TL_DESKTOP_GAME=${TL_DESKTOP_GAME:-$PWD/build/debug/app/tinderloft}
export TL_SERVICES_BACKEND=${TL_SERVICES_BACKEND:-$PWD/build/debug/tools/services/tinderloft-services}
[ -e "$TL_WEB_PAGE/index.html" ] || { echo "web tests: no page in $TL_WEB_PAGE (make web)" >&2; exit 1; }
[ -x "$TL_DESKTOP_GAME" ] || { echo "web tests: no $TL_DESKTOP_GAME (make build-debug)" >&2; exit 1; }
[ -x "$TL_SERVICES_BACKEND" ] || { echo "web tests: no $TL_SERVICES_BACKEND (make build-debug)" >&2; exit 1; }
node --test --test-reporter=spec tests/web/
