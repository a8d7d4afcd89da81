# Entry points: `make demo` and `make test` do all the set-up on a fresh
# Debian 12 machine.

BUILD_DIR    ?= build
ASAN_DIR     ?= build-sanitize
JOBS         ?= $(shell nproc)
CMAKE_FLAGS  ?=

.PHONY: all deps configure build test demo bench test-sanitize clean

all: build

deps:
	./scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest -j $(JOBS) --output-on-failure --timeout 600

demo: build
	./scripts/run-demo $(BUILD_DIR)

bench: build
	./scripts/run-bench $(BUILD_DIR)

test-sanitize: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DREELKIT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
	      -DREELKIT_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && \
	  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 900

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
