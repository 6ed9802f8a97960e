# Thin wrapper over CMake: `make` builds the optimised build/cartpatch, `make test` builds and
# runs every test in build-test/ (-O0, no debug information: quick to build), `make
# test-optimised` runs the end-to-end tests against build/cartpatch, `make test-sanitize` runs
# every test under AddressSanitizer and UBSan, `make fuzz` runs each libFuzzer target for
# FUZZ_SECONDS, `make install` installs the tool and its manual page under $(DESTDIR)$(PREFIX).
# `make web` builds the browser page build-web/cartpatch.html; `make test-web` drives it in
# headless Chromium (scripts/install-deps.sh --web installs both, with puppeteer-core).
# `make windows` cross-compiles build-windows/cartpatch.exe; `make test-windows` runs it and the
# platform layer's unit tests under Wine; `make dist` writes the release archives into dist/.
BUILD_DIR ?= build
TEST_DIR ?= build-test
SANITIZE_DIR ?= build-sanitize
JOBS ?= 2
FUZZ_DIR ?= build-fuzz
WINDOWS_DIR ?= build-windows
WEB_DIR ?= build-web
FUZZ_SECONDS ?= 60
# Each target with the most bytes one input may have (fuzz/README.md says why).
FUZZ_TARGETS = fuzz_run:4100 fuzz_cmdline:1024
# WERROR=ON turns compiler warnings into errors (CI does so for its g++ builds).
WERROR ?= OFF
PREFIX ?= /usr/local
DESTDIR ?=
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARTPATCH_TESTS=OFF \
	-DCARTPATCH_WERROR=$(WERROR)
CONFIGURE_TEST = cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
	-DCARTPATCH_WERROR=$(WERROR)
CONFIGURE_WINDOWS = cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	-DCMAKE_BUILD_TYPE=Release -DCARTPATCH_TESTS=OFF -DCARTPATCH_WINDOWS_TESTS=ON \
	-DCARTPATCH_WERROR=$(WERROR)
# Debian's emscripten links with node modules from /usr/share/nodejs, where node does not look.
WEB_ENV = NODE_PATH=/usr/share/nodejs
CONFIGURE_WEB = $(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release -DCARTPATCH_TESTS=OFF
# The end-to-end tests: the cases of tests/e2e/cases/ and the golden outputs.
E2E_TESTS = ^(Cases/EndToEnd|Runs/GoldenOutputs)\.

.PHONY: all build tool test test-optimised test-sanitize fuzz demo bench install uninstall clean \
	windows test-windows dist web test-web

all: build

build: tool

# The optimised tool alone: enough for the demo, the benchmarks and installing.
tool:
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target cartpatch

# The manual page's test is skipped when groff is missing (scripts/install-deps.sh --docs
# installs it).
test:
	$(CONFIGURE_TEST)
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The end-to-end tests of build-test/, run against the optimised build/cartpatch.
test-optimised: tool
	$(CONFIGURE_TEST)
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && CARTPATCH_UNDER_TEST="$(abspath $(BUILD_DIR))/cartpatch" \
		ctest --output-on-failure -j $(JOBS) -R '$(E2E_TESTS)'

test-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DCARTPATCH_SANITIZE=ON \
		-DCARTPATCH_WERROR=$(WERROR)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

# A static 64-bit Windows executable, cross-compiled with MinGW-w64. No target installs anything:
# a missing tool stops it with the command that installs it (scripts/install-deps.sh).
windows:
	bash scripts/install-deps.sh --check --windows
	$(CONFIGURE_WINDOWS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target cartpatch

# Under Wine: the platform layer's unit tests, the end-to-end cases and golden outputs of
# build-test/ against cartpatch.exe, the Linux and Windows outputs compared, and Ctrl-C.
test-windows: windows tool
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target platform_tests
	$(CONFIGURE_TEST)
	cmake --build $(TEST_DIR) -j $(JOBS) --target cartpatch_tests
	cmake --build $(BUILD_DIR) -j $(JOBS) --target gen_patch
	bash tests/windows/run_all.sh $(WINDOWS_DIR) $(TEST_DIR) $(BUILD_DIR)

# The Linux and Windows release archives, their contents checked, and the browser page (scripts/make-dist.sh).
dist: tool windows web
	bash scripts/make-dist.sh $(BUILD_DIR) $(WINDOWS_DIR) $(WEB_DIR)

# The browser page: the core compiled with emscripten, put into one HTML file with its script.
web:
	bash scripts/install-deps.sh --check --web
	$(CONFIGURE_WEB)
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS) --target cartpatch_page

# The page in headless Chromium, compared with the optimised tool (tests/web/test_web.mjs).
test-web: web tool
	cd $(WEB_DIR) && CARTPATCH_CLI="$(abspath $(BUILD_DIR))/cartpatch" ctest --output-on-failure

# Each target runs in turn on its seed corpus (made from the test fixtures) and the
# dictionary; new inputs stay in $(FUZZ_DIR)/corpus, crashes go to $(FUZZ_DIR)/artifacts/.
# A crash in any target makes the whole target fail, after the others have run.
fuzz:
	bash scripts/install-deps.sh --check --fuzz
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARTPATCH_FUZZ=ON \
		-DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(foreach t,$(FUZZ_TARGETS),$(firstword $(subst :, ,$(t))))
	bash fuzz/make_corpus.sh $(FUZZ_DIR)/seeds
	mkdir -p $(FUZZ_DIR)/artifacts
	status=0; for entry in $(FUZZ_TARGETS); do \
		target=$${entry%:*}; max_len=$${entry#*:}; corpus=$(FUZZ_DIR)/corpus/$${target#fuzz_}; mkdir -p $$corpus; \
		echo "fuzz: $$target for $(FUZZ_SECONDS) s"; \
		$(FUZZ_DIR)/fuzz/$$target $$corpus $(FUZZ_DIR)/seeds/$${target#fuzz_} \
			-dict=fuzz/cartpatch.dict -max_len=$$max_len \
			-max_total_time=$(FUZZ_SECONDS) -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_DIR)/artifacts/$$target- || status=1; \
	done; exit $$status

demo: tool
	bash examples/run_demo.sh $(BUILD_DIR)/cartpatch $(BUILD_DIR)/demo

# DESTDIR stages the files for a package; PREFIX is where they will live.
install: tool
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/cartpatch" "$(DESTDIR)$(PREFIX)/share/man/man1/cartpatch.1"

bench:
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target cartpatch symbol_bench gen_patch read_floor front_bench \
		placement_bench
	$(BUILD_DIR)/symbol_bench
	$(BUILD_DIR)/front_bench $(BUILD_DIR)/cartpatch $(BUILD_DIR)/read_floor
	$(BUILD_DIR)/placement_bench $(BUILD_DIR)/cartpatch

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_DIR) $(WEB_DIR)
