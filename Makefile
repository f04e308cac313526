# A thin front over CMake: `make` builds build/bogenlauf, `make run ARGS="1 12"`
# builds and runs it, `make test` builds and runs every test.
BUILD_DIR ?= build
GENERATOR := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)

.PHONY: all build run test clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR)

run: build
	@./$(BUILD_DIR)/bogenlauf $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error

clean:
	rm -rf $(BUILD_DIR)
