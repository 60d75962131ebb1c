# make run: install what is missing, build, start the program.
# make test: install what is missing, build, run every test suite.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps ui build run test schema bench soak checked-build sanitize fuzz format format-check format-check-ui clean

all: build

deps:
	@scripts/install-deps

# Skips the build when nothing in ui/ changed since the last one (scripts/build-ui keeps a stamp).
ui: deps
	@scripts/build-ui

build: ui
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null
	@cmake --build $(BUILD_DIR)

run: build
	@$(BUILD_DIR)/tavoline-pos

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j$$(nproc)

# Writes src/storage/schema.sql anew from the migration steps: the whole current schema, checked by
# the storage tests, which fail while the file differs from what the steps make.
schema: build
	@$(BUILD_DIR)/schema-listing src/storage/schema.sql

# The table of figures against the goals in bench/README.md, one section per size of generated
# file and one of the counter's actions in Chromium on the five-year file (BENCH_YEARS picks the
# sections, "browser" naming the last; the other sections stay). A size's file is generated once at
# schema 11 into $(BUILD_DIR)/bench-data/shop-<N>y and reused; each run upgrades a copy of it by a
# first start, timed, and works on a fresh copy of that.
BENCH_YEARS ?= 1 3 5 browser

bench: build
	@bench/write-readme $(BUILD_DIR) $(BENCH_YEARS)

# The program killed at random moments 1000 times while changes are written (SOAK_KILLS to change),
# then 8 clients sending 10,000 mixed commands each at once.
SOAK_KILLS ?= 1000
SOAK_COMMANDS ?= 10000

soak: build
	@$(BUILD_DIR)/crash_soak --kills $(SOAK_KILLS)
	@$(BUILD_DIR)/concurrency_soak --clients 8 --commands $(SOAK_COMMANDS)

# The checked build: everything compiled by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own, shared by `make sanitize` and
# `make fuzz`. CHECKED_JOBS bounds its compiles and test processes on a shared machine.
CHECKED_DIR ?= $(BUILD_DIR)/sanitize
CHECKED_JOBS ?= $$(nproc)

checked-build: ui
	@CC=clang CXX=clang++ cmake -S . -B $(CHECKED_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAVOLINE_SANITIZE=ON >/dev/null
	@cmake --build $(CHECKED_DIR) -j$(CHECKED_JOBS)

# Every C++ test of `make test` in the checked build, the short crash soak included; the
# interface's unit and browser tests (labels ui and e2e) are left to `make test`.
sanitize: checked-build
	@cd $(CHECKED_DIR) && \
	  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitizers/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest -LE 'ui|e2e' --output-on-failure -j$(CHECKED_JOBS)

# Every target under fuzz/ in turn (FUZZ_TARGETS picks some), from the checked build. Each runs
# FUZZ_SECONDS seconds or FUZZ_RUNS inputs, whichever ends first (-1: no bound on inputs), in
# FUZZ_JOBS processes side by side.
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= -1
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?=

fuzz: checked-build
	@FUZZ_DIR=$(CHECKED_DIR) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_RUNS=$(FUZZ_RUNS) \
	  FUZZ_JOBS=$(FUZZ_JOBS) scripts/fuzz $(FUZZ_TARGETS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails on the first file that `make format` would change; nothing is rewritten.
format-check: format-check-ui
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

# The interface's formatter over what `npm run format` rewrites, changing nothing.
format-check-ui: deps
	@cd ui && npm run --silent format:check

clean:
	@rm -rf $(BUILD_DIR) dist-desktop
