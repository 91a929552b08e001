#!/usr/bin/env bash
# What the page needs beside the compiled game to be kept on a phone: its icons, its manifest,
# the service worker that names this build's files, and compressed copies of every file for a
# server that sends them (tools/web/serve.py does). Usage: finish-page.sh PAGE_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=${1:?usage: finish-page.sh PAGE_FOLDER}
icon=$here/../../packaging/tinderloft.svg
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$icon" -o "$page/icon-$size.png"
done
cp "$here/manifest.webmanifest" "$page/manifest.webmanifest"
files=(index.html index.js index.wasm index.data manifest.webmanifest icon-192.png icon-512.png)
# The build's name is a digest of its files, so the same build keeps the same name.
build=$(cd "$page" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"%s",' "${files[@]}")
sed -e "s/@BUILD@/$build/" -e "s/@FILES@/[${list%,}]/" "$here/service_worker.js" \
  >"$page/service_worker.js"
for name in "${files[@]}" service_worker.js; do
  case "$name" in *.png) continue ;; esac  # already compressed
  gzip -9 -n -k -f "$page/$name"
  brotli -q 11 -k -f "$page/$name"
done
echo "web: build $build; compressed $(cat "$page"/*.br | wc -c) bytes (brotli)," \
  "$(cat "$page"/*.gz | wc -c) bytes (gzip)"
