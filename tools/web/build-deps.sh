#!/usr/bin/env bash
# Builds the outside libraries of the browser build with emscripten, from Debian's own source
# packages: SDL2, SDL2_image (PNG through its bundled decoder), SDL2_ttf on FreeType,
# SDL2_mixer (WAV and Ogg through its bundled decoders), Box2D, SQLite and zlib (the editor's
# share links).
#
# The source entries are derived from the machine's own apt sources ("deb" turned into
# "deb-src") into a private apt state, so the system's apt set-up is left as it is. Everything
# lands in a cache outside the clone (TL_WEB_CACHE, default ~/.cache/tinderloft/web), keyed by
# the emscripten version and the package versions, so later builds on this machine reuse it.
#
# Prints the prefix holding include/ and lib/ on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-2}
cache=${TL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tinderloft/web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3 zlib)

# --- a private apt state that knows the source packages ---------------------------------
apt_dir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
derive_sources() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
  fi
  rm -f "$apt_dir/sources.list.d/"*
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
}
if [ ! -e "$apt_dir/updated" ]; then
  derive_sources
  apt-get "${apt_opts[@]}" update -qq
  touch "$apt_dir/updated"
fi

# The key of one build: the compiler, this script and every source version, so an upgrade or
# a changed option rebuilds.
versions="$(em++ --version | head -n 1) $(sha1sum <"$here/build-deps.sh" | cut -c1-12)"
for p in "${packages[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -n 1)
  [ -n "$v" ] || { echo "web deps: no source package $p" >&2; exit 1; }
  versions+=" $p=$v"
done
key=$(echo "$versions" | sha1sum | cut -c1-12)
prefix=$cache/prefix-$key
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
src=$cache/src-$key
rm -rf "$prefix" "$src"
mkdir -p "$src" "$prefix"
cd "$src"
for p in "${packages[@]}"; do
  apt-get "${apt_opts[@]}" source -qq --download-only "$p" >/dev/null
done
for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done
echo "web deps: sources fetched and unpacked in $SECONDS s" >&2
dir_of() { find . -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

cmake_build() {  # cmake_build <source dir> <options...>
  local source=$1 started=$SECONDS
  shift
  emcmake cmake -S "$source" -B "$source/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$source/web-build" -j "$jobs" >/dev/null
  cmake --install "$source/web-build" >/dev/null
  echo "web deps: $(basename "$source") in $((SECONDS - started)) s" >&2
}

# SDL2: its emscripten video (WebGL through the GLES2 renderer), audio and events, with the
# configuration SDL itself ships for emscripten (SDL_config_emscripten.h). Its CMake set-up is
# not used: its hundreds of checks each link a test program with emscripten, which takes
# longer than the library. Every source of a subsystem the configuration enables is compiled;
# a source for something it leaves out compiles to nothing.
build_sdl2() {
  local source started=$SECONDS
  source=$(cd "$(dir_of libsdl2)" && pwd)
  local s=$source/src objects=$source/web-objects
  mkdir -p "$objects" "$prefix/include/SDL2" "$prefix/lib"
  ls $s/*.c $s/atomic/*.c $s/audio/*.c $s/audio/{emscripten,disk,dummy}/*.c $s/cpuinfo/*.c \
    $s/dynapi/*.c $s/events/*.c $s/file/*.c $s/filesystem/emscripten/*.c $s/haptic/*.c \
    $s/haptic/dummy/*.c $s/hidapi/SDL_hidapi.c $s/joystick/*.c $s/joystick/emscripten/*.c \
    $s/joystick/virtual/*.c $s/libm/*.c $s/loadso/dlopen/*.c $s/locale/*.c \
    $s/locale/emscripten/*.c $s/misc/*.c $s/misc/emscripten/*.c $s/power/*.c \
    $s/power/emscripten/*.c $s/render/*.c $s/render/*/*.c $s/sensor/*.c $s/sensor/dummy/*.c \
    $s/stdlib/*.c $s/thread/*.c $s/thread/generic/*.c $s/timer/*.c $s/timer/unix/*.c \
    $s/video/*.c $s/video/emscripten/*.c $s/video/yuv2rgb/*.c >"$objects/sources"
  # Many sources per compiler run (one start of emscripten's driver each), in a folder of their
  # own so that equal file names cannot meet.
  xargs -P "$jobs" -n 24 sh -c 'include=$1 && shift && dir=$(mktemp -d -p "$0") && cd "$dir" &&
    emcc -O2 -DNDEBUG -I"$include" -c "$@"' "$objects" "$source/include" <"$objects/sources"
  emar rcs "$prefix/lib/libSDL2.a" "$objects"/*/*.o
  cp "$source"/include/*.h "$prefix/include/SDL2/"
  # What SDL's own CMake set-up would have installed for its companions to find it by (without
  # it they would ask emscripten for its downloaded SDL2).
  local config=$prefix/lib/cmake/SDL2 version
  version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version | sed 's/[+-].*//')
  mkdir -p "$config"
  cat >"$config/SDL2Config.cmake" <<CONFIG
foreach(name SDL2::SDL2 SDL2::SDL2-static)
  if(NOT TARGET \${name})
    add_library(\${name} STATIC IMPORTED)
    set_target_properties(\${name} PROPERTIES IMPORTED_LOCATION "$prefix/lib/libSDL2.a"
                          INTERFACE_INCLUDE_DIRECTORIES "$prefix/include/SDL2")
  endif()
endforeach()
set(SDL2_INCLUDE_DIRS "$prefix/include/SDL2")
set(SDL2_LIBRARIES SDL2::SDL2)
CONFIG
  cat >"$config/SDL2ConfigVersion.cmake" <<CONFIG
set(PACKAGE_VERSION "$version")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
CONFIG
  echo "web deps: $(basename "$source") in $((SECONDS - started)) s" >&2
}
build_sdl2
sdl_opts=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
cmake_build "$(dir_of libsdl2-image)" "${sdl_opts[@]}" -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
# zlib: deflate and inflate in memory for the editor's share links (its gz* file functions are
# left out). Built before FreeType, which then uses it rather than a copy of its own.
started=$SECONDS
zlib_src=$(cd "$(dir_of zlib)" && pwd)
mkdir -p "$prefix/include" "$prefix/lib"
(cd "$zlib_src" && emcc -O2 -c adler32.c compress.c crc32.c deflate.c infback.c inffast.c inflate.c \
  inftrees.c trees.c uncompr.c zutil.c && emar rcs "$prefix/lib/libz.a" ./*.o)
cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$prefix/include/"
echo "web deps: zlib in $((SECONDS - started)) s" >&2
cmake_build "$(dir_of freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build "$(dir_of libsdl2-ttf)" "${sdl_opts[@]}" -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
cmake_build "$(dir_of libsdl2-mixer)" "${sdl_opts[@]}" -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_OGG=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
cmake_build "$(dir_of box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# SQLite: the amalgamation is generated with the host's tools, then compiled for the browser.
# One page is one process: exclusive locking lets the write-ahead log keep its index in memory
# instead of a shared-memory file, which the browser's file system cannot map.
started=$SECONDS
sqlite_src=$(cd "$(dir_of sqlite3)" && pwd)
mkdir -p "$sqlite_src/host-build"
(cd "$sqlite_src/host-build" && ../configure --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
mkdir -p "$prefix/include" "$prefix/lib"
emcc -O2 -c "$sqlite_src/host-build/sqlite3.c" -o "$sqlite_src/host-build/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1
emar rcs "$prefix/lib/libsqlite3.a" "$sqlite_src/host-build/sqlite3.o"
cp "$sqlite_src/host-build/sqlite3.h" "$sqlite_src/host-build/sqlite3ext.h" "$prefix/include/"
echo "web deps: sqlite3 in $((SECONDS - started)) s" >&2

rm -rf "$src"
echo "$versions" >"$prefix/.complete"
echo "$prefix"
