# A thin front over CMake: `make` builds build/bogenlauf, `make run ARGS="1 12"`
# builds and runs it, `make test` builds and runs every test. CMAKE_FLAGS go
# to the first configure.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
GENERATOR := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
# Configured again whenever this is missing, as after a failed or interrupted
# configure; CMake itself sees to everything else.
BUILD_FILE := $(BUILD_DIR)/$(if $(GENERATOR),build.ninja,Makefile)

.PHONY: all build run test clean

all: build

$(BUILD_FILE):
	cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: $(BUILD_FILE)
	cmake --build $(BUILD_DIR)

run: build
	@./$(BUILD_DIR)/bogenlauf $(ARGS)

test: build
	@tests/run_tests.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
