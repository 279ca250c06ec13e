# Two commands do everything: `make run` and `make test`.
JOBS ?= $(shell nproc)
HOST := build/host
DOS := build/dos
ASAN := build/asan
WEB := build/web-cmake
# The pages sit beside the host build, where CMakeLists.txt puts them.
PAGES := build/web

.PHONY: run run-requester programs test check host dos asan fuzz fuzz-songs fuzz-apply fuzz-requester web release deps clean bench

deps:
	@tools/install-deps.sh

# What `make run` needs: the programs in their window, no test package.
programs:
	@tools/install-deps.sh run
	@cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVERNAXIS_TESTS=OFF >/dev/null
	@cmake --build $(HOST) -j $(JOBS) --target apply requester

host: deps
	@cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVERNAXIS_TESTS=ON >/dev/null
	@cmake --build $(HOST) -j $(JOBS)

dos: host
	@cmake -S . -B $(DOS) -DCMAKE_TOOLCHAIN_FILE=cmake/dos-toolchain.cmake -DHOST_BUILD_DIR=$(CURDIR)/$(HOST) >/dev/null
	@cmake --build $(DOS) -j $(JOBS)

# The host once more under AddressSanitizer and UBSan, for the tests.
asan: deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVERNAXIS_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

# The pages in build/web; emcc's optimiser finds its node modules through NODE_PATH.
web: host
	@NODE_PATH=/usr/share/nodejs cmake -S . -B $(WEB) -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake -DHOST_BUILD_DIR=$(CURDIR)/$(HOST) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB) -j $(JOBS)

# The zip for the boards and the Debian package, in build/release.
release: dos
	@cmake --build $(HOST) --target release

run: programs
	$(HOST)/apply

run-requester: programs
	$(HOST)/requester

# The fast tests while working: the host's unit and scenario tests, without the
# DOSBox, browser and release cases (labels dosbox, web, release).
check: host
	@cd $(HOST) && ctest --output-on-failure -j $(JOBS) -LE '^(dosbox|web|release|window)$$'

test: release asan web
	@cd $(HOST) && ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

bench: dos web
	@tools/bench/run.sh
	@tools/bench/host_counts.sh
	@tools/bench/opl2_counts.sh $(HOST)
	@python3 tools/bench/web_bench.py $(PAGES) $(HOST)/apply
	@python3 tools/bench/window_bench.py $(HOST) $(DOS)
	@tools/bench/terminal_bandwidth.py $(HOST)

# The long fuzz run, on the sanitizer build (a fixed-seed slice of it is in the
# tests): mutated songs for the replay kit, random key scripts for both programs.
# `make fuzz -j3` runs the three side by side; FUZZ_SEED picks another run.
FUZZ_SEED ?= 1
FUZZ := build/fuzz
fuzz: fuzz-songs fuzz-apply fuzz-requester

fuzz-songs: asan
	@mkdir -p $(FUZZ)/songs
	@$(ASAN)/tests/fuzz/fuzz_songs --seed $(FUZZ_SEED) --count 100000 --out $(FUZZ)/songs

fuzz-apply fuzz-requester: fuzz-%: asan
	@mkdir -p $(FUZZ)/$*
	@$(ASAN)/tests/fuzz/fuzz_$* --seed $(FUZZ_SEED) --count 800 --out $(FUZZ)/$*

clean:
	rm -rf build

