# The two set-up commands: `make play` builds and starts the game, `make test` builds and runs
# every test. Both install missing Debian packages first.

JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: play test deps build-release build-debug build-bench bench asan tsan fuzz web web-test format clean \
	package install build-shipped replay levels-sheet services

deps:
	@tools/install-deps.sh

# The whole release tree: the game, its tests and its benchmarks.
build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target benchmarks

# DEBUG_UNITY=ON builds the debug tree several sources per compiler run, as CI does (a whole
# build from nothing takes half the time); left unset, the tree keeps what it was configured with.
build-debug: deps
	@cmake --preset debug $(if $(DEBUG_UNITY),-DCMAKE_UNITY_BUILD=$(DEBUG_UNITY)) >/dev/null
	@cmake --build --preset debug -j $(JOBS)

# Only what an install copies: the program, its rendered art, the icons and the docs.
build-shipped: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tl_shipped

# build/tinderloft_<version>_<arch>.deb
package: build-shipped
	@cd build && cpack --config release/CPackConfig.cmake

install: build-shipped
	@cmake --install build/release --prefix $(PREFIX)

# Only the game and what it loads (half the release tree: the tests are left out).
play: build-shipped
	@tools/play.sh $(ARGS)

test: build-debug
	@ctest --preset debug -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target thread_tests
	@ctest --preset tsan -j $(JOBS)

# Every libFuzzer harness of fuzz/ for FUZZ_SECONDS seconds each (default 60).
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) tools/run-fuzz.sh

# The local services backend on 127.0.0.1:8517 (remote configuration, analytics collector);
# SERVICES_ARGS adds options (--help lists them).
SERVICES_ARGS ?= --config tools/services/dev/config.json --collected build/collected-analytics.jsonl
services: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS) --target tinderloft-services
	@build/debug/tools/services/tinderloft-services $(SERVICES_ARGS)

bench: build-bench
	@tools/run-benchmarks.sh build/release

# The game as a page in build/web; web-test plays it in Chromium (README: "In a browser").
web: deps
	@tools/build-web.sh

web-test: web build-debug
	@tools/web/run-browser-tests.sh

# Every level's winning script played by the release build, two at a time; fails on any level
# not won and prints the time against its 60 s budget.
replay: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tinderloft tl_art
	@python3 tools/solver/replay.py --game build/release/app/tinderloft --jobs 2

# docs/levels/: a picture of every level, thirty to a page, and the difficulty plot.
levels-sheet:
	@python3 tools/levelgen/contact_sheet.py

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
