#!/usr/bin/env bash
# The game as a page in build/web (index.html, .js, .wasm and .data): Debian's emscripten,
# SDL2 and friends, Box2D and SQLite built for the browser from Debian's sources
# (tools/web/build-deps.sh, cached outside the clone), the game's own code as on the desktop.
# Header-only outside libraries are staged in one folder, because emscripten must not see the
# host's /usr/include.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-2}
prefix=$(tools/web/build-deps.sh | tail -n 1)
page=build/web
out=build/web-cmake
inc=$out/staged-include
mkdir -p "$inc" "$page"
for h in nlohmann CLI; do
  [ -e "/usr/include/$h" ] && ln -sfn "/usr/include/$h" "$inc/$h"
done
# The content as the page packs it (no SVG or level sources, JSON without its indentation).
python3 tools/web/stage-content.py content "$out/content-staged"
fonts=$(for f in DejaVuSans.ttf Comfortaa-Bold.ttf; do find /usr/share/fonts -name "$f" | head -n 1; done |
  paste -sd ';')
# Several sources per compiler run (a unity build), as the other whole-tree builds do.
emcmake cmake -S . -B "$out" -G Ninja -DTL_WEB=ON -DCMAKE_BUILD_TYPE=Release \
  -DTL_WEB_INCLUDE="$PWD/$inc" -DTL_WEB_PREFIX="$prefix" -DTL_WEB_PAGE="$PWD/$page" \
  -DTL_WEB_FONTS="$fonts" -DTL_WEB_CONTENT="$PWD/$out/content-staged" \
  -DCMAKE_CXX_FLAGS="-fexceptions" -DCMAKE_EXE_LINKER_FLAGS="-fexceptions" \
  -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build "$out" -j "$jobs" --target tinderloft_web
tools/web/finish-page.sh "$page"
echo "web: $page/index.html ($(du -sh --apparent-size --exclude="*.br" --exclude="*.gz" "$page" | cut -f1)) built with" \
  "$(em++ --version | head -n 1 | cut -c1-40)"
