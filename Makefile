# Linkcellar: a thin front over CMake. Every target installs missing Debian packages first when run
# as root (otherwise it prints the one apt-get line needed and stops).
BUILD ?= build
export BUILD

.PHONY: all build run run-fresh test bench deps clean
all: build

deps:
	@scripts/deps.sh

build: deps
	@scripts/build.sh

# The data folder run/ is kept from one run to the next (and by clean); run-fresh deletes it first.
run: deps
	@scripts/run.sh

run-fresh: deps
	@RUN_FRESH=1 scripts/run.sh

test: deps
	@scripts/test.sh

bench: deps
	@scripts/bench.sh

clean:
	rm -rf $(BUILD)
