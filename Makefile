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
            libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3-fonttools

.PHONY: all setup configure build play test clean font palette contact-sheet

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

# Rebuilds assets/font/MiniSet2.ttf from assets/font/glyphs.txt (needs python3-fonttools).
font: setup
	/usr/bin/python3 tools/font/make_font.py assets/font/glyphs.txt assets/font/MiniSet2.ttf

# Repaints assets/palette/palette.png from assets/palette/colours.txt.
palette: configure
	cmake --build $(BUILD) --target palette-png

# Renders every picture with its stage number and title into sheet.png.
contact-sheet: build
	$(BUILD)/tools/contact-sheet sheet.png

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize
