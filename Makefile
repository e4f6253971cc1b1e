# Linkcellar: a thin front over CMake. Every target installs missing Debian packages first when run
# as root (otherwise it prints the one apt-get line needed and stops).
BUILD ?= build
export BUILD

.PHONY: all build run test bench deps clean
all: build

deps:
	@scripts/deps.sh

build: deps
	@scripts/build.sh

run: deps
	@scripts/run.sh

test: deps
	@scripts/test.sh

bench: deps
	@scripts/bench.sh

clean:
	rm -rf $(BUILD)
