# Quick start: `make play` builds and starts the game, `make test` runs the whole test suite.
# Each target installs the Debian packages it needs first (the lists below, through apt-get).

BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=
SANITIZE ?= 0

# The sanitizer build at -O1 with line tables only (-g1): what AddressSanitizer's reports need
# (their lines), and about 40 % less to compile than -O2 -g.
SANITIZE_OPTIMISE := -O1 -g1 -DNDEBUG
ifeq ($(SANITIZE),1)
  BUILD := $(BUILD)-sanitize
  CMAKE_FLAGS += -DTESSERAVOLTIX_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(SANITIZE_OPTIMISE)" \
                 "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(SANITIZE_OPTIMISE)"
  BUILD_TYPE := RelWithDebInfo
endif

# The Debian packages, one list per purpose; each target installs the lists it needs.
# Building and playing:
PLAY_PACKAGES := cmake g++ make pkg-config libsdl2-dev libfreetype-dev libpng-dev zlib1g-dev libdeflate-dev
# What `make test` adds (and `make bench`, `make soak`):
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3-fonttools \
                 xdotool desktop-file-utils appstream imagemagick openbox
# What the web edition adds (apt-get source, for its FreeType, needs dpkg-source from dpkg-dev):
WEB_PACKAGES := emscripten dpkg-dev
# What the browser tests add to the web edition's; npm too, where no npm is on PATH (some Node.js
# builds bring their own, and Debian's npm package would conflict with them):
BROWSER_TEST_PACKAGES := chromium chromium-headless-shell
# What `make fuzz` adds (libFuzzer comes with clang's runtime libraries):
FUZZ_PACKAGES := clang libclang-rt-14-dev
# What `make deb` adds to building (debian/control's Build-Depends are PLAY_PACKAGES, and
# dpkg-buildpackage asks for build-essential besides):
DEB_PACKAGES := build-essential dpkg-dev debhelper lintian
# What `make device-check` adds: the handheld's cross compiler and C library (large, so only
# that target installs them):
DEVICE_PACKAGES := gcc-arm-none-eabi libnewlib-arm-none-eabi
# What `make arm-check` adds: the cross compilers for Debian armhf and armel, qemu's user-mode
# emulator, and the armhf libraries through multiarch (the amd64 copies of shared libraries then
# move to the same versions); armel's come into a sysroot of the build folder (tools/arm/).
ARM_PACKAGES := g++-arm-linux-gnueabihf g++-arm-linux-gnueabi qemu-user libstdc++6:armhf \
                libfreetype-dev:armhf libpng-dev:armhf libdeflate-dev:armhf zlib1g-dev:armhf \
                libgtest-dev:armhf libgmock-dev:armhf
# What `make format-check` needs:
FORMAT_PACKAGES := clang-format

FUZZ_SECONDS ?= 60
FRAMES ?= 1000000
SEED ?= random
INSTALL := tools/install-packages.sh
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
# A new build folder for playing leaves the tests out; one that has them keeps them.
PLAY_FLAGS = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DTESSERAVOLTIX_TESTS=OFF)

.PHONY: all setup setup-test play-configure test-configure test-build build play test clean deb-setup font palette \
        contact-sheet fuzz soak bench deb

all: build

setup:
	@$(INSTALL) $(PLAY_PACKAGES)

setup-test:
	@$(INSTALL) $(PLAY_PACKAGES) $(TEST_PACKAGES)

play-configure: setup
	$(CONFIGURE) $(PLAY_FLAGS)

test-configure: setup-test
	$(CONFIGURE) -DTESSERAVOLTIX_TESTS=ON

# The program, its icons and whatever else the build folder holds (`cmake --install` needs them).
build: play-configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program: a player's first start builds no tests.
play: play-configure
	cmake --build $(BUILD) -j $(JOBS) --target TESSERAVOLTIX_2DS
	$(BUILD)/TESSERAVOLTIX_2DS $(ARGS)

# The program and the test suites, built; `make test` runs them (CI times the two apart).
test-build: test-configure
	cmake --build $(BUILD) -j $(JOBS)

test: test-build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@tools/skipped-tests.sh $(BUILD)

# Builds the fuzz targets with clang in build-fuzz/ and runs each for FUZZ_SECONDS (see fuzz/run.sh).
fuzz: setup-test
	@$(INSTALL) $(FUZZ_PACKAGES) || echo "fuzz: could not install $(FUZZ_PACKAGES)"
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh

# FRAMES frames of seeded random play, checked after every frame; prints the seed, SEED=N replays it.
# CARD=1 plays on an SD folder with the handheld card's rename rule.
CARD ?= 0
soak: test-configure
	cmake --build $(BUILD) -j $(JOBS) --target soak_test
	$(BUILD)/tests/reliability/soak_test --frames=$(FRAMES) --seed=$(SEED) $(if $(filter 1,$(CARD)),--sdmc-card)

# The Google Benchmark suites (bench/README.md), in a Release build of their own in build-bench/;
# BENCH_ARGS passes flags such as --benchmark_filter=BusiestFrame.
BENCH_ARGS ?=
bench: setup-test
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSERAVOLTIX_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target tesseravoltix_bench
	build-bench/bench/tesseravoltix_bench $(BENCH_ARGS)

# The web edition (platform/web/README.md): `make web` builds it into build-web/, `make web-serve`
# serves it on 127.0.0.1:8000, `make test-web` is `make test` with the browser tests' tools installed.
.PHONY: web web-serve web-test-setup test-web

web:
	@$(INSTALL) $(PLAY_PACKAGES) $(WEB_PACKAGES)
	platform/web/build.sh

web-serve: web
	node platform/web/serve.mjs build-web 8000

# Installs what the browser tests need; `make test` then runs them too (they skip without it).
web-test-setup:
	@$(INSTALL) $(PLAY_PACKAGES) $(TEST_PACKAGES) $(WEB_PACKAGES) $(BROWSER_TEST_PACKAGES)
	@command -v npm >/dev/null || $(INSTALL) npm
	cd tests/web && npm ci --no-audit --no-fund

test-web: web-test-setup
	$(MAKE) test

# tesseravoltix_VERSION_ARCH.deb in build-deb/, made by dpkg-buildpackage from debian/ and checked
# with lintian (packaging/README.md).
deb: deb-setup
	JOBS=$(JOBS) debian/build-deb.sh build-deb

# What `make deb` installs; with it the suite's packaging.deb test builds and checks the package.
deb-setup:
	@$(INSTALL) $(PLAY_PACKAGES) $(DEB_PACKAGES)

# The game module compiled for the handheld and checked for what it needs (tools/device/check.sh).
.PHONY: device-check

device-check: play-configure
	@$(INSTALL) $(DEVICE_PACKAGES)
	cmake --build $(BUILD) --target level_data
	tools/device/check.sh $(BUILD)

# The headless program and the suite cross-built for Debian armhf and run under qemu, and the
# corpus of playthroughs played on armhf and on armel built for the handheld's ARM11
# (tools/arm/check.sh, in build-arm/).
.PHONY: arm-check

arm-check:
	@$(INSTALL) $(PLAY_PACKAGES) $(ARM_PACKAGES)
	JOBS=$(JOBS) tools/arm/check.sh

# Rebuilds assets/font/MiniSet2.ttf from assets/font/glyphs.txt (needs python3-fonttools).
font: setup-test
	/usr/bin/python3 tools/font/make_font.py assets/font/glyphs.txt assets/font/MiniSet2.ttf

# Repaints assets/palette/palette.png from assets/palette/colours.txt.
palette: play-configure
	cmake --build $(BUILD) --target palette-png

# Renders every picture with its stage number and title into sheet.png.
contact-sheet: play-configure
	cmake --build $(BUILD) --target contact-sheet
	$(BUILD)/tools/contact_sheet/contact-sheet sheet.png

# The pictures changed since the commit BEFORE, each before and after, into
# docs/screenshots/pictures-before-after.png.
.PHONY: pictures-before-after
pictures-before-after: play-configure
	@test -n "$(BEFORE)" || { echo "usage: make pictures-before-after BEFORE=COMMIT" >&2; exit 2; }
	cmake --build $(BUILD) --target contact-sheet
	rm -rf $(BUILD)/pictures-before && mkdir -p $(BUILD)/pictures-before
	git archive $(BEFORE) assets/pictures | tar -x -C $(BUILD)/pictures-before
	$(BUILD)/tools/contact_sheet/contact-sheet --before $(BUILD)/pictures-before/assets/pictures \
	  docs/screenshots/pictures-before-after.png

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize build-fuzz build-bench build-web build-deb build-headless build-arm

# Every C++ file as .clang-format (and source/.clang-format) lays it out; lists what differs.
.PHONY: format-check
format-check:
	@$(INSTALL) $(FORMAT_PACKAGES)
	git ls-files '*.cpp' '*.hpp' '*.h' | xargs clang-format --dry-run --Werror
