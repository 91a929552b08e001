#!/usr/bin/env bash
# Compiles every portable engine and game library with Debian's emscripten, so that nothing
# creeps in that the browser build cannot take. Outside headers the portable code uses are
# staged in one folder, because emscripten must not see the host's /usr/include.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/web
inc=$out/staged-include
mkdir -p "$inc"
for h in nlohmann box2d CLI sqlite3.h sqlite3ext.h curl; do
  [ -e "/usr/include/$h" ] && ln -sfn "/usr/include/$h" "$inc/$h"
done
# Debian keeps libcurl's headers in the multiarch folder.
curl_header=$(find /usr/include -path '*/curl/curl.h' -print -quit)
[ -n "$curl_header" ] && ln -sfn "$(dirname "$curl_header")" "$inc/curl"
# Several sources per compiler run (a unity build), as the other whole-tree builds do.
emcmake cmake -S . -B "$out" -G Ninja -DTL_WEB=ON -DCMAKE_BUILD_TYPE=Release \
  -DTL_WEB_INCLUDE="$PWD/$inc" -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build "$out" -j "$(nproc)"
echo "web: every portable library compiled with $(em++ --version | head -n 1 | cut -c1-40)"
