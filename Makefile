# SPDX-License-Identifier: GPL-3.0-or-later
# Entry points for a fresh Debian 12 machine. Each installs the Debian
# packages it needs (scripts/packages.list says which and why) and builds
# only what it uses:
#   make run      the program alone: build and start it
#   make package  the program alone, in a scratch folder: mondparallaxe_<version>_<arch>.deb here
#   make test     program, tests and benchmarks; CTest, then the sanitizer,
#                 fuzz, package and browser stages
#   make bench    program and benchmarks; runs the benchmarks
#   make web      the browser edition: build-web/Mondparallaxe.html
#   make test-web the browser edition built and tested alone
BUILD ?= build
JOBS ?= 2
# Seconds of new mutations in the fuzz stage (the seed corpus runs first).
FUZZ_SECONDS ?= 60
# More for every configure step, e.g. a compiler cache:
#   make test CMAKE_FLAGS=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
CMAKE_FLAGS ?=

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

.PHONY: deps build run package test test-build test-sanitize test-fuzz test-package bench clean web test-web

deps:
	bash scripts/install-deps.sh program

build: deps
	$(CONFIGURE) -DMOND_BUILD_TESTS=OFF -DMOND_BUILD_BENCH=OFF
	cmake --build $(BUILD) -j$(JOBS) --target Mondparallaxe

run: build
	cd $(BUILD)/app && ./Mondparallaxe

package:
	bash scripts/install-deps.sh program package
	JOBS=$(JOBS) bash scripts/build-package.sh . $(CMAKE_FLAGS)

# The stages, each a command that prints what it checked and fails when it
# finds something. None has a time limit of its own: a busy machine makes
# them slower, never red.
#   sanitizer: address and undefined-behaviour sanitizers on the layers below
#     the window framework, where a measurement file goes, with their tests
#   fuzz: the measurement-file reader under libFuzzer, FUZZ_SECONDS long
#   package: the .deb from the build, checked as Debian would
STAGE_SANITIZE = JOBS=$(JOBS) bash tests/sanitize/run_sanitized.sh . $(BUILD)/sanitized $(CMAKE_FLAGS)
STAGE_FUZZ = JOBS=$(JOBS) bash tests/fuzz/run_fuzz.sh . $(BUILD)/fuzz $(FUZZ_SECONDS) $(CMAKE_FLAGS)
STAGE_PACKAGE = bash tests/install/check_package.sh $(BUILD)
#   browser: the WebAssembly builds of the plain layers' tests under node, and
#     the page in Chromium, Firefox and WebKit against the native build's lists and tables
STAGE_WEB = BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/test-web.sh

test: test-build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	$(STAGE_SANITIZE)
	$(STAGE_FUZZ)
	$(STAGE_PACKAGE)
	$(STAGE_WEB)
	@echo "make test: CTest und alle Stufen bestanden."

# Benchmarks are built with the tests, so one that no longer compiles is found.
test-build:
	bash scripts/install-deps.sh program package test bench web
	$(CONFIGURE) -DMOND_BUILD_TESTS=ON -DMOND_BUILD_BENCH=ON
	cmake --build $(BUILD) -j$(JOBS)

# One stage alone.
test-sanitize:
	bash scripts/install-deps.sh program test
	$(STAGE_SANITIZE)

test-fuzz:
	bash scripts/install-deps.sh test
	$(STAGE_FUZZ)

test-package: test-build
	$(STAGE_PACKAGE)

bench:
	bash scripts/install-deps.sh program bench
	$(CONFIGURE) -DMOND_BUILD_TESTS=OFF -DMOND_BUILD_BENCH=ON
	cmake --build $(BUILD) -j$(JOBS) --target bench_core bench_gui
	$(BUILD)/bench/bench_core
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_gui

web:
	bash scripts/install-deps.sh web
	JOBS=$(JOBS) bash scripts/build-web.sh

# Needs the native build of the test run for its reference lists and tables.
test-web: test-build
	$(STAGE_WEB)

clean:
	rm -rf $(BUILD) build-web
