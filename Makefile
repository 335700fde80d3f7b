# Thin wrapper around CMake: installs the Debian packages that are missing,
# configures into build/, builds, then runs the program or the tests.

BUILD_DIR      ?= build
ASAN_BUILD_DIR ?= build-asan
TSAN_BUILD_DIR ?= build-tsan
BUILD_TYPE     ?= RelWithDebInfo
JOBS           ?= $(shell nproc)
CLIP_WERROR    ?= OFF
PACKAGES_FILE  := tools/deb-packages.txt

.PHONY: all deps build run test test-release test-asan test-tsan check-format \
        check-windows test-windows-side windows test-windows bench format fuzz package extension \
        clean

all: build

deps:
	@tools/install-deps.sh $(PACKAGES_FILE)

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCLIP_WERROR=$(CLIP_WERROR)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@tools/run-clipdesk.sh $(BUILD_DIR)/stage

test: check-format test-release test-asan test-tsan test-windows-side

test-release: build
	cd $(BUILD_DIR) && ../tools/with-display.sh ctest --output-on-failure -j $(JOBS)
	@tools/stage-time.sh test-release

test-asan: deps
	cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DCLIP_SANITIZE=ON -DCLIP_WERROR=$(CLIP_WERROR)
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	cd $(ASAN_BUILD_DIR) && ../tools/with-display.sh ctest --output-on-failure -j $(JOBS)
	@tools/stage-time.sh test-asan

# The threads under ThreadSanitizer: the tests that need no display (GTK
# and GLib are not built with it).
TSAN_TESTS := platform_tests engine_tests app_tests keeper_tests install_victim \
              download_tests browser_tests fuzz_replay task_store_writer c_consumer \
              clip-fixture-server clipcore
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DCLIP_TSAN=ON -DCLIP_WERROR=$(CLIP_WERROR)
	cmake --build $(TSAN_BUILD_DIR) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_BUILD_DIR) && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS)
	@tools/stage-time.sh test-tsan

check-format: deps
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run --Werror
	tools/check-layers.py
	@tools/stage-time.sh check-format

# The Windows side, tested once: the whole program under Wine when its
# libraries are in the cache (they take 35 minutes to build the first
# time, more than one run can spare beside the rest), else the platform
# layer's compile check.
test-windows-side: deps
	@if tools/windows-deps.sh --cached >/dev/null; then \
	  $(MAKE) test-windows; \
	else \
	  echo "Windows libraries not in the cache: make windows builds them first"; \
	  $(MAKE) check-windows; \
	fi

# The platform layer's Windows side, built with MinGW-w64, tested under Wine.
check-windows: deps
	CLIP_WERROR=$(CLIP_WERROR) tools/windows-check.sh
	@tools/stage-time.sh check-windows

# The Windows program, cross-built with MinGW-w64: its libraries are built
# once from Debian's source packages (tools/windows-deps.sh), its theme is
# the Linux build's. Staged in build-windows/stage, packed as a zip and as
# an installer. A new libraries' folder starts the configuration afresh:
# the cache would keep the find results of the old one.
WINDOWS_BUILD_DIR ?= build-windows
windows: build
	prefix=$$(tools/windows-deps.sh | tail -1) && \
	cache=$(WINDOWS_BUILD_DIR)/CMakeCache.txt && \
	{ ! [ -f $$cache ] || grep -qxF "CLIP_WINDOWS_DEPS:PATH=$$prefix" $$cache || \
	  rm -rf $$cache $(WINDOWS_BUILD_DIR)/CMakeFiles; } && \
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCLIP_WINDOWS_DEPS="$$prefix" -DCLIP_WERROR=$(CLIP_WERROR) \
	  -DCLIP_HOST_STAGE=$(CURDIR)/$(BUILD_DIR)/stage
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)
	cmake --build $(WINDOWS_BUILD_DIR) --target portable installer

# The Windows build's tests under Wine, with ctest: the window-free tests
# (the fixture service in-process), the C consumer against the Linux
# fixture program, then the program itself on a display of its own. One
# at a time: they share one Wine prefix, whose registry some tests change.
test-windows: windows
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS) --target windows-tests
	cd $(WINDOWS_BUILD_DIR) && ../tools/with-display.sh \
	  ctest --output-on-failure
	@tools/stage-time.sh test-windows

# The browser extension: unpacked for Chromium and Firefox, and packed for
# their stores (unsigned).
extension: build
	cmake --build $(BUILD_DIR) --target extension
	@ls -1 $(BUILD_DIR)/extension/*.zip $(BUILD_DIR)/extension/*.xpi

# A Debian package of the installation (prefix /opt/brisko-clip-fetcher).
package: build
	cd $(BUILD_DIR) && cpack
	@tools/stage-time.sh package

bench: build
	bench/engine-bench.sh $(BUILD_DIR)
	bench/ytdlp-bench.sh $(BUILD_DIR)
	$(BUILD_DIR)/bench/bench_task_store 1000 50
	$(BUILD_DIR)/bench/bench_clipboard_offer 2000
	bench/list-bench.sh $(BUILD_DIR) 20 200
	tools/with-display.sh $(BUILD_DIR)/bench-gui/bin/bench_list_finding 10000 5
	bench/ranges-bench.sh $(BUILD_DIR)
	bench/program-bench.sh $(BUILD_DIR) 7
	bench/playlist-bench.sh $(BUILD_DIR)
	bench/browser-bench.sh $(BUILD_DIR)
	tools/with-display.sh $(BUILD_DIR)/bench-gui/bin/bench_keeper 5

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCLIP_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_page_analysis
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/fuzz/fuzz_page_analysis -max_total_time=60 build-fuzz/corpus tests/fuzz/corpus

format:
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR) $(TSAN_BUILD_DIR) build-fuzz \
	  build-windows-check $(WINDOWS_BUILD_DIR)
