# A thin front over CMake: `make` builds build/bogenlauf (and, where libqpdf
# is found, build/src/bogenlauf-pdf/bogenlauf-pdf), `make run ARGS="1 12"`
# builds and runs bogenlauf, `make test` builds and runs every test, and
# `make install` installs both under PREFIX (/usr/local unless given), below
# DESTDIR where that is given, as packagers stage an installation. CMAKE_FLAGS
# go to the first configure. `make web` builds the browser page into
# build-web/web with Debian's emscripten, with libqpdf for it (built once,
# then kept in build-web/libraries); WEB_CMAKE_FLAGS go to its first
# configure. Where emscripten is installed, `make test` builds the page
# first, for its browser tests.
BUILD_DIR ?= build
PREFIX ?= /usr/local
WEB_BUILD_DIR ?= build-web
CMAKE_FLAGS ?=
WEB_CMAKE_FLAGS ?=
GENERATOR := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
# Configured again whenever this is missing, as after a failed or interrupted
# configure; CMake itself sees to everything else.
BUILD_FILE := $(BUILD_DIR)/$(if $(GENERATOR),build.ninja,Makefile)
WEB_BUILD_FILE := $(WEB_BUILD_DIR)/$(if $(GENERATOR),build.ninja,Makefile)
WEB_LIBRARIES := $(CURDIR)/$(WEB_BUILD_DIR)/libraries
HAVE_EMSCRIPTEN := $(shell command -v emcc 2>/dev/null)

.PHONY: all build run test install web web-libraries clean

all: build

$(BUILD_FILE):
	cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: $(BUILD_FILE)
	cmake --build $(BUILD_DIR)

run: build
	@./$(BUILD_DIR)/bogenlauf $(ARGS)

test: build $(if $(HAVE_EMSCRIPTEN),web)
	@tests/run_tests.sh $(BUILD_DIR)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

web-libraries:
	@cmake/foreign_libraries.sh emscripten "$(WEB_LIBRARIES)"

$(WEB_BUILD_FILE): | web-libraries
	cmake -S . -B $(WEB_BUILD_DIR) $(GENERATOR) --toolchain cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DBOGENLAUF_FOREIGN_PREFIX="$(WEB_LIBRARIES)" -DBUILD_TESTING=OFF $(WEB_CMAKE_FLAGS)

web: web-libraries $(WEB_BUILD_FILE)
	cmake --build $(WEB_BUILD_DIR) --target web

clean:
	rm -rf $(BUILD_DIR)
