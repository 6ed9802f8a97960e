# Thin wrapper over CMake: `make` builds build/cartpatch, `make test` builds and runs every
# test, `make test-sanitize` does the same under AddressSanitizer and UBSan.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= 2

.PHONY: all build test test-sanitize demo bench clean

all: build

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DCARTPATCH_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

demo: build
	bash examples/run_demo.sh $(BUILD_DIR)/cartpatch $(BUILD_DIR)/demo

bench:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS) --target cartpatch symbol_bench gen_patch read_floor front_bench
	$(BUILD_DIR)/symbol_bench
	$(BUILD_DIR)/front_bench $(BUILD_DIR)/cartpatch $(BUILD_DIR)/read_floor

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
