# Quick start: `make play` builds and starts the game, `make test` runs the whole test suite.
# Both install what is missing first (Debian packages, through apt-get).

BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=
SANITIZE ?= 0

ifeq ($(SANITIZE),1)
  BUILD := $(BUILD)-sanitize
  CMAKE_FLAGS += -DTESSERAVOLTIX_SANITIZE=ON
  BUILD_TYPE := RelWithDebInfo
endif

PACKAGES := cmake g++ make pkg-config libsdl2-dev libfreetype-dev libpng-dev \
            libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3-fonttools \
            xdotool desktop-file-utils appstream imagemagick
# Only `make fuzz` needs these (libFuzzer comes with clang's runtime libraries).
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_SECONDS ?= 60
FRAMES ?= 1000000
SEED ?= random

.PHONY: all setup configure build play test clean font palette contact-sheet fuzz soak bench

all: build

setup:
	@tools/install-packages.sh $(PACKAGES)

configure: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/TESSERAVOLTIX_2DS $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Builds the fuzz targets with clang in build-fuzz/ and runs each for FUZZ_SECONDS (see fuzz/run.sh).
fuzz:
	@tools/install-packages.sh $(FUZZ_PACKAGES) || echo "fuzz: could not install $(FUZZ_PACKAGES)"
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh

# FRAMES frames of seeded random play, checked after every frame; prints the seed, SEED=N replays it.
soak: build
	$(BUILD)/tests/reliability/soak_test --frames=$(FRAMES) --seed=$(SEED)

# The Google Benchmark suites (bench/README.md), in a Release build of their own in build-bench/;
# BENCH_ARGS passes flags such as --benchmark_filter=BusiestFrame.
BENCH_ARGS ?=
bench: setup
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSERAVOLTIX_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target tesseravoltix_bench
	build-bench/bench/tesseravoltix_bench $(BENCH_ARGS)

# The web edition (platform/web/README.md): `make web` builds it into build-web/, `make web-serve`
# serves it on 127.0.0.1:8000, `make test-web` is `make test` with the browser tests' tools installed.
WEB_PACKAGES := emscripten
WEB_TEST_PACKAGES := emscripten chromium
.PHONY: web web-serve web-test-setup test-web

web: setup
	@tools/install-packages.sh $(WEB_PACKAGES)
	platform/web/build.sh

web-serve: web
	node platform/web/serve.mjs build-web 8000

# Installs what the browser tests need; `make test` then runs them too (they skip without it).
web-test-setup: setup
	@tools/install-packages.sh $(WEB_TEST_PACKAGES)
	@command -v npm >/dev/null || tools/install-packages.sh npm
	cd tests/web && npm ci --no-audit --no-fund

test-web: web-test-setup
	$(MAKE) test

# Rebuilds assets/font/MiniSet2.ttf from assets/font/glyphs.txt (needs python3-fonttools).
font: setup
	/usr/bin/python3 tools/font/make_font.py assets/font/glyphs.txt assets/font/MiniSet2.ttf

# Repaints assets/palette/palette.png from assets/palette/colours.txt.
palette: configure
	cmake --build $(BUILD) --target palette-png

# Renders every picture with its stage number and title into sheet.png.
contact-sheet: build
	$(BUILD)/tools/contact_sheet/contact-sheet sheet.png

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize build-fuzz build-bench build-web
