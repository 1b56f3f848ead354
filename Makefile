# SPDX-License-Identifier: GPL-3.0-or-later
# Two entry points for a fresh Debian 12 machine:
#   make run   installs what is missing, builds and starts the program
#   make test  installs what is missing, builds and runs every test
#   make package  builds the Debian package mondparallaxe_<version>_<arch>.deb here
#   make web   builds the browser edition build-web/Mondparallaxe.html
#   make test-web  builds it and runs its tests (WebAssembly under node, the page in chromium)
BUILD ?= build
JOBS ?= 2

.PHONY: deps build run test bench package clean web test-web

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	cd $(BUILD)/app && ./Mondparallaxe

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	$(BUILD)/bench/bench_core
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_gui

package: build
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/mondparallaxe_*.deb .

web: deps
	JOBS=$(JOBS) bash scripts/build-web.sh

test-web: deps
	BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/test-web.sh

clean:
	rm -rf $(BUILD) build-web
