# Kova: `make run` opens the app against a local stand-in service; `make test` runs every test layer.
SHELL := /bin/bash
.DEFAULT_GOAL := help

BUILD := build
NPM_BIN := node_modules/.bin

.PHONY: help bootstrap web lint test test-web run bench standin test-standin test-e2e-browser
.PHONY: display-check desktop test-desktop-unit test-desktop-e2e format-check run-desktop bench-host-startup bench-web bench-today bench-goals bench-coach
.PHONY: install package test-package
.PHONY: bench-standin fuzz-desktop

help:
	@echo "make run   - install what is missing, build, start the stand-in service and open Kova"
	@echo "make test  - install what is missing, build and run every test layer"

bootstrap:
	@scripts/bootstrap.sh

web: bootstrap
	$(NPM_BIN)/vite build --config apps/web/vite.config.ts --logLevel warn

lint: bootstrap
	$(NPM_BIN)/tsc -p apps/web/tsconfig.json
	$(NPM_BIN)/eslint apps/web

test-web: bootstrap standin
	$(NPM_BIN)/vitest run --config apps/web/vite.config.ts

# The UI in Debian's Chromium against the stand-in: builds its own bundle for a free port, then runs apps/web/e2e.
test-e2e-browser: standin
	node apps/web/e2e/run.mjs

STANDIN_SOURCES := $(shell find apps/standin-service -name '*.cpp' -o -name '*.h')

# The stand-in coaching service: a release build for `make run` and the end-to-end tests.
standin: bootstrap
	cmake -S apps/standin-service -B $(BUILD)/standin -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD)/standin -j2 --target kova-standin

# Its own tests: sanitizer build, format check, GoogleTest under ctest.
test-standin: bootstrap
	clang-format --dry-run --Werror $(STANDIN_SOURCES)
	cmake -S apps/standin-service -B $(BUILD)/standin-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVA_SANITIZE=ON -DKOVA_STANDIN_TESTS=ON >/dev/null
	cmake --build $(BUILD)/standin-tests -j2
	ctest --test-dir $(BUILD)/standin-tests --output-on-failure -j2

CXX_SOURCES = $(shell find apps -path '*/node_modules' -prune -o -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print)

# The desktop host `kova` with the UI build embedded.
desktop: web
	cmake -S apps/desktop -B $(BUILD)/desktop -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD)/desktop -j2 --target kova

PREFIX ?= /usr/local

# Kova into PREFIX: the executable, its menu entry, AppStream metainfo and icons (DESTDIR honoured).
install: desktop
	cmake --install $(BUILD)/desktop --prefix $(PREFIX)

# The Debian package (build/desktop/package/kova_*.deb), which also starts Kova at login.
package: desktop
	cd $(BUILD)/desktop && cpack -G DEB >/dev/null
	@ls $(BUILD)/desktop/package/*.deb

# The package's metadata and contents, read back with dpkg-deb.
test-package: package
	node --test apps/desktop/packaging/package.test.mjs

# The host's rules against the recording fake shell: sanitizer build, no GTK needed.
test-desktop-unit: bootstrap
	cmake -S apps/desktop -B $(BUILD)/desktop-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVA_BUILD_APP=OFF -DKOVA_BUILD_TESTS=ON -DKOVA_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)/desktop-tests -j2
	ctest --test-dir $(BUILD)/desktop-tests --output-on-failure -j2

# The real host in a throw-away headless desktop (Xvfb, openbox, D-Bus, keyring).
test-desktop-e2e: desktop standin
	# One host at a time: the application is single-instance on the session bus. A file may take up to
	# ten minutes (those re-run in a private network bound their inner run to nine), the layer 40.
	timeout --kill-after=30s 40m scripts/with-desktop-session.sh \
	  node --test --test-concurrency=1 --test-timeout=600000 apps/desktop/e2e/

format-check: bootstrap
	clang-format --dry-run --Werror $(CXX_SOURCES)

# Said before anything is built, so that a run without a display fails at once.
display-check:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "Kova needs a display: run it in a desktop session, or headless with 'xvfb-run -a make run' or 'scripts/with-desktop-session.sh make run'."; \
	  exit 1; \
	fi

run-desktop: display-check
	@$(MAKE) --no-print-directory desktop
	$(BUILD)/desktop/kova

# Kova against the local stand-in service, started for the run unless one already answers on port 8000.
run: display-check standin
	apps/standin-service/with-standin.sh $(MAKE) --no-print-directory run-desktop

bench: bench-host-startup bench-web bench-today bench-goals bench-coach bench-standin
bench-host-startup: desktop standin
	bench/host-startup.sh 5

# The stand-in under load: sign-ups, bursts of paced coach streams, slow clients.
bench-standin: standin
	node bench/standin-load.mjs

# How fast the UI reads the coach's streamed reply.
bench-web: bootstrap
	node bench/stream-reader.mjs

# The Today page with a year of data in headless Chromium: snapshot arrival to painted page.
bench-today: standin
	node bench/today-render.mjs

# A 365-day goal on the Goals page in headless Chromium: first render and frame times with today's halo.
bench-goals: standin
	node bench/goals-journey.mjs

# The Coach's message list in headless Chromium while a 20,000-token reply streams in small pieces.
bench-coach: bootstrap
	node bench/coach-stream.mjs

# libFuzzer over the host's page-facing readers: 20 s each from the corpus in the repository; what
# a run discovers goes to a scratch folder, never into the repository.
FUZZ_TARGETS := invoke_call screen_time_output asset_lookup
fuzz-desktop: bootstrap
	CXX=clang++ cmake -S apps/desktop -B $(BUILD)/desktop-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVA_BUILD_APP=OFF -DKOVA_FUZZ=ON >/dev/null
	cmake --build $(BUILD)/desktop-fuzz -j2 $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	@set -o pipefail; for target in $(FUZZ_TARGETS); do \
	  scratch=$$(mktemp -d) && \
	  $(BUILD)/desktop-fuzz/fuzz/fuzz_$$target -max_total_time=20 -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 $$scratch apps/desktop/fuzz/corpus/$$target 2>&1 | tail -n 12 && \
	  rm -rf $$scratch || exit 1; \
	done

test: lint test-web test-standin format-check test-desktop-unit fuzz-desktop test-desktop-e2e test-package test-e2e-browser
