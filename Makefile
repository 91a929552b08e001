# The two set-up commands: `make play` builds and starts the game, `make test` builds and runs
# every test. Each target first installs the missing Debian packages of its own lists
# (tools/debian-packages/: play, test, fuzz, web, package, package-check, tools).

JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: play test deps-play deps-test deps-fuzz deps-web deps-package deps-tools build-release build-debug build-bench bench asan tsan fuzz web web-test format clean \
	package install build-shipped replay levels-sheet services

deps-play:
	@tools/install-deps.sh play
deps-test:
	@tools/install-deps.sh play test
deps-fuzz:
	@tools/install-deps.sh play test fuzz
deps-web:
	@tools/install-deps.sh play web
deps-package:
	@tools/install-deps.sh play package
deps-tools:
	@tools/install-deps.sh tools

# The release tree is configured with its tests (TL_TESTS=ON) or without them, as the target
# needs: without, building the game needs only the play list.
release_tests = cmake --preset release -DTL_TESTS=ON >/dev/null
release_game = cmake --preset release -DTL_TESTS=OFF >/dev/null

# The whole release tree: the game, its tests and its benchmarks.
build-release: deps-test
	@$(release_tests)
	@cmake --build --preset release -j $(JOBS)

build-bench: deps-test
	@$(release_tests)
	@cmake --build --preset release -j $(JOBS) --target benchmarks

# DEBUG_UNITY=ON builds the debug tree several sources per compiler run, as CI does (a whole
# build from nothing takes half the time); left unset, the tree keeps what it was configured with.
build-debug: deps-test
	@cmake --preset debug $(if $(DEBUG_UNITY),-DCMAKE_UNITY_BUILD=$(DEBUG_UNITY)) >/dev/null
	@cmake --build --preset debug -j $(JOBS)

# Only what an install copies: the program, its rendered art, the icons and the docs.
build-shipped: deps-play
	@$(release_game)
	@cmake --build --preset release -j $(JOBS) --target tl_shipped

# build/tinderloft_<version>_<arch>.deb
package: deps-package build-shipped
	@cd build && cpack --config release/CPackConfig.cmake

install: build-shipped
	@cmake --install build/release --prefix $(PREFIX)

# Only the game and what it loads (half the release tree: the tests are left out).
play: build-shipped
	@tools/play.sh $(ARGS)

test: build-debug
	@ctest --preset debug -j $(JOBS)

asan: deps-test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

tsan: deps-test
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target thread_tests
	@ctest --preset tsan -j $(JOBS)

# Every libFuzzer harness of fuzz/ for FUZZ_SECONDS seconds each (default 60).
FUZZ_SECONDS ?= 60
fuzz: deps-fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) tools/run-fuzz.sh

# The local services backend on 127.0.0.1:8517 (remote configuration, analytics collector);
# SERVICES_ARGS adds options (--help lists them).
SERVICES_ARGS ?= --config tools/services/dev/config.json --collected build/collected-analytics.jsonl
services: deps-test
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS) --target tinderloft-services
	@build/debug/tools/services/tinderloft-services $(SERVICES_ARGS)

bench: build-bench
	@tools/run-benchmarks.sh build/release

# The game as a page in build/web; web-test plays it in Chromium (README: "In a browser").
web: deps-web
	@tools/build-web.sh

web-test: web build-debug
	@tools/web/run-browser-tests.sh

# Every level's winning script and every designed level's losing script played by the release
# build, two at a time, at 1080 by 1920 and at 1080 by 2400 (a phone taller than 9:16); fails on
# any level not won or not lost on either and prints the time against its 15 s budget.
replay: deps-test
	@$(release_game)
	@cmake --build --preset release -j $(JOBS) --target tinderloft tl_art
	@python3 tools/solver/replay.py --game build/release/app/tinderloft --jobs 2

# docs/levels/: a picture of every level, thirty to a page, and the difficulty and depth plots.
levels-sheet: deps-play deps-tools
	@python3 tools/levelgen/contact_sheet.py

format: deps-tools
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
