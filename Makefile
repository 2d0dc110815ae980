# The two everyday commands: `make run` and `make test`.
BUILD_DIR      ?= build
TEST_BUILD_DIR ?= build-test
JOBS           ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX         ?= /usr/local

.PHONY: all build test run bench kill-test clean format install

all: build

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DPRALO_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The set-up installs the Debian packages a fresh machine lacks; it does nothing otherwise.
test:
	./.ci/setup test
	cmake -S . -B $(TEST_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DPRALO_SANITIZE=ON
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(TEST_BUILD_DIR) --output-on-failure -j $(JOBS)

run:
	./.ci/setup build
	$(MAKE) build
	./examples/run_example.sh $(BUILD_DIR)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: build
	./bench/run.sh $(BUILD_DIR)
	./bench/lexical.sh $(BUILD_DIR)
	./bench/reindent.sh $(BUILD_DIR)

# Kills formatting in place at random moments and counts what each kill left.
kill-test: build
	./bench/kill_test.sh $(BUILD_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR)
