# Two commands do everything: `make run` and `make test`.
JOBS ?= $(shell nproc)
# `make GROUP=path/to/folder ...` builds another group's programs from its group
# folder (group/README.md), in a build folder of its own beside ours.
ifdef GROUP
BUILD ?= build/groups/$(notdir $(abspath $(GROUP)))
GROUP_DIR := $(abspath $(GROUP))
else
BUILD ?= build
GROUP_DIR := $(CURDIR)/group
endif
HOST := $(BUILD)/host
RUN := $(BUILD)/run
OUT := out
DOS := $(BUILD)/dos
ASAN := $(BUILD)/asan
WEB := $(BUILD)/web-cmake
# The pages sit beside the host build, where CMakeLists.txt puts them.
PAGES := $(BUILD)/web

.PHONY: run run-requester programs test check host dos asan fuzz fuzz-songs fuzz-apply fuzz-requester fuzz-door web release deps clean bench refresh-fixtures sample

deps:
	@tools/install-deps.sh

# What `make run` needs: the programs in their window, no test package. They are
# built in a tree of their own, so build/host keeps its tests; the build says
# nothing unless it fails, and then shows its log.
programs:
	@tools/install-deps.sh run
	@mkdir -p $(RUN)
	@echo "Building apply and requester in $(RUN)"
	@{ cmake -S . -B $(RUN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVERNAXIS_TESTS=OFF -DGROUP_DIR=$(GROUP_DIR) && \
	   cmake --build $(RUN) -j $(JOBS) --target apply requester -- --no-print-directory; } \
	   >$(RUN)/build.log 2>&1 || { cat $(RUN)/build.log; exit 1; }

host: deps
	@cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVERNAXIS_TESTS=ON -DGROUP_DIR=$(GROUP_DIR) >/dev/null
	@cmake --build $(HOST) -j $(JOBS)

dos: host
	@cmake -S . -B $(DOS) -DCMAKE_TOOLCHAIN_FILE=cmake/dos-toolchain.cmake -DHOST_BUILD_DIR=$(CURDIR)/$(HOST) >/dev/null
	@cmake --build $(DOS) -j $(JOBS)

# The host once more under AddressSanitizer and UBSan, for the tests.
asan: deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVERNAXIS_SANITIZE=ON -DGROUP_DIR=$(GROUP_DIR) >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

# The pages in build/web; emcc's optimiser finds its node modules through NODE_PATH.
web: host
	@NODE_PATH=/usr/share/nodejs cmake -S . -B $(WEB) -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake -DHOST_BUILD_DIR=$(CURDIR)/$(HOST) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB) -j $(JOBS)

# The zip for the boards and the Debian package, in build/release.
release: dos
	@cmake --build $(HOST) --target release

# The programs run in out/, which git ignores: the files they write (.FRM, .REQ)
# and the window's captures (Ctrl+F5, Ctrl+F6) land there.
run: programs
	@mkdir -p $(OUT) && cd $(OUT) && $(CURDIR)/$(RUN)/apply

run-requester: programs
	@mkdir -p $(OUT) && cd $(OUT) && $(CURDIR)/$(RUN)/requester

# The fast tests while working: the host's unit and scenario tests, without the
# DOSBox, browser and release cases (labels dosbox, web, release).
check: host
	@cd $(HOST) && ctest --output-on-failure -j $(JOBS) -LE '^(dosbox|web|release|window)$$'

# After a change of the group's texts, boards or art: the files its sessions
# write recorded anew in the group folder's expected/, then shown against the
# last commit. The content cases run (ctest -L content); any that still fails
# takes its expectation from the group file or the assets and is named here.
refresh-fixtures: host
	@cd $(HOST) && REFRESH_FIXTURES=1 ctest -j $(JOBS) -L content || true
	@python3 tests/common/fixture_diff.py $(GROUP_DIR)/expected

test: release asan web sample
	@cd $(HOST) && ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

# The kit end to end for a group that is not ours, the sample in
# tests/fixtures/vorlax (docs/kit.md): its programs built and its make check,
# both EXEs in DOSBox through a typical application and a full request, its zip
# and package made and checked.
SAMPLE := tests/fixtures/vorlax
SAMPLE_CASES := ^(dosbox_apply_typical|dosbox_requester_full|release_zip|release_package)$$
sample:
	@$(MAKE) --no-print-directory GROUP=$(SAMPLE) release check
	@cd build/groups/$(notdir $(SAMPLE))/host && ctest --output-on-failure -j $(JOBS) -R '$(SAMPLE_CASES)'

bench: dos web
	@tools/bench/run.sh
	@tools/bench/host_counts.sh
	@tools/bench/opl2_counts.sh $(HOST)
	@python3 tools/bench/web_bench.py $(PAGES) $(HOST)
	@python3 tools/bench/window_bench.py $(HOST) $(DOS)
	@tools/bench/terminal_bandwidth.py $(HOST)

# The long fuzz run, on the sanitizer build (a fixed-seed slice of it is in the
# tests): mutated songs for the replay kit, random key scripts for both programs,
# random callers of the door.
# `make fuzz -j4` runs the four side by side; FUZZ_SEED picks another run.
FUZZ_SEED ?= 1
FUZZ := build/fuzz
fuzz: fuzz-songs fuzz-apply fuzz-requester fuzz-door

fuzz-songs: asan
	@mkdir -p $(FUZZ)/songs
	@$(ASAN)/tests/fuzz/fuzz_songs --seed $(FUZZ_SEED) --count 100000 --out $(FUZZ)/songs

# The door as a hostile caller meets it: 150 calls of random chunks, both programs,
# over a pseudo-terminal, the telnet socket and a plain socket with --telnet.
fuzz-door: asan
	@mkdir -p $(FUZZ)/door
	@python3 tests/fuzz/fuzz_door.py --apply $(ASAN)/apply --requester $(ASAN)/requester --seed $(FUZZ_SEED) --count 150 --jobs 3 --out $(FUZZ)/door

fuzz-apply fuzz-requester: fuzz-%: asan
	@mkdir -p $(FUZZ)/$*
	@$(ASAN)/tests/fuzz/fuzz_$* --seed $(FUZZ_SEED) --count 800 --out $(FUZZ)/$*

clean:
	rm -rf build

